// The cut list: the door's pieces, as text or CSV.
#include "fabrication/ListeDebit.h"

#include <algorithm>
#include <array>

#include "fabrication/Debits.h"
#include "fabrication/Quincaillerie.h"
#include "program/Program.h"
#include "util/Csv.h"
#include "util/Numbers.h"

std::vector<LigneDebit> listeDebitFiche(Program& p, std::string* refus) {
  Debits d = piecesDeLaPorte(p);
  if (refus) *refus = d.refus;
  return std::move(d.lignes);
}

namespace {

constexpr size_t kColonnes = 10;
constexpr std::array<const char*, kColonnes> kEntetes = {"DESIGNATION", "NB", "DEBIT", "LARG", "FINI",
                                                         "AR",          "AR_FP", "EP", "REPERE", "VOLUME"};

std::array<std::string, kColonnes> cellules(const LigneDebit& l) {
  const auto facultatif = [](int16_t v) { return v != 0 ? std::to_string(v) : std::string(); };
  return {l.designation,      std::to_string(l.nb), std::to_string(l.debit), std::to_string(l.larg),
          facultatif(l.fini), facultatif(l.ar),     facultatif(l.arfp),      texteEp(l),
          l.repere,           texteVolume(l, '.')};
}

// The total line: its words in the designation, their figures with `decimal`, and the timber's
// volume in dm3 under VOLUME.
std::array<std::string, kColonnes> total(const std::vector<LigneDebit>& lignes, char decimal = '.') {
  const TotalDebit t = totalDebit(lignes);
  std::array<std::string, kColonnes> c;
  c[0] = texteTotal(t, decimal);
  c[kColonnes - 1] = formatNumber(t.boisDm3);
  return c;
}

// Width on screen of a UTF-8 text: its code points.
size_t largeur(const std::string& t) {
  return std::count_if(t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

}  // namespace

std::vector<std::string> notesSousLaListe(const Debits& d, const DoorModel& m, char decimal) {
  std::vector<std::string> notes;
  if (d.lignes.empty()) return notes;
  // The glazing units by make-up: the marks of those that share one, then what it is.
  std::vector<std::pair<std::string, std::string>> vitrages;
  for (const LigneDebit& l : d.lignes) {
    if (l.nature != LigneDebit::Nature::Vitrage) continue;
    const std::string quoi = l.composition + " - EP " + formatNumber(l.ep, decimal) + " MM";
    auto it = std::find_if(vitrages.begin(), vitrages.end(), [&](const auto& v) { return v.second == quoi; });
    if (it == vitrages.end())
      vitrages.push_back({l.repere, quoi});
    else
      it->first += ", " + l.repere;
  }
  for (const auto& [reperes, quoi] : vitrages) notes.push_back(reperes + " : VITRAGE " + quoi);
  const PoidsPorte poids = poidsDeLaPorte(d, m);
  const std::vector<ArticleQuincaillerie> articles = quincaillerie(m, d, poids.vantail);
  if (!articles.empty()) {
    notes.push_back("QUINCAILLERIE :");
    for (const ArticleQuincaillerie& a : articles) notes.push_back("- " + texteArticle(a, decimal));
  }
  notes.push_back(textePoids(poids, decimal));
  return notes;
}

std::string listeDebitTexte(const std::vector<LigneDebit>& lignes, bool csv, const std::vector<std::string>& notes) {
  std::string out;
  if (csv) {
    for (size_t k = 0; k < kEntetes.size(); ++k) out += (k ? "," : "") + std::string(kEntetes[k]);
    out += "\n";
    const auto rangee = [&](const std::array<std::string, kColonnes>& c) {
      out += csvQuoted(c[0]);
      for (size_t k = 1; k < c.size(); ++k) out += "," + c[k];
      out += "\n";
    };
    for (const LigneDebit& l : lignes) rangee(cellules(l));
    if (!lignes.empty()) rangee(total(lignes));
    return out;
  }

  std::array<size_t, kColonnes> larg{};
  for (size_t k = 0; k < kEntetes.size(); ++k) larg[k] = largeur(kEntetes[k]);
  for (const LigneDebit& l : lignes) {
    const auto c = cellules(l);
    for (size_t k = 0; k < c.size(); ++k) larg[k] = std::max(larg[k], largeur(c[k]));
  }
  // The designation reads left-aligned, the numbers right-aligned, two blanks between columns.
  const auto ligne = [&](const std::array<std::string, kColonnes>& c) {
    std::string t = c[0] + std::string(larg[0] - largeur(c[0]), ' ');
    // The mark reads left-aligned like the designation.
    for (size_t k = 1; k < c.size(); ++k)
      t += k == 8 ? "  " + c[k] + std::string(larg[k] - largeur(c[k]), ' ')
                  : "  " + std::string(larg[k] - largeur(c[k]), ' ') + c[k];
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t + "\n";
  };
  std::array<std::string, kColonnes> entetes;
  std::copy(kEntetes.begin(), kEntetes.end(), entetes.begin());
  out += ligne(entetes);
  for (const LigneDebit& l : lignes) out += ligne(cellules(l));
  // The total stands under the table, its words free of the designation column's width.
  if (!lignes.empty()) {
    const auto t = total(lignes);
    out += t[0] + " (VOLUME " + t[kColonnes - 1] + " dm3)\n";
    // The curved pieces under the table, by their marks.
    for (const LigneDebit& l : lignes)
      if (l.cintre.decrit()) out += texteCintre(l, '.') + "\n";
    for (const std::string& n : notes) out += n + "\n";
  }
  return out;
}

namespace {

// A cell the plain CSV writes as a number, with a decimal point.
bool nombre(const std::string& t) {
  size_t i = t.size() > 1 && t[0] == '-' ? 1 : 0;
  if (i == t.size()) return false;
  bool chiffre = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') chiffre = true;
    else if (t[i] == '.' && !point) point = true;
    else return false;
  }
  return chiffre;
}

}  // namespace

std::string listeDebitTableur(const std::vector<LigneDebit>& lignes, const EnteteTableur& entete, char decimal) {
  // A spreadsheet reads the separator and the decimal mark of its locale: a French one takes a
  // comma for the decimal mark, so its cells are separated by semicolons.
  const char separateur = decimal == ',' ? ';' : ',';
  const std::string sep(1, separateur);
  // The byte-order mark tells the spreadsheet the text is UTF-8 (the accents of the designations).
  std::string out = "\xEF\xBB\xBF";
  out += csvQuoted("Client : " + entete.client) + sep + csvQuoted("Fiche : " + entete.fiche) + sep +
         csvQuoted("Date : " + entete.date) + "\r\n";
  for (size_t k = 0; k < kEntetes.size(); ++k) out += (k ? sep : std::string()) + kEntetes[k];
  out += "\r\n";
  // The cells of the plain CSV, their numbers with the locale's decimal mark; the designation is
  // quoted so that the spreadsheet keeps it as text.
  const auto rangee = [&](std::array<std::string, kColonnes> c) {
    out += csvQuoted(c[0]);
    for (size_t k = 1; k < c.size(); ++k) {
      if (nombre(c[k])) std::replace(c[k].begin(), c[k].end(), '.', decimal);
      // A spreadsheet left to its own import settings splits at a comma, a semicolon and a tab
      // alike: a cell holding one, a decimal comma too, is quoted, and still reads as a number.
      if (c[k].find_first_of(",;\t\"") != std::string::npos) c[k] = csvQuoted(c[k]);
      out += sep + c[k];
    }
    out += "\r\n";
  };
  for (const LigneDebit& l : lignes) rangee(cellules(l));
  if (!lignes.empty()) rangee(total(lignes, decimal));
  return out;
}
