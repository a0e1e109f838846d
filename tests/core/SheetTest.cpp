// Customer sheets: the format, the lenient reader, the writer, and the Open and Save commands.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "commands/CustomerSheet.h"
#include "commands/Redessin.h"
#include "desktop/Vantora.h"
#include "program/Program.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"
#include "sheets/AtomicFile.h"
#include "sheets/Cp1252.h"
#include "sheets/SheetFile.h"
#include "sheets/SheetFormat.h"

namespace fs = std::filesystem;

namespace {

// Fixture sheets come from the source tree; the trailing slash lets file names be appended.
const std::string kFixtures = VANTORA_SOURCE_DIR "/tests/fixtures/sheets/";

// Reads in binary so CR bytes stay, which the byte-for-byte comparisons of written sheets need.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes the bytes as given, with no newline translation, replacing any file already there.
void spit(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Each value is shown with a mark of its type, so a double 1 and an int16_t 1 compare different.
// Texts are quoted, doubles get 17 significant digits so distinct doubles never print alike, and
// integers end in "i".
std::string show(const SheetValue& v) {
  if (auto* t = std::get_if<std::string>(&v)) return "\"" + *t + "\"";
  if (auto* d = std::get_if<double>(&v)) {
    std::ostringstream s;
    s.precision(17);
    s << *d;
    return s.str();
  }
  return std::to_string(std::get<int16_t>(v)) + "i";
}

// The 85 stored fields of a model, one "name=value" each, for readable comparisons.
std::vector<std::string> stored(const DoorModel& m) {
  std::vector<std::string> out;
  // Entries follow sheetFields() order, so entry i is field i, as the loops up to kSheetFieldCount
  // below assume.
  for (const SheetField& f : sheetFields()) out.push_back(std::string(f.name) + "=" + show(fieldValue(m, f)));
  return out;
}

DoorModel read(const std::string& bytes) {
  // Starts from a default-constructed DoorModel, so fields the bytes never reach keep its
  // defaults.
  DoorModel m;
  applySheet(parseSheet(bytes), m);
  return m;
}

DoorModel fixture(const std::string& name) { return read(slurp(kFixtures + name)); }

// A program whose shipped folder holds full.des as its default sheet, started.
struct Bench {
  // Three temporary folders stand for the program's data, the user's data and the documents.
  // userData names a vantora subfolder that does not exist until a save creates it.
  TempDir shipped, user, docs;
  ScriptedPlatform fp;
  std::unique_ptr<Vantora> p;
  // Passing false lets a test change folders or platform settings before start() reads a default
  // sheet.
  explicit Bench(bool start = true) {
    fs::copy_file(kFixtures + "full.des", shipped / kDefaultSheetName);
    fp.dirs.programData = shipped.path.string();
    fp.dirs.userData = (user.path / "vantora").string();
    fp.dirs.documents = docs.path.string();
    p = std::make_unique<Vantora>(fp);
    if (start) p->start();
  }
  Vantora& prog() { return *p; }
  // Builds a dialog answer from the full path and the file name alone, e.g. ".../docs/dupont.des"
  // gives "dupont.des".
  FileChoice choose(const std::string& path) { return {path, fs::path(path).filename().string()}; }
};

// ---------------------------------------------------------------- format

TEST(SheetFormat, EightyFiveFieldsOnTwentyOneLines) {
  const int perLine[kSheetLineCount] = {2, 2, 3, 3, 9, 6, 5, 9, 3, 4, 2, 3, 4, 5, 2, 5, 2, 7, 2, 3, 4};
  // One slot more than there are lines, so the 1-based line numbers index it directly.
  int counts[kSheetLineCount + 1] = {};
  for (const SheetField& f : sheetFields()) ++counts[f.line];
  for (int line = 1; line <= kSheetLineCount; ++line) EXPECT_EQ(counts[line], perLine[line - 1]) << line;
  EXPECT_STREQ(sheetFields().front().name, "Client");
  EXPECT_STREQ(sheetFields()[5].name, "Larg");
  EXPECT_STREQ(sheetFields()[15].name, "NB_TRbas");
  EXPECT_STREQ(sheetFields().back().name, "FparmFV");
}

TEST(SheetFormat, ReadThenWrittenGivesTheSameBytesAndTheSame85Values) {
  const std::string original = slurp(kFixtures + "full.des");
  SheetValues v = parseSheet(original);
  EXPECT_EQ(v.valuesRead, 85u);
  EXPECT_EQ(v.error, "");
  DoorModel m;
  applySheet(v, m);
  EXPECT_EQ(m.Essence, "Chêne");
  EXPECT_EQ(m.Entreprise, "Menuiserie Lefèvre & Fils");
  EXPECT_EQ(m.Haut, 2150);
  EXPECT_EQ(m.RecBatDorm, 12.5);
  EXPECT_EQ(m.NB_TRbas, 2);
  EXPECT_EQ(m.FER_GP, 1);
  EXPECT_EQ(m.DesDormNon, 1);
  EXPECT_EQ(m.FparmFV, 19);
  const std::string written = formatSheet(m);
  // Writing gives back full.des byte for byte, CRLF line ends and accented bytes included.
  EXPECT_EQ(written, original);
  // Reading the written bytes again yields the same 85 values.
  EXPECT_EQ(stored(read(written)), stored(m));
}

TEST(SheetFormat, NumbersWithAPeriodWithoutTrailingZerosIntegersAsIntegers) {
  DoorModel m = fixture("full.des");
  m.Haut = 2280;
  m.Larg = 1060.5;
  m.RecBatDorm = 0.5;
  m.RecTOTD = -3;
  m.JeuSousPorte = 1.0 / 3;
  m.FER_GP = 0;
  std::string text = formatSheet(m);
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  // There are always 21 lines, each keeping the CR that getline leaves before the removed LF.
  ASSERT_EQ(all.size(), 21u);
  for (const std::string& l : all) EXPECT_EQ(l.back(), '\r');
  EXPECT_EQ(all[2], "2280,1060.5,0\r");
  // A third is written with 15 significant digits.
  EXPECT_EQ(all[3], "0.5,-3,0.333333333333333\r");
  EXPECT_EQ(all[6], "1,1,0,0,1\r");
}

TEST(SheetFormat, QuotesAndCharactersOutsideWindows1252DoNotBreakTheFile) {
  DoorModel m = fixture("full.des");
  m.Client = "Le \"Clos\" Fleuri";
  m.Essence = "Chêne → Œuvre";  // the arrow has no Windows-1252 code; Œ has
  m.Entreprise = "Ligne 1\nLigne 2";
  m.Tel = "日本";
  std::string bytes = formatSheet(m);
  // A double quote inside a text becomes an apostrophe and the arrow becomes "?". Accented letters
  // become single Windows-1252 bytes; only the first line is compared.
  EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), "\"Le 'Clos' Fleuri\",\"Ch\xEAne ? \x8Cuvre\"");
  SheetValues back = parseSheet(bytes);
  // All 85 values still read back, so none of these characters shifted a field.
  EXPECT_EQ(back.valuesRead, 85u);
  DoorModel r = read(bytes);
  EXPECT_EQ(r.Client, "Le 'Clos' Fleuri");
  EXPECT_EQ(r.Essence, "Chêne ? Œuvre");
  // The newline became a space, keeping the text on its own line, and each of the two Japanese
  // characters became one "?".
  EXPECT_EQ(r.Entreprise, "Ligne 1 Ligne 2");
  EXPECT_EQ(r.Tel, "??");
  EXPECT_EQ(r.FparmFV, 19);
}

TEST(SheetFormat, TheLargestNumbersAreWrittenSoThatTheyReadBack) {
  DoorModel m = fixture("full.des");
  m.Haut = 1.7976931348623157e308;  // fifteen digits would round past the largest double
  m.Larg = -1e300;
  DoorModel r = read(formatSheet(m));
  EXPECT_EQ(r.Haut, m.Haut);
  EXPECT_EQ(r.Larg, m.Larg);
  // The extreme values leave the rest of the sheet readable too.
  EXPECT_EQ(parseSheet(formatSheet(m)).valuesRead, 85u);
}

TEST(SheetFormat, Windows1252Conversions) {
  EXPECT_EQ(cp1252ToUtf8("Ch\xEAne \x80 \x9C"), "Chêne € œ");
  EXPECT_EQ(cp1252ToUtf8("a\x81z"), "a?z");  // undefined in Windows-1252
  // Characters with a Windows-1252 code become that single byte, and any other becomes "?".
  EXPECT_EQ(utf8ToCp1252("é€ → z"), "\xE9\x80 ? z");
  EXPECT_EQ(utf8ToCp1252("a\xFFz"), "a?z");  // not UTF-8
}

TEST(SheetFormat, BuiltInDefaultIsAWholeSheet) {
  SheetValues v = parseSheet(builtInDefaultSheet());
  EXPECT_EQ(v.valuesRead, 85u);
  EXPECT_EQ(v.error, "");
  DoorModel m = read(std::string(builtInDefaultSheet()));
  EXPECT_EQ(m.Haut, 2280);
  EXPECT_EQ(m.Larg, 1060);
  EXPECT_EQ(m.MD, 70);
  EXPECT_EQ(m.TD, 70);
  EXPECT_EQ(m.Bat, 130);
  EXPECT_EQ(m.TOH, 130);
  EXPECT_EQ(m.TOB, 220);
  EXPECT_EQ(m.TOM, 200);
  // The built-in default writes back to exactly its own text, so it is already in the writer's
  // format.
  EXPECT_EQ(formatSheet(m), builtInDefaultSheet());
}

// ---------------------------------------------------------------- lenient reader

TEST(SheetReader, HandWrittenSheetsGiveTheirValues) {
  struct Case {
    const char* file;
    std::vector<std::pair<const char*, SheetValue>> expect;
    size_t valuesRead;
    // error is whether parseSheet reported a problem: repeated.des reads 131 values and still
    // reports one.
    bool error;
  } cases[] = {
      {"bare.des",
       {{"Client", std::string("DUPONT Jean-Marie")},
        {"Essence", std::string("Chêne")},
        {"Entreprise", std::string("Menuiserie Lefèvre")},
        {"Haut", 2150.0},
        {"FER_GP", int16_t{1}},
        {"RecBatDorm", 12.5},
        {"JeuSousPorte", 0.5},
        {"PilH", 105.0},
        {"AxeTRmil", 1020.0},
        {"CheckJetEau", int16_t{1}},
        {"Mb", -0.25},
        {"FparmFV", 19.0}},
       85,
       false},
      {"comma.des",
       {{"Client", std::string("DUPONT, Jean et Marie")}, {"Essence", std::string("Chêne, massif")}},
       85,
       false},
      // The second design wins.
      {"twice.des", {{"Client", std::string("MARTIN")}, {"Haut", 2400.0}, {"DesDormNon", int16_t{0}}}, 170, false},
      // A second block cut after line 10 changes the first 46 fields only.
      {"repeated.des",
       {{"Client", std::string("MARTIN")}, {"Haut", 2400.0}, {"PilGCplein", 94.0}, {"DesDormNon", int16_t{1}}},
       85 + 46,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SheetValues v = parseSheet(slurp(kFixtures + c.file));
    EXPECT_EQ(v.valuesRead, c.valuesRead);
    EXPECT_EQ(!v.error.empty(), c.error) << v.error;
    DoorModel m;
    applySheet(v, m);
    for (const auto& [name, value] : c.expect) {
      // Fields are found by name and compared through show, so the stored type must match as well
      // as the value.
      for (const SheetField& f : sheetFields())
        if (f.name == std::string(name)) {
          EXPECT_EQ(show(fieldValue(m, f)), show(value)) << name;
        }
    }
  }
}

TEST(SheetReader, AReadErrorKeepsEveryValueReadBeforeIt) {
  // Each case reads over the built-in default, so fields a cut file leaves untouched keep its
  // values.
  DoorModel before = read(std::string(builtInDefaultSheet()));
  struct Case {
    const char* file;
    size_t read;  // fields taken from the file, the others keep their value
  } cases[] = {{"empty.des", 0}, {"cut10.des", 46}, {"cutmid.des", 14}, {"badvalue.des", 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SheetValues v = parseSheet(slurp(kFixtures + c.file));
    EXPECT_EQ(v.valuesRead, c.read);
    // Only the empty file gives no error; every partial read reports one.
    EXPECT_EQ(v.error.empty(), c.read == 0);
    DoorModel m = before;
    applySheet(v, m);
    // For fields read, the expected values are full.des's; for the rest they are the built-in
    // default's.
    std::vector<std::string> got = stored(m), file = stored(fixture("full.des")), old = stored(before);
    for (size_t i = 0; i < kSheetFieldCount; ++i) {
      // cutmid.des ends in the middle of TOH: its "1" is a last value like any other.
      if (std::string(c.file) == "cutmid.des" && i == 13)
        EXPECT_EQ(got[i], "TOH=1");
      else
        EXPECT_EQ(got[i], i < c.read ? file[i] : old[i]);
    }
  }
}

TEST(SheetReader, OddButReadableValues) {
  struct Case {
    const char* text;  // the first line, then the rest of full.des
    const char* field;
    SheetValue value;
  } cases[] = {
      {"\"a\",\"b\"\r\n\"c\",\"d\"\r\n2150,980,\"1\"", "FER_GP", int16_t{1}},          // a quoted number
      {"\"a\",\"b\"\r\n\"c\",\"d\"\r\n2150,980,,", "FER_GP", int16_t{0}},              // an empty number is 0
      {"\"a\",\"b\"\r\n\"c\",\"d\"\r\n 2150 ,980,1", "Haut", 2150.0},                  // spaces around a number
      {"\"a\"x,\"b\"\r\n\"c\",\"d\"\r\n2150,980,1", "Client", std::string("a")},       // after the closing quote
      {"\"a\",\"b\"\n\n\n\"c\",\"d\"\r\n2150,980,1", "Entreprise", std::string("c")},  // blank lines
      {"\"a\",\"b\"\r\"c\",\"d\"\r2150,980,1", "Tel", std::string("d")},               // CR alone ends a line
      {"\"a\",\"b\"\r\n\"c\",\"d\"\r\n2150,980,2.5", "FER_GP", int16_t{2}},            // half to even
      {"\"a\",\"b\"\r\n\"c\",\"d\"\r\n2150,980,3.5", "FER_GP", int16_t{4}},
      {"\"a\",\"b\"\r\n\"c\",\"d\"\r\n-.5,980,1", "Haut", -0.5},
      {"\"a\",\"b\"\r\n\"c\",\"d\"\r\n1E3,980,1", "Haut", 1000.0},
  };
  std::string full = slurp(kFixtures + "full.des");
  size_t line4 = 0;
  // Each pass moves past one CRLF, so after three passes line4 is the offset of the fourth line.
  for (int i = 0; i < 3; ++i) line4 = full.find("\r\n", line4) + 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case's three lines stand in for full.des's first three. The other 78 fields still come
    // from full.des, so all 85 are read.
    SheetValues v = parseSheet(std::string(c.text) + "\r\n" + full.substr(line4));
    EXPECT_EQ(v.valuesRead, 85u) << v.error;
    DoorModel m;
    applySheet(v, m);
    for (const SheetField& f : sheetFields())
      if (f.name == std::string(c.field)) {
        EXPECT_EQ(show(fieldValue(m, f)), show(c.value));
      }
  }
}

// "abc" stops at Haut after the four texts (4 read). 40000 is above 32767, so FER_GP fails after
// Haut and Larg (6). 1e999 overflows a double at Larg (5).
TEST(SheetReader, UnreadableValuesStopTheReading) {
  struct Case {
    const char* text;
    size_t read;
  } cases[] = {
      {"\"a\",\"b\"\r\n\"c\",\"d\"\r\nabc,980,1\r\n", 4},       // not a number
      {"\"a\",\"b\"\r\n\"c\",\"d\"\r\n2150,980,40000\r\n", 6},  // beyond a 16-bit integer
      {"\"a\",\"b\"\r\n\"c\",\"d\"\r\n2150,1e999,1\r\n", 5},    // beyond a double
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SheetValues v = parseSheet(c.text);
    EXPECT_EQ(v.valuesRead, c.read);
    EXPECT_NE(v.error, "");
  }
  // A quoted text that never closes.
  SheetValues v = parseSheet("\"a,b\r\nc,d\r\n");
  EXPECT_EQ(v.valuesRead, 0u);
  EXPECT_NE(v.error, "");
}

// ---------------------------------------------------------------- atomic write

TEST(AtomicFile, ReplacesTheFileKeepsItsModeAndLeavesNoTemporaryFile) {
  TempDir dir;
  std::string path = dir / "a.des";
  spit(path, "old");
  // A mode other than the usual default shows that the replacement keeps the old file's
  // permissions.
  chmod(path.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(writeFileAtomically(path, "new\r\n", error)) << error;
  EXPECT_EQ(slurp(path), "new\r\n");
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // A single directory entry: the temporary file used for the write is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(AtomicFile, AWriteThatFailsHalfwayLeavesThePreviousFileWhole) {
  // A file-size limit makes the write fail after a few bytes, as a full disk would.
  TempDir dir;
  std::string path = dir / "a.des";
  const std::string previous = slurp(kFixtures + "full.des");
  spit(path, previous);
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  // 16 bytes is far below the 4096 written, so the write fails partway.
  small.rlim_cur = 16;
  // With SIGXFSZ ignored, writing past the limit returns an error instead of ending the process.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  bool ok = writeFileAtomically(path, std::string(4096, 'x'), error);
  // The limit and the handler are put back right after the call, before the results are checked.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, "fichier trop grand pour le support");
  // The previous file is still whole, and no temporary file remains beside it.
  EXPECT_EQ(slurp(path), previous);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(AtomicFile, ReasonsAreFrench) {
  TempDir dir;
  spit(dir / "file", "x");
  std::string error;
  // A regular file used as a folder, a missing folder, a folder as the target and an over-long
  // name each give their own reason.
  EXPECT_FALSE(writeFileAtomically(dir / "file/a.des", "x", error));
  EXPECT_EQ(error, "un élément du chemin n'est pas un dossier");
  EXPECT_FALSE(writeFileAtomically(dir / "absent/a.des", "x", error));
  EXPECT_EQ(error, "dossier introuvable");
  EXPECT_FALSE(writeFileAtomically(dir.path.string(), "x", error));
  EXPECT_EQ(error, "le nom désigne un dossier");
  EXPECT_FALSE(writeFileAtomically(dir / std::string(300, 'a'), "x", error));
  EXPECT_EQ(error, "nom de fichier trop long");
  // The longest valid name is written, though its temporary file needs a name of its own.
  std::string longest = dir / (std::string(251, 'b') + ".des");
  EXPECT_TRUE(writeFileAtomically(longest, "x", error)) << error;
  EXPECT_EQ(slurp(longest), "x");
}

// ---------------------------------------------------------------- start-up and default sheet

TEST(DefaultSheet, StartUpReadsTheShippedSheetAndNamesTheModelCONFDEFAUT) {
  Bench b;
  Vantora& p = b.prog();
  EXPECT_EQ(stored(p.m), stored(fixture("full.des")));
  EXPECT_EQ(p.m.NomModele, "CONFDEFAUT");
  EXPECT_EQ(p.DESSIN.text("Hautw"), "2150");
  EXPECT_TRUE(p.DESSIN.selected("FER_GPw"));
  EXPECT_TRUE(p.DESSIN.selected("DesDormNonw"));
  // Any message shown at start-up fails the test, naming its title and text.
  for (const auto& msg : b.fp.messages) ADD_FAILURE() << msg.title << ": " << msg.text;
}

TEST(DefaultSheet, TheUsersOwnDefaultSheetIsReadFirst) {
  Bench b(false);
  fs::create_directories(b.fp.dirs.userData);
  // The user's copy is arched.des while the shipped one is full.des, so the values loaded show
  // which sheet was read.
  fs::copy_file(kFixtures + "arched.des", b.fp.dirs.userData + "/" + kDefaultSheetName);
  b.prog().start();
  EXPECT_EQ(stored(b.prog().m), stored(fixture("arched.des")));
}

TEST(DefaultSheet, MissingItTheProgramStartsWithTheBuiltInDesignAndSaysSoOnce) {
  Bench b(false);
  fs::remove(b.shipped / kDefaultSheetName);
  Vantora& p = b.prog();
  p.start();
  // With no sheet anywhere, the window shows the built-in default's values, the same ones
  // BuiltInDefaultIsAWholeSheet checks.
  EXPECT_EQ(p.DESSIN.text("Hautw"), "2280");
  EXPECT_EQ(p.DESSIN.text("Largw"), "1060");
  EXPECT_EQ(p.DESSIN.text("TOBw"), "220");
  EXPECT_EQ(p.m.NomModele, "CONFDEFAUT");
  int told = 0;
  // Counts messages that name the default sheet; there must be exactly one.
  for (const auto& m : b.fp.messages) told += m.text.find(kDefaultSheetName) != std::string::npos;
  EXPECT_EQ(told, 1);
}

TEST(DefaultSheet, SavedToTheUsersFolderWhichIsCreatedAndReadAtTheNextStart) {
  Bench b;
  Vantora& p = b.prog();
  p.DESSIN.setText("Clientw", "NOUVEAU DEFAUT");
  // Saving the default writes into the user's folder, creating it, without any dialog.
  p.DESSIN.click("Mnu_EnregistreConfig");
  std::string saved = b.fp.dirs.userData + "/" + kDefaultSheetName;
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(slurp(b.shipped / kDefaultSheetName), slurp(kFixtures + "full.des"));  // shipped one untouched
  // The first 16 bytes are the quoted name: 14 characters plus the two quotes.
  EXPECT_EQ(slurp(saved).substr(0, 16), "\"NOUVEAU DEFAUT\"");
  EXPECT_TRUE(b.fp.saveDialogs.empty());

  // A second program with the same folders and a fresh platform reads the saved sheet at start.
  ScriptedPlatform again;
  again.dirs = b.fp.dirs;
  Vantora q(again);
  q.start();
  EXPECT_EQ(q.m.Client, "NOUVEAU DEFAUT");
}

// ---------------------------------------------------------------- open

TEST(Open, DialogSettingsAndStartingFolder) {
  Bench b;
  Vantora& p = b.prog();
  b.fp.openAnswers.push_back(b.choose(kFixtures + "twice.des"));
  // The first open chooses twice.des; the second dialog is cancelled, but its settings are still
  // recorded.
  p.DESSIN.click("Cmd_Ouvrir");
  b.fp.openAnswers.push_back(std::nullopt);
  p.DESSIN.click("Mnu_Ouvrir");
  ASSERT_EQ(b.fp.openDialogs.size(), 2u);
  const FileDialogSettings& s = b.fp.openDialogs[0];
  EXPECT_EQ(s.DialogTitle, "Ouvrir une fiche client");
  EXPECT_EQ(s.Filter, "Fiche Fenêtres (*.DES)|*.DES| Document texte (*.TXT)|*.TXT| Tous (*.*)|*.*|");
  EXPECT_EQ(s.FilterIndex, 1);
  EXPECT_EQ(s.FileName, "");
  EXPECT_EQ(s.InitDir, b.docs.path.string());
  // The second dialog starts in the folder of the file chosen first. parent_path drops kFixtures's
  // trailing slash, giving that folder itself.
  EXPECT_EQ(b.fp.openDialogs[1].InitDir, fs::path(kFixtures).parent_path().string());
  EXPECT_EQ(p.m.ModeOuverture, 0);
}

TEST(Open, ACancelledOpenLeavesTheDesignExactlyAsItWas) {
  Bench b;
  Vantora& p = b.prog();
  p.DESSIN.setText("Clientw", "EN COURS");
  p.DESSIN.setCheck("MOD_TIERCEw", 1);
  p.DESSIN.select("FER_FXw");
  std::vector<Control> controls = p.DESSIN.controls();
  std::vector<std::string> model = stored(p.m);
  // Clearing the recorded drawing operations lets the test see that a cancelled open draws
  // nothing.
  b.fp.canvasOf(p.DESSIN).ops.clear();
  size_t messages = b.fp.messages.size();

  b.fp.answers.push_back(Answer::No);  // the changes need not be saved first
  b.fp.openAnswers.push_back(std::nullopt);
  p.DESSIN.click("Cmd_Ouvrir");

  EXPECT_EQ(b.fp.openDialogs.size(), 1u);
  EXPECT_EQ(stored(p.m), model);
  ASSERT_EQ(p.DESSIN.controls().size(), controls.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    const Control &a = controls[i], &c = p.DESSIN.controls()[i];
    EXPECT_TRUE(a.text == c.text && a.check == c.check && a.selected == c.selected) << a.name;
  }
  EXPECT_TRUE(b.fp.canvasOf(p.DESSIN).ops.empty());
  EXPECT_EQ(b.fp.messages.size(), messages);
}

TEST(Open, AFileThatCannotBeReadIsNamedAndChangesNothing) {
  Bench b;
  Vantora& p = b.prog();
  std::vector<std::string> model = stored(p.m);
  b.fp.openAnswers.push_back(b.choose(b.docs / "absent.des"));
  p.DESSIN.click("Cmd_Ouvrir");
  EXPECT_EQ(stored(p.m), model);
  ASSERT_EQ(b.fp.messages.size(), 1u);
  EXPECT_EQ(b.fp.messages[0].text, "La fiche « absent.des » n'a pas pu être ouverte : fichier introuvable.");
  // A failed open keeps the default's model name.
  EXPECT_EQ(p.m.NomModele, "CONFDEFAUT");
}

TEST(Open, OpeningDirectionIsGPOrDPAfterALoadAndNeverFX) {
  Bench b;
  Vantora& p = b.prog();
  // Alternating the hand checks each direction after the other. FX is selected and drawn before
  // every open, so the load itself must clear it.
  for (bool gp : {true, false, true}) {
    TempDir d;
    DoorModel m = fixture("full.des");
    m.FER_GP = gp ? 1 : 0;
    spit(d / "sens.des", formatSheet(m));
    p.DESSIN.select("FER_FXw");
    Routine_Dessin_Ecran(p);
    b.fp.answers.push_back(Answer::No);  // the changes need not be saved first
    b.fp.openAnswers.push_back(b.choose(d / "sens.des"));
    p.DESSIN.click("Cmd_Ouvrir");
    EXPECT_EQ(p.DESSIN.selected("FER_GPw"), gp);
    EXPECT_EQ(p.DESSIN.selected("FER_DPw"), !gp);
    EXPECT_FALSE(p.DESSIN.selected("FER_FXw"));
    EXPECT_EQ(p.m.FER_FX, 0);
  }
}

TEST(Open, EdgeCasesOfTheFileRead) {
  // What the model holds right after reading each file over the default design (full.des).
  struct Case {
    const char* file;
    const char* from;  // fixture whose values the first `n` fields take
    size_t n;          // the lengths and texts after them keep the design's values
  } cases[] = {{"empty.des", "full.des", 0}, {"twice.des", "twice.des", 85}, {"cut10.des", "cut10.des", 46}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Bench b;
    Vantora& p = b.prog();
    // The design in the window differs from every fixture, so that kept values show.
    p.DESSIN.setText("PILimpw", "77");
    p.DESSIN.setText("Clientw", "AVANT");
    Routine_Dessin_Ecran(p);
    // `before` is taken after the redraw, so it holds whatever the window and the redraw left in
    // the model.
    std::vector<std::string> before = stored(p.m), got;
    // The callback runs during the open once the sheet's values are in the model; `got` is
    // captured there.
    ASSERT_TRUE(OuvrirFichier(p, kFixtures + c.file, [&] { got = stored(p.m); }));
    std::vector<std::string> file = stored(fixture(c.from));
    for (size_t i = 0; i < kSheetFieldCount; ++i) {
      // The reset of the check boxes before the reading may have reached the flags.
      if (i >= c.n && sheetFields()[i].kind == SheetKind::Integer) continue;
      EXPECT_EQ(got[i], i < c.n ? file[i] : before[i]);
    }
    EXPECT_EQ(p.m.NomModele, c.file);
    // The window shows the file's Client once the read reached it. PILimp lies past the 46 fields
    // of cut10.des, so only twice.des replaces 77.
    EXPECT_EQ(p.DESSIN.text("Clientw"), c.n == 0 ? "AVANT" : c.n == 85 ? "MARTIN" : "DUPONT Jean-Marie");
    EXPECT_EQ(p.DESSIN.text("PILimpw"), c.n == 85 ? "66" : "77");
  }
}

TEST(Open, NomModeleIsTheLastFileChosenInEitherDialog) {
  Bench b;
  Vantora& p = b.prog();
  EXPECT_EQ(p.m.NomModele, "CONFDEFAUT");
  TempDir d;
  fs::copy_file(kFixtures + "full.des", d / "client12.des");
  b.fp.openAnswers.push_back(b.choose(d / "client12.des"));
  p.DESSIN.click("Cmd_Ouvrir");
  EXPECT_EQ(p.m.NomModele, "client12.des");

  // A demonstration sheet loaded later carries the same name.
  fs::copy_file(kFixtures + "arched.des", b.shipped / "demo01.des");
  // ModeOuverture 2 with FichierDemo makes ChargeFiche load that sheet from the shipped folder.
  // The mode goes back to 0 so later commands open files normally.
  p.m.ModeOuverture = 2;
  p.m.FichierDemo = "demo01.des";
  EXPECT_TRUE(ChargeFiche(p));
  p.m.ModeOuverture = 0;
  EXPECT_EQ(p.m.MOD_CINTRE, 1);
  // Loading a demonstration sheet keeps the name of the last file chosen.
  EXPECT_EQ(p.m.NomModele, "client12.des");

  // A save under another name gives its name to the next load, not before.
  b.fp.saveAnswers.push_back(b.choose(d / "autre.des"));
  p.DESSIN.click("Cmd_Sauvegarder");
  // Right after the save, the name is still the file opened before.
  EXPECT_EQ(p.m.NomModele, "client12.des");
  p.m.ModeOuverture = 2;
  EXPECT_TRUE(ChargeFiche(p));
  p.m.ModeOuverture = 0;
  EXPECT_EQ(p.m.NomModele, "autre.des");
}

TEST(Open, AMissingDemonstrationSheetIsNamedAndTheCallerGoesOn) {
  Bench b;
  Vantora& p = b.prog();
  std::vector<std::string> model = stored(p.m);
  p.m.ModeOuverture = 2;
  p.m.FichierDemo = "demo07.des";
  EXPECT_FALSE(ChargeFiche(p));
  // The model is unchanged and ChargeFiche returns false, so the caller can carry on with the
  // current design.
  EXPECT_EQ(stored(p.m), model);
  ASSERT_EQ(b.fp.messages.size(), 1u);
  EXPECT_NE(b.fp.messages[0].text.find("« demo07.des »"), std::string::npos) << b.fp.messages[0].text;
}

TEST(Open, OuvrirFichierLoadsAGivenPathAndRedraws) {
  Bench b;
  Vantora& p = b.prog();
  b.fp.canvasOf(p.DESSIN).ops.clear();
  bool between = false;
  EXPECT_TRUE(OuvrirFichier(p, kFixtures + "twice.des", [&] {
    between = true;
    // Inside the callback the model already holds the file's last design.
    EXPECT_EQ(p.m.Client, "MARTIN");
  }));
  EXPECT_TRUE(between);
  EXPECT_EQ(p.m.NomModele, "twice.des");
  EXPECT_EQ(p.m.ModeOuverture, 0);
  // The open redrew the window, leaving operations on a canvas that had been cleared.
  EXPECT_FALSE(b.fp.canvasOf(p.DESSIN).ops.empty());
  // The callback may be left out. A missing file returns false and keeps the model from the
  // previous load.
  EXPECT_FALSE(OuvrirFichier(p, b.docs / "nothing.des"));
  EXPECT_EQ(p.m.Client, "MARTIN");
}

// ---------------------------------------------------------------- save

TEST(Save, UnderTheCustomersNameWithTheDialogSettingsAndTheExtensionAdded) {
  Bench b;
  Vantora& p = b.prog();
  // The answer has no extension, so ".des" is added; dupont.des is written and no file named
  // dupont appears.
  b.fp.saveAnswers.push_back(b.choose(b.docs / "dupont"));
  p.DESSIN.click("Cmd_Sauvegarder");
  ASSERT_EQ(b.fp.saveDialogs.size(), 1u);
  const FileDialogSettings& s = b.fp.saveDialogs[0];
  EXPECT_EQ(s.DialogTitle, "Enregistrer une fiche client");
  EXPECT_EQ(s.Filter, "Fiche Fenêtres (*.DES)|*.DES| Document texte (*.TXT)|*.TXT| Tous (*.*)|*.*|");
  EXPECT_EQ(s.FilterIndex, 1);
  // The name offered is the customer's.
  EXPECT_EQ(s.FileName, p.m.Client + ".des");
  EXPECT_EQ(s.DefaultExt, "des");
  EXPECT_TRUE(s.OverwritePrompt);
  EXPECT_EQ(s.InitDir, b.docs.path.string());
  EXPECT_EQ(p.m.ModeSauvegarde, 0);
  // The saved bytes equal full.des, the default sheet loaded at start and left unchanged.
  EXPECT_EQ(slurp(b.docs / "dupont.des"), slurp(kFixtures + "full.des"));
  EXPECT_FALSE(fs::exists(b.docs / "dupont"));

  // A name with an extension keeps it; the next dialog starts where this one ended.
  TempDir other;
  b.fp.saveAnswers.push_back(b.choose(other / "dupont.txt"));
  p.DESSIN.click("Mnu_EnregistreSous");
  EXPECT_TRUE(fs::exists(other / "dupont.txt"));
  b.fp.saveAnswers.push_back(std::nullopt);
  p.DESSIN.click("Mnu_EnregistreSous");
  // The cancelled dialog starts in the folder where the previous save went.
  EXPECT_EQ(b.fp.saveDialogs.back().InitDir, other.path.string());
  EXPECT_TRUE(b.fp.messages.empty());
}

TEST(Save, FrenchLocaleFieldsAreWrittenWithAPeriod) {
  Bench b(false);
  // The number format with a comma is set before start, so the window shows 12,5 from the first
  // redraw.
  b.fp.numberLocale = NumberLocale{','};
  Vantora& p = b.prog();
  p.start();
  EXPECT_EQ(p.DESSIN.text("RecBatDormw"), "12,5");
  p.DESSIN.setText("RecTOTDw", "7,25");
  b.fp.saveAnswers.push_back(b.choose(b.docs / "fr.des"));
  p.DESSIN.click("Cmd_Sauvegarder");
  std::string bytes = slurp(b.docs / "fr.des");
  size_t line4 = 0;
  for (int i = 0; i < 3; ++i) line4 = bytes.find("\r\n", line4) + 2;
  EXPECT_EQ(bytes.substr(line4, bytes.find("\r\n", line4) - line4), "12.5,7.25,8");
}

// Whether this process can write into a folder that has no write permission (root can).
bool writesIgnorePermissions(const TempDir& dir) {
  fs::path probe = dir.path / "probe";
  fs::create_directory(probe);
  // The folder has no write bit, so creating a file in it succeeds only when permissions do not
  // bind this process.
  chmod(probe.c_str(), 0555);
  int fd = open((probe / "x").c_str(), O_CREAT | O_WRONLY, 0644);
  bool wrote = fd >= 0;
  if (fd >= 0) close(fd);
  // Write permission is restored first so that remove_all can empty the folder.
  chmod(probe.c_str(), 0755);
  fs::remove_all(probe);
  return wrote;
}

TEST(Save, AFailedSaveSaysWhyAndLeavesThePreviousFileByteForByte) {
  Bench b;
  Vantora& p = b.prog();
  TempDir dir;
  fs::create_directory(dir.path / "locked");
  std::string target = dir / "locked/client.des";
  const std::string previous = "\"ANCIEN\",\"Fichier\"\r\n";
  spit(target, previous);
  p.DESSIN.setText("Clientw", "NOUVEAU");

  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  // The save fails either way: a read-only folder stops the temporary file, otherwise an 8-byte
  // limit stops the write.
  const bool root = writesIgnorePermissions(dir);
  if (!root) {
    chmod((dir.path / "locked").c_str(), 0555);
  } else {
    // Permissions do not stop this process: a file-size limit makes the write fail instead.
    struct rlimit small = old;
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  b.fp.saveAnswers.push_back(b.choose(target));
  p.DESSIN.click("Cmd_Sauvegarder");
  // Everything is restored before the checks; the folder is made writable again so TempDir can
  // remove it.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  chmod((dir.path / "locked").c_str(), 0755);

  EXPECT_EQ(slurp(target), previous);
  // Only client.des remains in the folder, so no temporary file was left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "locked"), fs::directory_iterator()), 1);
  ASSERT_EQ(b.fp.messages.size(), 1u);
  EXPECT_EQ(b.fp.messages[0].title, "Enregistrement impossible");
  const std::string reason = root ? "fichier trop grand pour le support" : "accès refusé";
  EXPECT_NE(b.fp.messages[0].text.find("« client.des »"), std::string::npos) << b.fp.messages[0].text;
  EXPECT_NE(b.fp.messages[0].text.find(reason), std::string::npos) << b.fp.messages[0].text;
  // The design stays in the window.
  EXPECT_EQ(p.DESSIN.text("Clientw"), "NOUVEAU");
}

TEST(Save, ANameWhoseFolderIsAFileIsRefusedWithItsReason) {
  Bench b;
  Vantora& p = b.prog();
  TempDir dir;
  spit(dir / "notafolder", "x");
  b.fp.saveAnswers.push_back(b.choose(dir / "notafolder/client.des"));
  p.DESSIN.click("Cmd_Sauvegarder");
  ASSERT_EQ(b.fp.messages.size(), 1u);
  // The message names the file, its folder and the reason, and says the old file was left
  // unchanged.
  EXPECT_EQ(b.fp.messages[0].text,
            "La fiche « client.des » n'a pas pu être enregistrée dans le dossier « " + (dir / "notafolder") +
                " » : un élément du chemin n'est pas un dossier. Le fichier qui portait ce nom, s'il existait, "
                "est inchangé.");
  EXPECT_EQ(slurp(dir / "notafolder"), "x");
}

TEST(Save, TheDefaultSheetCannotBeSavedWithoutAUserFolder) {
  Bench b;
  Vantora& p = b.prog();
  TempDir dir;
  spit(dir / "file", "x");
  // The user folder would lie under a regular file, so it cannot be created.
  b.fp.dirs.userData = dir / "file/vantora";
  p.DESSIN.click("Mnu_EnregistreConfig");
  ASSERT_EQ(b.fp.messages.size(), 1u);
  EXPECT_EQ(b.fp.messages[0].title, "Enregistrement impossible");
  // With no user folder at all the save is refused again, giving a second message.
  b.fp.dirs.userData.clear();
  p.DESSIN.click("Mnu_EnregistreConfig");
  EXPECT_EQ(b.fp.messages.size(), 2u);
  EXPECT_EQ(slurp(b.shipped / kDefaultSheetName), slurp(kFixtures + "full.des"));
}

}  // namespace

// ---------------------------------------------------------------- reading what is not quite a sheet

TEST(SheetReader, WhatIsNotQuiteASheetIsReadAndTold) {
  const std::string full = slurp(kFixtures + "full.des");
  std::string utf16;
  // Each of the first 120 bytes is followed by a zero byte, which is how ASCII text looks in
  // little-endian UTF-16.
  for (char c : full.substr(0, 120)) utf16 += std::string{c, '\0'};
  std::string longName = full;
  // Offset 1 skips the opening quote; the 17 characters are "DUPONT Jean-Marie", replaced by 300 x
  // characters.
  longName.replace(1, 17, std::string(300, 'x'));  // the customer's name
  struct Case {
    const char* what;
    std::string bytes;
    size_t values;
    std::vector<std::string> warnings;  // the start of each warning, in order
  } cases[] = {
      {"a whole sheet", full, 85, {}},
      {"empty", "", 0, {"0 valeur lue sur 85"}},
      {"cut after line 10", slurp(kFixtures + "cut10.des"), 46, {"46 valeurs lues sur 85 (fin du fichier avant la valeur MOD_CINTRE)"}},
      {"a quote never closed", "\"DUPONT,\"CHENE\"\r\n\"a\",\"b", 2,
       {"2 valeurs lues sur 85 (guillemet non fermé à la valeur Entreprise)"}},
      {"UTF-16", utf16, 4, {"4 valeurs lues sur 85 (valeur Haut illisible : « ?\"?0?2? ?3?5", "la fiche contient des octets qui ne sont pas du texte"}},
      {"a NUL byte in a text", std::string(full).insert(3, 1, '\0'), 85,
       {"la fiche contient des octets qui ne sont pas du texte"}},
      {"a second design cut short", slurp(kFixtures + "repeated.des"), 85 + 46, {"lecture arrêtée après 131 valeurs"}},
      {"a text of 300 characters", longName, 85, {"le texte Client dépassait 255 caractères"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetValues v = parseSheet(c.bytes);
    EXPECT_EQ(v.valuesRead, c.values);
    ASSERT_EQ(v.warnings.size(), c.warnings.size()) << (v.warnings.empty() ? "" : v.warnings[0]);
    // Each warning is checked only by its start, with rfind at position 0.
    for (size_t i = 0; i < c.warnings.size(); ++i) EXPECT_EQ(v.warnings[i].rfind(c.warnings[i], 0), 0u) << v.warnings[i];
  }
  DoorModel m;
  applySheet(parseSheet(longName), m);
  // The text is cut to 255 characters, and the fields after it still read, FparmFV last.
  EXPECT_EQ(m.Client, std::string(255, 'x'));
  EXPECT_EQ(m.FparmFV, 19);
}

TEST(SheetReader, UTF8SheetsFromModernEditorsKeepTheirAccents) {
  const std::string full = slurp(kFixtures + "full.des");  // Windows-1252: "Ch\xEAne", "Lef\xE8vre"
  std::string utf8 = cp1252ToUtf8(full);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"Windows-1252", full},
      {"UTF-8", utf8},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetValues v = parseSheet(c.bytes);
    EXPECT_EQ(v.valuesRead, 85u);
    // None of the three encodings gives a warning.
    EXPECT_TRUE(v.warnings.empty());
    DoorModel m;
    applySheet(v, m);
    EXPECT_EQ(m.Client, "DUPONT Jean-Marie");
    EXPECT_EQ(m.Essence, "Chêne");
    EXPECT_EQ(m.Entreprise, "Menuiserie Lefèvre & Fils");
    // Saving stays Windows-1252, whatever the file was.
    EXPECT_EQ(formatSheet(m), full);
  }
  // One byte that is not UTF-8 makes the whole file Windows-1252, even where two of its bytes
  // look like a UTF-8 character.
  EXPECT_EQ(read("\"\xC3\xA9t\xE9\",\"x\"\r\n").Client, "Ã©té");
  EXPECT_TRUE(isUtf8("Chêne"));
  EXPECT_FALSE(isUtf8("Ch\xEAne"));
  EXPECT_FALSE(isUtf8("\xC0\xAF"));        // overlong
  EXPECT_FALSE(isUtf8("\xED\xA0\x80"));    // surrogate
}

TEST(SheetFile, FifosDevicesBigFilesAndForbiddenFilesAreRefusedAtOnce) {
  TempDir d;
  std::string bytes, error;
  ASSERT_EQ(mkfifo((d / "tube.des").c_str(), 0600), 0);
  // Opening a FIFO must not wait for a writer; the alarm ends a test that would hang.
  alarm(20);
  EXPECT_FALSE(readSheetFile(d / "tube.des", bytes, error));
  alarm(0);
  EXPECT_EQ(error, "ce n'est pas un fichier ordinaire");
  // A character device is refused for its kind, with the same reason as the FIFO.
  EXPECT_FALSE(readSheetFile("/dev/zero", bytes, error));
  EXPECT_EQ(error, "ce n'est pas un fichier ordinaire");

  // Exactly 64 KiB is read, while one byte more is refused.
  spit(d / "grand.des", std::string(64 * 1024, 'x'));
  EXPECT_TRUE(readSheetFile(d / "grand.des", bytes, error)) << error;
  spit(d / "trop.des", std::string(64 * 1024 + 1, 'x'));
  EXPECT_FALSE(readSheetFile(d / "trop.des", bytes, error));
  EXPECT_EQ(error, "le fichier est bien trop grand pour une fiche client (plus de 64 Kio)");

  if (geteuid() != 0) {  // root reads whatever the permissions say
    spit(d / "interdit.des", slurp(kFixtures + "full.des"));
    // The owner may write but not read, so the open for reading fails for anyone but root, who is
    // excluded above.
    chmod((d / "interdit.des").c_str(), 0200);
    EXPECT_FALSE(readSheetFile(d / "interdit.des", bytes, error));
    EXPECT_EQ(error, "lecture refusée (droits du fichier ou du dossier)");
  }
}

TEST(Open, ASheetReadWithWarningsOpensWithOneMessageSayingWhatWasRead) {
  Bench b;
  Vantora& p = b.prog();
  TempDir d;
  // The first 60 bytes of cut10.des are followed by a zero byte and a 0x01 byte, giving a short
  // read with bytes that are not text.
  spit(d / "abime.des", slurp(kFixtures + "cut10.des").substr(0, 60) + std::string("\0\x01", 2));
  size_t before = b.fp.messages.size();
  ASSERT_TRUE(OuvrirFichier(p, d / "abime.des"));
  ASSERT_GT(b.fp.messages.size(), before);
  const auto& m = b.fp.messages[before];
  EXPECT_EQ(m.title, "Lecture de la fiche");
  EXPECT_NE(m.text.find("La fiche « abime.des » a été lue avec des réserves"), std::string::npos) << m.text;
  EXPECT_NE(m.text.find("valeurs lues sur 85"), std::string::npos) << m.text;
  EXPECT_NE(m.text.find("pas du texte"), std::string::npos) << m.text;
  // All the reservations arrive in a single message titled "Lecture de la fiche".
  EXPECT_EQ(std::count_if(b.fp.messages.begin() + before, b.fp.messages.end(),
                          [](const ScriptedPlatform::Message& x) { return x.title == "Lecture de la fiche"; }),
            1);

  // A sound sheet opens without a word, as it always did.
  before = b.fp.messages.size();
  ASSERT_TRUE(OuvrirFichier(p, kFixtures + "full.des"));
  EXPECT_EQ(b.fp.messages.size(), before);
  // After a sound read, the command keeps 85 values read and no warning.
  EXPECT_TRUE(p.CMD.readWarnings.empty());
  EXPECT_EQ(p.CMD.valuesRead, 85u);
}

TEST(AtomicFile, OutputsThatWouldDestroyAnInputOrADeviceAreRefused) {
  TempDir d;
  spit(d / "porte.des", "sheet");
  // lien.des points at porte.des, so the output and the input can be one file under two names.
  fs::create_symlink(d / "porte.des", d / "lien.des");
  ASSERT_EQ(mkfifo((d / "tube").c_str(), 0600), 0);
  struct Case {
    std::string output;
    std::vector<std::string> inputs;
    const char* problem;  // start of the reason; empty when allowed
  } cases[] = {
      {d / "porte.des", {d / "porte.des"}, "c'est le fichier lu"},
      {d / "porte.des", {d / "lien.des"}, "c'est le fichier lu"},
      {d / "lien.des", {d / "porte.des"}, "c'est le fichier lu"},
      {d / "porte.des", {d / "autre.des"}, ""},
      {d / "nouveau.pdf", {d / "porte.des"}, ""},
      {"/dev/full", {}, "ce n'est pas un fichier ordinaire"},
      {d / "tube", {}, "ce n'est pas un fichier ordinaire"},
      {d.path.string(), {}, "le nom désigne un dossier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    // outputProblem gives an empty text when the output may be written, otherwise a reason
    // starting with the case's `problem`.
    std::string problem = outputProblem(c.output, c.inputs);
    // An empty `problem` in the table means the output is allowed.
    if (*c.problem == 0)
      EXPECT_EQ(problem, "");
    else
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
  }
  // The atomic write refuses them too, and through a link replaces the file, keeping the link.
  std::string error;
  EXPECT_FALSE(writeFileAtomically(d / "tube", "x", error));
  EXPECT_FALSE(writeFileAtomically("/dev/stdout", "x", error));
  EXPECT_EQ(error.rfind("ce n'est pas un fichier ordinaire", 0), 0u);
  // Writing through the link replaces the file it points at, and the link itself stays a link.
  ASSERT_TRUE(writeFileAtomically(d / "lien.des", "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(d / "lien.des"));
  EXPECT_EQ(slurp(d / "porte.des"), "new");
}
