// The customer sheet format: field table, lenient reader, writer and the built-in default design.
#include "sheets/SheetFormat.h"

#include <charconv>
#include <cmath>

#include "sheets/Cp1252.h"
#include "util/Numbers.h"

namespace {

SheetField T(const char* name, int line, std::string DoorModel::*f) {
  return {name, SheetKind::Text, line, f, nullptr, nullptr};
}
SheetField N(const char* name, int line, double DoorModel::*f) {
  return {name, SheetKind::Number, line, nullptr, f, nullptr};
}
SheetField I(const char* name, int line, int16_t DoorModel::*f) {
  return {name, SheetKind::Integer, line, nullptr, nullptr, f};
}

using M = DoorModel;
// The order here is the file order. The nth value read goes to kFields[n % 85], and formatSheet
// starts a new line each time `line` changes. Moving an entry therefore changes where it sits in
// every sheet, and the line numbers must rise by one from 1 to 21.
const std::array<SheetField, kSheetFieldCount> kFields = {
    T("Client", 1, &M::Client),
    T("Essence", 1, &M::Essence),
    T("Entreprise", 2, &M::Entreprise),
    T("Tel", 2, &M::Tel),
    N("Haut", 3, &M::Haut),
    N("Larg", 3, &M::Larg),
    I("FER_GP", 3, &M::FER_GP),
    N("RecBatDorm", 4, &M::RecBatDorm),
    N("RecTOTD", 4, &M::RecTOTD),
    N("JeuSousPorte", 4, &M::JeuSousPorte),
    N("MD", 5, &M::MD),
    N("TD", 5, &M::TD),
    N("Bat", 5, &M::Bat),
    N("TOH", 5, &M::TOH),
    N("TOB", 5, &M::TOB),
    I("NB_TRbas", 5, &M::NB_TRbas),
    N("TOM", 5, &M::TOM),
    N("PilB", 5, &M::PilB),
    N("PilH", 5, &M::PilH),
    N("Frise", 6, &M::Frise),
    N("Plb", 6, &M::Plb),
    N("Mpan", 6, &M::Mpan),
    N("JetEau", 6, &M::JetEau),
    N("AxePoignee", 6, &M::AxePoignee),
    N("AxeTRmil", 6, &M::AxeTRmil),
    I("CheckTOM", 7, &M::CheckTOM),
    I("CheckPilB", 7, &M::CheckPilB),
    I("CheckPilH", 7, &M::CheckPilH),
    I("CheckFrise", 7, &M::CheckFrise),
    I("CheckJetEau", 7, &M::CheckJetEau),
    I("MOD_GJ", 8, &M::MOD_GJ),
    I("MOD_4P", 8, &M::MOD_4P),
    I("MOD_1P1V", 8, &M::MOD_1P1V),
    I("MOD_2P1V", 8, &M::MOD_2P1V),
    I("MOD_GC", 8, &M::MOD_GC),
    I("MOD_CENTRAL", 8, &M::MOD_CENTRAL),
    I("GCHG", 8, &M::GCHG),
    I("GCHP", 8, &M::GCHP),
    I("GCBP", 8, &M::GCBP),
    I("GCHGPil", 9, &M::GCHGPil),
    I("SansPilH", 9, &M::SansPilH),
    I("SansPilB", 9, &M::SansPilB),
    N("GCgrille", 10, &M::GCgrille),
    N("GCplein", 10, &M::GCplein),
    N("PilGCgrille", 10, &M::PilGCgrille),
    N("PilGCplein", 10, &M::PilGCplein),
    I("MOD_CINTRE", 11, &M::MOD_CINTRE),
    N("Rayon", 11, &M::Rayon),
    N("rGC", 12, &M::rGC),
    N("Pommeau", 12, &M::Pommeau),
    N("Dfrise", 12, &M::Dfrise),
    I("MOD_TIERCE", 13, &M::MOD_TIERCE),
    N("FXla", 13, &M::FXla),
    N("FXpil", 13, &M::FXpil),
    I("Check_FXto", 13, &M::Check_FXto),
    N("PanneauCentral", 14, &M::PanneauCentral),
    N("TRpanCentral", 14, &M::TRpanCentral),
    I("Barreaudage", 14, &M::Barreaudage),
    N("Ep_barreaux", 14, &M::Ep_barreaux),
    N("Rec_Barreaux", 14, &M::Rec_Barreaux),
    I("Check_Mb", 15, &M::Check_Mb),
    N("Mb", 15, &M::Mb),
    N("Larg_Rivebloc", 16, &M::Larg_Rivebloc),
    I("Check_PetitsBois", 16, &M::Check_PetitsBois),
    N("Larg_PB", 16, &M::Larg_PB),
    N("NB_PB_Horiz", 16, &M::NB_PB_Horiz),
    N("NB_PB_Verti", 16, &M::NB_PB_Verti),
    I("Check_FriseDR", 17, &M::Check_FriseDR),
    I("GCSansPil", 17, &M::GCSansPil),
    I("Check_IMP", 18, &M::Check_IMP),
    I("Check_PilIMP", 18, &M::Check_PilIMP),
    N("HaImp", 18, &M::HaImp),
    N("Mimp", 18, &M::Mimp),
    N("TBimp", 18, &M::TBimp),
    N("THimp", 18, &M::THimp),
    N("PILimp", 18, &M::PILimp),
    I("DesDormNon", 19, &M::DesDormNon),
    N("AxHorizRBloc", 19, &M::AxHorizRBloc),
    N("EP", 20, &M::EP),
    N("FD", 20, &M::FD),
    N("FparmD", 20, &M::FparmD),
    N("FparmO", 21, &M::FparmO),
    N("ProfREC", 21, &M::ProfREC),
    N("FV", 21, &M::FV),
    N("FparmFV", 21, &M::FparmFV),
};

// blank is what atEnd skips between values, line ends included. space is only trimmed off a bare
// value. endsValue is where a bare value stops, so a bare value can never hold a comma.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool space(char c) { return c == ' ' || c == '\t'; }
bool endsValue(char c) { return c == ',' || c == '\r' || c == '\n'; }

// Only spaces and tabs are trimmed. A CR or LF cannot reach here inside a bare value, because the
// scan already stopped at it.
std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Walks the bytes of a sheet one value at a time.
class Scanner {
 public:
  // The scanner only views the bytes, so they must outlive it. pos_ only moves forward.
  explicit Scanner(std::string_view bytes) : s_(bytes) {}

  // Blanks and line ends before a value are not part of it.
  bool atEnd() {
    while (pos_ < s_.size() && blank(s_[pos_])) ++pos_;
    // Skipping blanks here moves pos_, so the next call to next() starts on the first byte of a
    // value.
    return pos_ >= s_.size();
  }

  // The raw text of the next value (quotes removed); false for a quoted text that never closes.
  bool next(std::string_view& raw, bool& quoted) {
    // s_[pos_] is read without a bound check. The caller must have just had atEnd() return false,
    // as parseValues does before every value.
    quoted = s_[pos_] == '"';
    if (quoted) {
      // A quoted text runs to the very next quote, across commas and line ends, with no escape for
      // a quote inside. formatSheet therefore never writes one.
      size_t close = s_.find('"', pos_ + 1);
      if (close == std::string_view::npos) return false;
      raw = s_.substr(pos_ + 1, close - pos_ - 1);
      // For example, `"ab"x,3` gives the text "ab"; the stray x is skipped and the comma is then
      // taken as the separator.
      pos_ = close + 1;
      // Whatever stands between the closing quote and the separator is not part of the text.
      while (pos_ < s_.size() && !endsValue(s_[pos_])) ++pos_;
    } else {
      size_t start = pos_;
      while (pos_ < s_.size() && !endsValue(s_[pos_])) ++pos_;
      // An empty bare value between two commas gives "", which sheetNumber reads as 0 and a text
      // field keeps as empty.
      raw = trimSpaces(s_.substr(start, pos_ - start));
    }
    // The separator: a comma or one line end (CR LF, CR or LF).
    if (pos_ < s_.size()) {
      // Only one separator is taken. In "1,\r\n2" the comma ends the 1, and the next atEnd skips
      // the CR LF, so no empty value appears between them.
      if (s_[pos_] == ',') {
        ++pos_;
      } else if (s_[pos_] == '\r') {
        ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
      } else if (s_[pos_] == '\n') {
        ++pos_;
      }
    }
    return true;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

// A number of a sheet: period as separator, an empty value is 0.
std::optional<double> sheetNumber(std::string_view raw) {
  // A quoted number reaches here untrimmed, as in `" 12 "`, so it is trimmed again.
  raw = trimSpaces(raw);
  if (raw.empty()) return 0.0;
  return parseNumber(raw, '.');
}

std::string quote(std::string_view raw) {
  // The first 40 bytes are cut before conversion, and the ellipsis says more followed.
  std::string out = cp1252ToUtf8(raw.substr(0, 40));
  // A message never carries the NULs and control bytes of a file that is not text.
  for (char& c : out)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = '?';
  if (raw.size() > 40) out += "…";
  return "« " + out + " »";
}

// A number as the file holds it. Fifteen digits read back as the same text except at the very top
// of the double range, where they would round past it: there the exact shortest form is written.
std::string fileNumber(double value) {
  // parseNumber is only used to check that the text reads back. When it does not, std::to_chars
  // gives the shortest form that round-trips to the same double, and its exponent letter is made
  // upper case.
  std::string text = formatNumber(value, '.');
  if (parseNumber(text, '.')) return text;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  text.assign(buf, res.ptr);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

// The text of a model value for the file.
std::string fileText(const std::string& utf8) {
  // A double quote would close the quoted text early for Scanner. A line break would split the
  // field across the sheet's line layout. charactersNotKept reports these same replacements.
  std::string clean = utf8;
  for (char& c : clean) {
    if (c == '"')
      c = '\'';
    else if (c == '\r' || c == '\n')
      c = ' ';
  }
  return "\"" + utf8ToCp1252(clean) + "\"";
}

bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// NUL and the control characters other than tab and line ends: what a UTF-16 file, a binary file
// or a damaged copy holds, and no sheet ever did.
bool holdsControlBytes(std::string_view s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return true;
  return false;
}

// The byte length of the first `n` characters of UTF-8 text (all of it when shorter).
size_t firstCharacters(const std::string& t, size_t n) {
  // For example, with t = "aé b" and n = 2, 'a' counts 1, the lead byte of é counts 2, its
  // continuation byte is skipped, and the space at index 3 is returned. The first two characters
  // take 3 bytes.
  size_t count = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if ((static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (count == n) return i;
    ++count;
  }
  return t.size();
}

// This is declared here so that parseSheet, above the template's definition, can call it with its
// lambda.
template <typename Text>
void parseValues(std::string_view bytes, SheetValues& out, Text text);

// It holds 85 values on 21 CR LF lines, as many per line as kFields gives that line. "2280,1060,0"
// are Haut, Larg and FER_GP. A change to kFields must be made here too.
constexpr std::string_view kBuiltInDefault =
    "\"\",\"CHENE\"\r\n"
    "\"\",\"\"\r\n"
    "2280,1060,0\r\n"
    "12,12,10\r\n"
    "70,70,130,130,220,1,200,100,100\r\n"
    "150,40,20,50,1000,1000\r\n"
    "1,1,1,0,1\r\n"
    "0,1,0,0,0,0,0,0,0\r\n"
    "0,0,0\r\n"
    "90,90,90,90\r\n"
    "0,1500\r\n"
    "10,60,300\r\n"
    "0,400,90,0\r\n"
    "400,130,0,30,10\r\n"
    "0,5\r\n"
    "24,0,25,2,1\r\n"
    "0,0\r\n"
    "0,0,500,70,90,70,70\r\n"
    "0,50\r\n"
    "58,15,18\r\n"
    "12,12,15,18\r\n";

}  // namespace

const std::array<SheetField, kSheetFieldCount>& sheetFields() { return kFields; }

// Integer leaves the switch, so every kind reaches a return.
SheetValue fieldValue(const DoorModel& m, const SheetField& field) {
  switch (field.kind) {
    case SheetKind::Text:
      return m.*field.text;
    case SheetKind::Number:
      return m.*field.number;
    case SheetKind::Integer:
      break;
  }
  return m.*field.integer;
}

SheetValues parseSheet(std::string_view bytes) {
  SheetValues out;
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // A UTF-8 byte-order mark is dropped before the encoding test, so it is never read as part of
  // the first value.
  if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
  // Pure ASCII reads the same under either encoding, so UTF-8 is chosen only when non-ASCII bytes
  // are present.
  const bool utf8 = !isAscii(bytes) && isUtf8(bytes);
  bool cut = false;
  // `cut` and `out` are captured by reference. Every text over 255 characters is cut, but only the
  // first one cut is named in a warning.
  auto text = [&](std::string_view raw, const SheetField& field) {
    std::string t = utf8 ? std::string(raw) : cp1252ToUtf8(raw);
    if (size_t end = firstCharacters(t, kSheetTextMax); end < t.size()) {
      t.resize(end);
      if (!cut)
        out.warnings.push_back("le texte " + std::string(field.name) + " dépassait " + std::to_string(kSheetTextMax) +
                               " caractères : il a été coupé");
      cut = true;
    }
    return t;
  };
  // Control bytes give a warning only; the values are still read.
  if (holdsControlBytes(bytes))
    out.warnings.push_back("la fiche contient des octets qui ne sont pas du texte (octet nul ou caractère de contrôle)");
  parseValues(bytes, out, text);
  // valuesRead counts across rounds. 40 values with no error gives "40 valeurs lues sur 85". 100
  // values that end inside the second round gives "lecture arrêtée après 100 valeurs : fin du
  // fichier avant la valeur …". The summary is put first.
  if (out.valuesRead < kSheetFieldCount) {
    std::string read = std::to_string(out.valuesRead) + (out.valuesRead > 1 ? " valeurs lues" : " valeur lue") +
                       " sur " + std::to_string(kSheetFieldCount);
    if (!out.error.empty()) read += " (" + out.error + ")";
    out.warnings.insert(out.warnings.begin(), read);
  } else if (!out.error.empty()) {
    out.warnings.insert(out.warnings.begin(),
                        "lecture arrêtée après " + std::to_string(out.valuesRead) + " valeurs : " + out.error);
  }
  return out;
}

namespace {

template <typename Text>
void parseValues(std::string_view bytes, SheetValues& out, Text text) {
  Scanner in(bytes);
  // A new round of the 85 fields starts while data remains; inside a round the end of the data
  // is an error like any value that cannot be read.
  while (!in.atEnd()) {
    for (size_t i = 0; i < kSheetFieldCount; ++i) {
      const SheetField& field = kFields[i];
      // At i == 0 the enclosing while has just checked atEnd, so the end of the data there ends
      // the reading without an error.
      if (i > 0 && in.atEnd()) {
        out.error = "fin du fichier avant la valeur " + std::string(field.name);
        return;
      }
      std::string_view raw;
      bool quoted = false;
      if (!in.next(raw, quoted)) {
        out.error = "guillemet non fermé à la valeur " + std::string(field.name);
        return;
      }
      switch (field.kind) {
        case SheetKind::Text:
          out.fields[i] = text(raw, field);
          break;
        case SheetKind::Number: {
          auto v = sheetNumber(raw);
          if (!v) {
            out.error = "valeur " + std::string(field.name) + " illisible : " + quote(raw);
            return;
          }
          out.fields[i] = *v;
          break;
        }
        case SheetKind::Integer: {
          auto v = sheetNumber(raw);
          // An unreadable value is given 0 only so that the check below can be written once. A
          // value such as 40000 is outside int16_t and stops the reading just like unreadable
          // text.
          double r = v ? roundHalfEven(*v) : 0;
          if (!v || r < -32768 || r > 32767) {
            out.error = "valeur " + std::string(field.name) + " illisible : " + quote(raw);
            return;
          }
          out.fields[i] = static_cast<int16_t>(r);
          break;
        }
      }
      // Only values actually stored are counted, so valuesRead is also the index of the value that
      // failed.
      ++out.valuesRead;
    }
  }
}

}  // namespace

// std::get cannot fail here, because parseValues stores the variant alternative matching each
// field's kind. An empty optional leaves the model's value as it was.
void applySheet(const SheetValues& values, DoorModel& m) {
  for (size_t i = 0; i < kSheetFieldCount; ++i) {
    const auto& v = values.fields[i];
    if (!v) continue;
    const SheetField& field = kFields[i];
    switch (field.kind) {
      case SheetKind::Text:
        m.*field.text = std::get<std::string>(*v);
        break;
      case SheetKind::Number:
        m.*field.number = std::get<double>(*v);
        break;
      case SheetKind::Integer:
        m.*field.integer = std::get<int16_t>(*v);
        break;
    }
  }
}

std::string formatSheet(const DoorModel& m) {
  std::string out;
  // line starts at 1, the first field's line, so no line end comes before the first value. Each
  // change of field.line writes one CR LF.
  int line = 1;
  bool first = true;
  for (const SheetField& field : kFields) {
    if (field.line != line) {
      out += "\r\n";
      line = field.line;
      first = true;
    }
    if (!first) out += ',';
    first = false;
    switch (field.kind) {
      case SheetKind::Text:
        out += fileText(m.*field.text);
        break;
      case SheetKind::Number:
        out += fileNumber(m.*field.number);
        break;
      case SheetKind::Integer:
        // The int16_t is promoted to int, so a value such as -5 is written "-5".
        out += std::to_string(m.*field.integer);
        break;
    }
  }
  out += "\r\n";
  return out;
}

std::vector<CharacterNotKept> charactersNotKept(const DoorModel& m) {
  std::vector<CharacterNotKept> list;
  // Each character is noted at most once, the first time it is met; a later sighting is ignored.
  auto note = [&list](std::string character, std::string becomes) {
    for (const CharacterNotKept& c : list)
      if (c.character == character) return;
    list.push_back({std::move(character), std::move(becomes)});
  };
  for (const SheetField& field : kFields) {
    if (field.kind != SheetKind::Text) continue;
    std::string_view text = m.*field.text;
    while (!text.empty()) {
      size_t n = utf8SequenceLength(text);
      // A real "?" is skipped below, since it is kept as it is.
      if (n == 0) n = 1;  // a stray byte: it is written as "?" too
      const std::string character(text.substr(0, n));
      text.remove_prefix(n);
      if (character == "\"") note(character, "'");
      else if (character == "\r" || character == "\n") note(character, " ");
      else if (character != "?" && utf8ToCp1252(character) == "?") note(character, "?");
    }
  }
  return list;
}

std::string describeCharactersNotKept(const std::vector<CharacterNotKept>& list) {
  std::string text;
  for (const CharacterNotKept& c : list) {
    if (!text.empty()) text += ", ";
    // Line ends are named in words, because shown as they are they would break the message.
    const std::string shown = c.character == "\n" ? "retour à la ligne" : c.character == "\r" ? "retour chariot" : "« " + c.character + " »";
    text += shown + (c.becomes == " " ? " devient une espace" : " devient « " + c.becomes + " »");
  }
  return text;
}

// The view is of a string literal, valid for the whole run.
std::string_view builtInDefaultSheet() { return kBuiltInDefault; }
