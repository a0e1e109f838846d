// The command-line report: one JSON object with the stored values of a sheet as read, and what the
// redraw after loading it showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "report/Json.h"
#include "report/Report.h"
#include "commands/CustomerSheet.h"

namespace fs = std::filesystem;

namespace {

// Fixture sheets are read straight from the source tree. The trailing slash lets a bare file name
// be appended.
const std::string kFixtures = VANTORA_SOURCE_DIR "/tests/fixtures/sheets/";

// A shipped folder whose default sheet is arched.des: its values differ from full.des on line 11,
// which shows what a cut file keeps.
struct Shipped {
  // Each instance gets its own folder, and the destructor removes it with everything inside. Every
  // report therefore runs against a fresh shipped folder.
  fs::path dir;
  Shipped() {
    // mkdtemp replaces the six X characters in place. That is why the pattern is a writable
    // std::string and dir is taken from the edited buffer.
    std::string pattern = (fs::temp_directory_path() / "vantora-report-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    // The copy takes the name the program looks for as its default sheet. Fields a cut file does
    // not reach therefore come from arched.des, which is why cut10.des below reads Rayon as 1200
    // and not full.des's 1450.
    fs::copy_file(kFixtures + "arched.des", dir / kDefaultSheetName);
  }
  ~Shipped() { fs::remove_all(dir); }
};

// Holds what one runReport call left behind: its return code, plus everything it wrote to standard
// output and to standard error.
struct Outcome {
  int code;
  std::string out, err;
};

// Runs the report on `file` with a shipped folder that is deleted when this returns. Both streams
// are captured as text instead of reaching the console.
Outcome report(const std::string& file) {
  Shipped shipped;
  std::ostringstream out, err;
  int code = runReport(file, shipped.dir.string(), out, err);
  return {code, out.str(), err.str()};
}

// The text of `key`'s value in a one-line JSON object (up to the next ", \"" or "}").
std::string valueOf(const std::string& json, const std::string& key) {
  // The key is matched with its quotes, colon and space, as the report prints it. A key that ends
  // a longer one therefore cannot match: "\"TOM\": " is not found inside "\"CheckTOM\": ".
  std::string k = "\"" + key + "\": ";
  size_t at = json.find(k);
  // The sentinel lets a test assert that a member is missing altogether, as the cut-list test does
  // with "refus".
  if (at == std::string::npos) return "<absent>";
  at += k.size();
  // For anything but a string, the scan stops at the first comma or closing brace. An object value
  // therefore comes back only up to its first member's value, which the poids_kg check relies on.
  size_t end = at;
  // A string runs to its closing quote, and the quotes stay in the result. A backslash skips the
  // character after it, so an escaped quote inside the text does not end the value.
  if (json[at] == '"') {
    end = at + 1;
    while (json[end] != '"') end += json[end] == '\\' ? 2 : 1;
    ++end;
  } else {
    while (json[end] != ',' && json[end] != '}') ++end;
  }
  return json.substr(at, end - at);
}

TEST(Report, AWholeSheetGivesExactlyItsStoredValues) {
  // The path given to runReport reappears verbatim as the "file" member, so the expected text is
  // built from the same string.
  const std::string file = kFixtures + "full.des";
  Outcome r = report(file);
  // A whole sheet gives code 0 and nothing on standard error. A cut sheet also gives 0 but writes
  // a warning there, as the last test shows.
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  const std::string expected =
      "{\"file\": \"" + file +
      "\", \"NomModele\": \"full.des\", \"sheet\": {\"Client\": \"DUPONT Jean-Marie\", \"Essence\": \"Chêne\", "
      "\"Entreprise\": \"Menuiserie Lefèvre & Fils\", \"Tel\": \"02 35 12 34 56\", \"Haut\": 2150, \"Larg\": 980, "
      "\"FER_GP\": 1, \"RecBatDorm\": 12.5, \"RecTOTD\": 11, \"JeuSousPorte\": 8, \"MD\": 68, \"TD\": 72, \"Bat\": "
      "125, "
      "\"TOH\": 135, \"TOB\": 210, \"NB_TRbas\": 2, \"TOM\": 190, \"PilB\": 95, \"PilH\": 105, \"Frise\": 145, "
      "\"Plb\": 42, \"Mpan\": 22, \"JetEau\": 48, \"AxePoignee\": 1010, \"AxeTRmil\": 1020, \"CheckTOM\": 1, "
      "\"CheckPilB\": 1, \"CheckPilH\": 0, \"CheckFrise\": 0, \"CheckJetEau\": 1, \"MOD_GJ\": 0, \"MOD_4P\": 0, "
      "\"MOD_1P1V\": 0, \"MOD_2P1V\": 1, \"MOD_GC\": 0, \"MOD_CENTRAL\": 0, \"GCHG\": 0, \"GCHP\": 0, \"GCBP\": 0, "
      "\"GCHGPil\": 0, \"SansPilH\": 0, \"SansPilB\": 0, \"GCgrille\": 85, \"GCplein\": 88, \"PilGCgrille\": 92, "
      "\"PilGCplein\": 94, \"MOD_CINTRE\": 0, \"Rayon\": 1450, \"rGC\": 9, \"Pommeau\": 55, \"Dfrise\": 280, "
      "\"MOD_TIERCE\": 0, \"FXla\": 380, \"FXpil\": 88, \"Check_FXto\": 1, \"PanneauCentral\": 410, "
      "\"TRpanCentral\": 125, \"Barreaudage\": 0, \"Ep_barreaux\": 28, \"Rec_Barreaux\": 9, \"Check_Mb\": 0, "
      "\"Mb\": 4.5, \"Larg_Rivebloc\": 23, \"Check_PetitsBois\": 1, \"Larg_PB\": 24, \"NB_PB_Horiz\": 2, "
      "\"NB_PB_Verti\": 3, \"Check_FriseDR\": 0, \"GCSansPil\": 0, \"Check_IMP\": 1, \"Check_PilIMP\": 1, "
      "\"HaImp\": 480, \"Mimp\": 68, \"TBimp\": 88, \"THimp\": 72, \"PILimp\": 66, \"DesDormNon\": 1, "
      "\"AxHorizRBloc\": 45, \"EP\": 57, \"FD\": 14.5, \"FparmD\": 17, \"FparmO\": 11, \"ProfREC\": 12.25, "
      "\"FV\": 16, \"FparmFV\": 19}, \"messages\": [], \"EtatDessin\": 0, \"Flechew\": null";
  // Keys that other parts of the program add come after these, in the same one-line object.
  EXPECT_EQ(r.out.substr(0, expected.size()), expected);
  // std::min keeps substr in range when the output is shorter than expected. The test then fails
  // on the comparisons instead of throwing.
  const std::string rest = r.out.substr(std::min(expected.size(), r.out.size()));
  // Either the object closes right after Flechew, or further members follow it. In that case
  // `rest` starts with `, "` and ends with the brace and newline; the size check rules out a bare
  // `, "` with nothing after it.
  EXPECT_TRUE(rest == "}\n" || (rest.rfind(", \"", 0) == 0 && rest.size() > 4 && rest.substr(rest.size() - 2) == "}\n"))
      << rest;
}

TEST(Report, HandWrittenSheets) {
  struct Case {
    const char* file;
    // Each pair holds the text exactly as valueOf returns it: strings with their quotes, numbers
    // as printed.
    std::vector<std::pair<const char*, const char*>> values;  // key, JSON text
  } cases[] = {
      {"bare.des",
       {{"Client", "\"DUPONT Jean-Marie\""},
        {"Essence", "\"Chêne\""},
        {"Entreprise", "\"Menuiserie Lefèvre\""},
        {"Tel", "\"02 35 12 34 56\""},
        {"RecBatDorm", "12.5"},
        {"JeuSousPorte", "0.5"},
        {"PilH", "105"},
        {"Frise", "145"},
        {"CheckJetEau", "1"},
        {"Mb", "-0.25"},
        {"FparmFV", "19"}}},
      {"comma.des", {{"Client", "\"DUPONT, Jean et Marie\""}, {"Essence", "\"Chêne, massif\""}}},
      {"twice.des", {{"Client", "\"MARTIN\""}, {"Haut", "2400"}, {"Larg", "1200"}, {"DesDormNon", "0"}}},
      {"repeated.des", {{"Client", "\"MARTIN\""}, {"Haut", "2400"}, {"PilGCplein", "94"}, {"DesDormNon", "1"}}},
      // Cut after line 10: the radius is still the default sheet's.
      {"cut10.des", {{"Client", "\"DUPONT Jean-Marie\""}, {"PilGCplein", "94"}, {"Rayon", "1200"}, {"FparmFV", "19"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Outcome r = report(kFixtures + c.file);
    ASSERT_EQ(r.code, 0) << r.err;
    // Exactly one newline: the whole report is a single line, whatever the sheet was.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    // NomModele is the file name alone, quoted, never the full path passed to runReport.
    EXPECT_EQ(valueOf(r.out, "NomModele"), "\"" + std::string(c.file) + "\"");
    for (const auto& [key, json] : c.values) EXPECT_EQ(valueOf(r.out, key), json) << key;
  }
}

TEST(Report, AnArchedDoorGivesItsRiseAndAStraightOneNull) {
  Outcome arched = report(kFixtures + "arched.des");
  ASSERT_EQ(arched.code, 0);
  EXPECT_EQ(valueOf(arched.out, "MOD_CINTRE"), "1");
  // Only the first character is checked. An arched door gives its rise as a JSON string, while a
  // straight one gives null.
  EXPECT_EQ(valueOf(arched.out, "Flechew").front(), '"');
  Outcome straight = report(kFixtures + "full.des");
  EXPECT_EQ(valueOf(straight.out, "Flechew"), "null");
}

TEST(Report, EveryCurvedRowGivesTheHeightsOfItsSides) {
  Outcome arched = report(kFixtures + "arched.des");
  ASSERT_EQ(arched.code, 0);
  // A piece centred under the arch is as high on both sides; a glazing bar off the axis is not,
  // and shares its row with its mirror image.
  const std::regex cotes("\"hauteur_gauche\": ([0-9.]+), \"hauteur_droite\": ([0-9.]+)(, \"symetriques\": true)?");
  size_t n = 0, paires = 0;
  for (auto it = std::sregex_iterator(arched.out.begin(), arched.out.end(), cotes); it != std::sregex_iterator();
       ++it, ++n) {
    // std::stod reads the digits captured for the left side; every side height must be positive.
    EXPECT_GT(std::stod((*it)[1].str()), 0);
    if ((*it)[3].matched) {
      ++paires;
      // A symmetric pair has a different height on each side, while a centred piece has the same
      // height on both.
      EXPECT_NE((*it)[1].str(), (*it)[2].str());
    } else {
      EXPECT_EQ((*it)[1].str(), (*it)[2].str());
    }
  }
  EXPECT_GT(paires, 0u);
  size_t cintres = 0;
  // Counts every "CINTRE" object by searching again one character past each match.
  for (size_t at = arched.out.find("\"CINTRE\": {"); at != std::string::npos; at = arched.out.find("\"CINTRE\": {", at + 1))
    ++cintres;
  EXPECT_GT(cintres, 0u);
  // Each CINTRE object must carry exactly one pair of side heights, so both counts agree.
  EXPECT_EQ(n, cintres);
}

TEST(Report, TheHandIsTheOneDrawn) {
  // Beside a side part the lock is drawn on the right, whatever the sheet's hand buttons say.
  const struct {
    const char* sheet;
    const char* sens;
  } cases[] = {{"full.des", "\"GP\""}, {"repeated.des", "\"DP\""}, {"long-list.des", "\"GP\""}};
  for (const auto& c : cases) {
    Outcome o = report(kFixtures + c.sheet);
    ASSERT_EQ(o.code, 0) << c.sheet;
    EXPECT_EQ(valueOf(o.out, "sens"), c.sens) << c.sheet;
  }
  Outcome tierce = report(kFixtures + "long-list.des");
  EXPECT_EQ(valueOf(tierce.out, "MOD_TIERCE"), "1");
  EXPECT_EQ(valueOf(tierce.out, "FER_GP"), "0");
}

TEST(Report, TheMessagesOfTheRedrawAfterTheLoad) {
  Shipped shipped;
  // The sheet is written inside the shipped folder, so it is deleted along with that folder.
  fs::path file = shipped.dir / "petite.des";
  fs::copy_file(kFixtures + "full.des", file);
  // A door 1000 mm high is refused by the geometry.
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    bytes = s.str();
  }
  // Only the four characters of 2150 are replaced and ",980" stays after them, so Haut becomes
  // 1000 while Larg keeps 980.
  bytes.replace(bytes.find("2150,980"), 4, "1000");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::ostringstream out, err;
  // The same temporary folder serves as the shipped folder, so arched.des is the default sheet
  // here too.
  ASSERT_EQ(runReport(file.string(), shipped.dir.string(), out, err), 0);
  EXPECT_EQ(valueOf(out.str(), "Haut"), "1000");
  EXPECT_NE(out.str().find("\"messages\": [{\"title\": \"Dimensions non valides\", \"text\": "
                           "\"Veuillez entrer des dimensions correctes !\"}]"),
            std::string::npos)
      << out.str();
  // EtatDessin is 1 here, after the redraw refused the design; full.des gives 0 in the first test.
  EXPECT_EQ(valueOf(out.str(), "EtatDessin"), "1");
}

TEST(Report, TheModelCodeAndPriceOfTheRedrawAfterTheLoad) {
  struct Case {
    std::string file;
    const char* modelCode;
    const char* price;
  } cases[] = {
      {kFixtures + "full.des", "\"2 PANNEAUX B 1 VITRE H_SE_PB_\"", "5935"},
      // The arched top comes first in the code and raises the base price by 70 %.
      {kFixtures + "arched.des", "\"CINTRE_2 PANNEAUX B 1 VITRE H_SE_PB_\"", "9645"},
      {VANTORA_DATA_DIR "/demo01.des", "\"GCHP_GCBP_FR_SE_\"", "9550"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // report() gives each case its own shipped folder. The demonstration sheet comes from the data
    // directory, not the fixtures.
    Outcome r = report(c.file);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(valueOf(r.out, "model_code"), c.modelCode);
    EXPECT_EQ(valueOf(r.out, "price"), c.price);
  }
}

// A copy of full.des whose height 2150 is replaced by `haut`, in the shipped folder.
fs::path withHeight(const Shipped& shipped, const std::string& haut) {
  // The name is always the same, so two calls with one Shipped overwrite the same file.
  fs::path file = shipped.dir / "modifiee.des";
  std::ifstream in(kFixtures + "full.des", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string bytes = s.str();
  // `haut` may be any length, since only the four characters of 2150 are removed; Larg's ",980"
  // follows it.
  bytes.replace(bytes.find("2150,980"), 4, haut);
  // The temporary ofstream is destroyed at the end of this statement. That flushes and closes the
  // file before its path is returned.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  return file;
}

TEST(Report, TheCutListOfTheFabricationSheet) {
  Outcome r = report(VANTORA_DATA_DIR "/demo13.des");
  ASSERT_EQ(r.code, 0) << r.err;
  // The rows of the one-panel-one-glass door, in their order; each goes on with its thickness,
  // mark and volume, and the rows of the transom, the weather bar and the small pieces follow.
  const char* const rows[] = {
      "{\"DESIGNATION\": \"MONTANTS DORMANTS\", \"NB\": 2, \"DEBIT\": 2247, \"LARG\": 70, \"FINI\": 2213, \"AR\": 2143, "
      "\"AR_FP\": 2163, \"EP\": 68, \"REPERE\": \"A\", \"VOLUME\": 21.4}",
      "{\"DESIGNATION\": \"TRAVERSE DORMANTE\", \"NB\": 1, \"DEBIT\": 940, \"LARG\": 70, \"FINI\": 900, \"AR\": 0, "
      "\"AR_FP\": 0, ",
      "{\"DESIGNATION\": \"BATTANTS\", \"NB\": 2, \"DEBIT\": 2172, \"LARG\": 130, \"FINI\": 2132, \"AR\": 0, "
      "\"AR_FP\": 0, ",
      "{\"DESIGNATION\": \"TRAVERSE OUVRANTE HAUTE\", \"NB\": 1, \"DEBIT\": 704, \"LARG\": 130, \"FINI\": 674, "
      "\"AR\": 524, \"AR_FP\": 564, ",
      "{\"DESIGNATION\": \"TRAVERSE OUVRANTE BASSE\", \"NB\": 1, \"DEBIT\": 704, \"LARG\": 220, \"FINI\": 674, "
      "\"AR\": 524, \"AR_FP\": 564, ",
      "{\"DESIGNATION\": \"TRAVERSE OUVRANTE MILIEU\", \"NB\": 1, \"DEBIT\": 704, \"LARG\": 200, \"FINI\": 674, "
      "\"AR\": 524, \"AR_FP\": 564, ",
      "{\"DESIGNATION\": \"PANNEAUX BAS FINIS A PLEIN\", \"NB\": 1, \"DEBIT\": 720, \"LARG\": 564, \"FINI\": 0, "
      "\"AR\": 0, \"AR_FP\": 0, \"EP\": 27, ",
      // A glazing unit gives its thickness and its make-up, as the glazier orders it.
      "{\"DESIGNATION\": \"VITRAGE ISOLANT A PLEIN\", \"NB\": 1, \"DEBIT\": 942, \"LARG\": 564, \"FINI\": 0, "
      "\"AR\": 0, \"AR_FP\": 0, \"EP\": 28.8, \"REPERE\": \"K\", \"VOLUME\": 0, "
      "\"COMPOSITION\": \"44.2 / 16 argon / 4 FE, intercalaire warm edge\"}",
      "{\"DESIGNATION\": \"VITRAGE IMPOSTE\", ",
      "{\"DESIGNATION\": \"JET D'EAU\", ",
  };
  // Rows are searched from the cut_list key onward, each from where the previous one matched, so
  // they must appear in this order. Rows given as a prefix leave the rest of their text unchecked.
  size_t at = r.out.find(", \"cut_list\": [");
  ASSERT_NE(at, std::string::npos) << r.out;
  for (const char* row : rows) {
    at = r.out.find(row, at);
    ASSERT_NE(at, std::string::npos) << row << "\n" << r.out;
  }
  EXPECT_NE(r.out.find(", \"cut_list_total\": {\"bois_m3\": "), std::string::npos);
  // A design the geometry accepts has no "refus" member at all.
  EXPECT_EQ(valueOf(r.out, "refus"), "<absent>");
  // The hardware of the door as drawn, the hinges with their rule, and the leaf's weight.
  EXPECT_NE(r.out.find(", \"quincaillerie\": [{\"designation\": \"SERRURE A CYLINDRE, MAIN DP\", \"nb\": 1, "
                       "\"hauteur_axe_mm\": "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("{\"designation\": \"PAUMELLES\", \"nb\": 3, \"hauteur_vantail_mm\": "), std::string::npos);
  // The leaf's weight is a bare number here, so valueOf returns it ready for std::stod.
  const double poids = std::stod(valueOf(r.out, "poids_vantail_kg"));
  EXPECT_GT(poids, 40);
  EXPECT_LT(poids, 120);
  // poids_kg is an object, and valueOf stops at its first comma. This checks that the object opens
  // with the leaf's weight, equal to the separate poids_vantail_kg.
  EXPECT_EQ(valueOf(r.out, "poids_kg").rfind("{\"vantail\": " + valueOf(r.out, "poids_vantail_kg"), 0), 0u);
  // The model code is the redraw's, weather bar included: the sheet's pass, which rebuilds the
  // code without it, runs after the code was taken.
  EXPECT_EQ(valueOf(r.out, "model_code"), "\"1 PANNEAU 1 VITRE_SE_\"");

  // A design the geometry refuses has no list.
  Shipped shipped;
  std::ostringstream out, err;
  // The copy with a 1000 mm height is written into this Shipped's folder, which also serves as the
  // shipped folder for the run.
  ASSERT_EQ(runReport(withHeight(shipped, "1000").string(), shipped.dir.string(), out, err), 0);
  // A refused design still gives code 0. The cut list and hardware come out empty, the reason goes
  // in refus, and the weight is null.
  EXPECT_NE(out.str().find(", \"cut_list\": [], "), std::string::npos) << out.str();
  EXPECT_EQ(valueOf(out.str(), "refus"), "\"Dimensions non valides : corrigez la porte dans la fenêtre DESSIN.\"");
  EXPECT_NE(out.str().find(", \"quincaillerie\": [], "), std::string::npos);
  EXPECT_EQ(valueOf(out.str(), "poids_vantail_kg"), "null");
}

TEST(CutListCommand, APieceOfNoLengthIsRefusedNamingIt) {
  // A middle rail 100 m below the floor: the lower pilette would be 100 m long the wrong way.
  Shipped shipped;
  fs::path file = shipped.dir / "negative.des";
  std::ifstream in(kFixtures + "full.des", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string texte = bytes.str();
  // "1010,1020" finds AxePoignee and AxeTRmil side by side. All nine characters are replaced, so
  // only AxeTRmil changes, to -100000.
  texte.replace(texte.find("1010,1020"), 9, "1010,-100000");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << texte;

  // table and errTable keep the cut-list run's streams apart from the report's.
  std::ostringstream out, err, table, errTable;
  ASSERT_EQ(runReport(file.string(), shipped.dir.string(), out, err), 0);
  // The report still returns 0 and carries the refusal in its JSON. The cut-list command instead
  // fails outright.
  EXPECT_NE(out.str().find(", \"cut_list\": [], "), std::string::npos);
  EXPECT_NE(valueOf(out.str(), "refus").find("« PILETTE BASSE » aurait une longueur négative (-100125 mm)"),
            std::string::npos)
      << out.str();
  // false asks for the aligned table rather than CSV. A refusal gives code 2, nothing on standard
  // output, and the reason on standard error.
  EXPECT_EQ(runCutList(file.string(), shipped.dir.string(), false, table, errTable), 2);
  EXPECT_EQ(table.str(), "");
  EXPECT_NE(errTable.str().find("La pièce « PILETTE BASSE »"), std::string::npos) << errTable.str();
}

TEST(CutListCommand, TableOrCsvUnderTheSheetsHeaders) {
  Shipped shipped;
  const std::string file = VANTORA_DATA_DIR "/demo12.des";
  std::ostringstream table, csv, err;
  ASSERT_EQ(runCutList(file, shipped.dir.string(), false, table, err), 0);
  ASSERT_EQ(runCutList(file, shipped.dir.string(), true, csv, err), 0);
  // Both runs wrote to the same err stream, so its emptiness covers both.
  EXPECT_EQ(err.str(), "");
  // Each piece with its thickness (panels, glass and beads too), then the glazing, the hardware of
  // the door as drawn and what its parts weigh.
  EXPECT_EQ(table.str(),
            "DESIGNATION                  NB  DEBIT  LARG  FINI    AR  AR_FP    EP  REPERE  VOLUME\n"
            "MONTANTS DORMANTS             2   2297    70  2263  2193   2213    68  A         21.9\n"
            "PILETTE DORMANTE              1   2297    90  2263  2193   2213    68  B         14.1\n"
            "TRAVERSE DORMANTE             1   1410    70  1370                 68  C          6.7\n"
            "BATTANTS                      2   2222   130  2182                 68  D         39.3\n"
            "TRAVERSE OUVRANTE HAUTE       1    754   130   724   574    614    68  E          6.7\n"
            "TRAVERSE OUVRANTE BASSE       1    754   220   724   574    614    68  F         11.3\n"
            "TRAVERSE OUVRANTE MILIEU      1    754   200   724   574    614    68  G         10.3\n"
            "TRAVERSE FIXE BASSE           1    500   230   460   330    370    68  H          7.8\n"
            "TRAVERSE FIXE MILIEU          1    500   200   460   330    370    68  I          6.8\n"
            "PILETTE BASSE                 1    860   100   830   680    720    68  J          5.8\n"
            "PANNEAUX BAS FINIS A PLEIN    2    720   277                       27  K\n"
            "VITRAGE ISOLANT A PLEIN       1    992   614                     28.8  L\n"
            "VITRAGE TIERCE HAUT           1   1110   370                     28.8  M\n"
            "VITRAGE TIERCE BAS            1    720   370                     28.8  N\n"
            "JET D'EAU                     1    826    65   786                 36  O          1.9\n"
            "PARCLOSES VERTICALES          2    992    20   952                 15  P          0.6\n"
            "PARCLOSES HORIZONTALES        2    614    20   574                 15  Q          0.4\n"
            "PARCLOSES VERT. TIERCE HAUT   2   1110    20  1070                 15  R          0.7\n"
            "PARCLOSES VERT. TIERCE BAS    2    720    20   680                 15  S          0.4\n"
            "PARCLOSES HORIZ. TIERCE       4    370    20   330                 15  T          0.4\n"
            "SEUIL                         1    850    39   810                 26  U          0.9\n"
            "TOTAL : BOIS 0.136 m3 - VITRAGE 1.29 m2 (VOLUME 136 dm3)\n"
            "L, M, N : VITRAGE 44.2 / 16 argon / 4 FE, intercalaire warm edge - EP 28.8 MM\n"
            "QUINCAILLERIE :\n"
            "- SERRURE A CYLINDRE, MAIN GP : 1 - AXE A 1000 MM DU BAS, ENTREE 65 MM\n"
            "- CYLINDRE EUROPEEN : 1 - POUR VANTAIL DE 68 MM\n"
            "- BEQUILLES DOUBLES SUR PLAQUES : 1 - AXE A 1000 MM, PLAQUE 60 MM\n"
            "- PAUMELLES : 3 - VANTAIL 2182 MM, 64.4 KG\n"
            "- PROFIL DE SEUIL ALUMINIUM : 1 - LONGUEUR 810 MM\n"
            "POIDS DU VANTAIL : 64.4 KG - TIERCE 29.5 KG - DORMANT 22.7 KG\n");
  // In CSV the designations are quoted and blank columns become empty fields. The total row puts
  // its volume in the last column; the glazing, hardware and weight lines of the table have no CSV
  // form.
  EXPECT_EQ(csv.str(),
            "DESIGNATION,NB,DEBIT,LARG,FINI,AR,AR_FP,EP,REPERE,VOLUME\n"
            "\"MONTANTS DORMANTS\",2,2297,70,2263,2193,2213,68,A,21.9\n"
            "\"PILETTE DORMANTE\",1,2297,90,2263,2193,2213,68,B,14.1\n"
            "\"TRAVERSE DORMANTE\",1,1410,70,1370,,,68,C,6.7\n"
            "\"BATTANTS\",2,2222,130,2182,,,68,D,39.3\n"
            "\"TRAVERSE OUVRANTE HAUTE\",1,754,130,724,574,614,68,E,6.7\n"
            "\"TRAVERSE OUVRANTE BASSE\",1,754,220,724,574,614,68,F,11.3\n"
            "\"TRAVERSE OUVRANTE MILIEU\",1,754,200,724,574,614,68,G,10.3\n"
            "\"TRAVERSE FIXE BASSE\",1,500,230,460,330,370,68,H,7.8\n"
            "\"TRAVERSE FIXE MILIEU\",1,500,200,460,330,370,68,I,6.8\n"
            "\"PILETTE BASSE\",1,860,100,830,680,720,68,J,5.8\n"
            "\"PANNEAUX BAS FINIS A PLEIN\",2,720,277,,,,27,K,\n"
            "\"VITRAGE ISOLANT A PLEIN\",1,992,614,,,,28.8,L,\n"
            "\"VITRAGE TIERCE HAUT\",1,1110,370,,,,28.8,M,\n"
            "\"VITRAGE TIERCE BAS\",1,720,370,,,,28.8,N,\n"
            "\"JET D'EAU\",1,826,65,786,,,36,O,1.9\n"
            "\"PARCLOSES VERTICALES\",2,992,20,952,,,15,P,0.6\n"
            "\"PARCLOSES HORIZONTALES\",2,614,20,574,,,15,Q,0.4\n"
            "\"PARCLOSES VERT. TIERCE HAUT\",2,1110,20,1070,,,15,R,0.7\n"
            "\"PARCLOSES VERT. TIERCE BAS\",2,720,20,680,,,15,S,0.4\n"
            "\"PARCLOSES HORIZ. TIERCE\",4,370,20,330,,,15,T,0.4\n"
            "\"SEUIL\",1,850,39,810,,,26,U,0.9\n"
            "\"TOTAL : BOIS 0.136 m3 - VITRAGE 1.29 m2\",,,,,,,,,136\n");
}

TEST(CutListCommand, NoListForAMissingFileOrARefusedDesign) {
  Shipped shipped;
  struct Case {
    std::string file, err;
  } cases[] = {
      {kFixtures + "absent.des",
       "vantora cutlist : La fiche « absent.des » n'a pas pu être ouverte : fichier introuvable.\n"},
      {withHeight(shipped, "1000").string(),
       "vantora cutlist : Dimensions non valides : corrigez la porte dans la fenêtre DESSIN.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ostringstream out, err;
    // A missing file and a refused design both give code 2 with nothing on standard output. The
    // reason goes to standard error, prefixed with the command's name.
    EXPECT_EQ(runCutList(c.file, shipped.dir.string(), false, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), c.err);
  }
}

TEST(Report, AFileThatCannotBeOpenedSaysSoOnStandardErrorAndGivesTwo) {
  Outcome r = report(kFixtures + "absent.des");
  // A sheet that cannot be opened gives code 2 and an empty standard output, unlike a refused
  // design, which still gives a report.
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "vantora report : La fiche « absent.des » n'a pas pu être ouverte : fichier introuvable.\n");
}

TEST(Report, JsonTexts) {
  EXPECT_EQ(jsonString("a\"b\\c\r\nd\te\x01"), "\"a\\\"b\\\\c\\r\\nd\\te\\u0001\"");
  EXPECT_EQ(jsonString("Chêne"), "\"Chêne\"");
  EXPECT_EQ(jsonString("a\xE9z"), "\"a\\ufffdz\"");  // a Latin-1 byte is not UTF-8
  EXPECT_EQ(jsonNumber(2280), "2280");
  // Numbers print in the shortest form that reads back to the same double. 0.1 stays 0.1, a third
  // needs sixteen digits, and negative zero prints as 0.
  EXPECT_EQ(jsonNumber(0.1), "0.1");
  EXPECT_EQ(jsonNumber(-0.0), "0");
  EXPECT_EQ(jsonNumber(1.0 / 3), "0.3333333333333333");
}

// The report's documents print on one line in the order they were built, whatever the library's
// own dump would do with them.
TEST(Report, JsonDocuments) {
  // NaN has no JSON form and prints as null. Integers of any width and 5.0 print without a decimal
  // point, and object members keep the order they were given.
  const struct {
    Json value;
    const char* text;
  } cases[] = {
      {Json::object(), "{}"},
      {Json::array(), "[]"},
      {{{"z", 1}, {"a", 2}}, R"({"z": 1, "a": 2})"},
      {{{"a", 1}, {"b", Json::array({2.5, true, false, nullptr, Json::object()})}},
       R"({"a": 1, "b": [2.5, true, false, null, {}]})"},
      {5.0, "5"},
      {-0.0, "0"},
      {std::nan(""), "null"},
      {int16_t{-7}, "-7"},
      {size_t{85}, "85"},
      {{{"Ch\xC3\xAAne\x01", "a\xE9\x7F"}}, R"({"Chêne\u0001": "a\ufffd\u007f"})"},
  };
  // The whole text is compared, so spacing after colons and commas and the absence of a trailing
  // newline are fixed as well.
  for (const auto& c : cases) EXPECT_EQ(jsonText(c.value), c.text);
}

TEST(Report, HowTheSheetWasReadIsGivenAndItsWarningsWrittenOnTheSide) {
  struct Case {
    std::string file;
    std::string lecture;  // the whole "lecture" value
    std::string err;
  } cases[] = {
      {kFixtures + "full.des", "{\"valeurs\": 85, \"avertissements\": []}", ""},
      {kFixtures + "cut10.des",
       "{\"valeurs\": 46, \"avertissements\": [\"46 valeurs lues sur 85 (fin du fichier avant la valeur "
       "MOD_CINTRE)\"]}",
       "vantora report : " + kFixtures + "cut10.des : 46 valeurs lues sur 85 (fin du fichier avant la valeur "
       "MOD_CINTRE)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Outcome r = report(c.file);
    EXPECT_EQ(r.code, 0);
    // The lecture value is an object, which valueOf would cut at its first comma. The text is
    // compared from the key onward over the expected length instead.
    const std::string key = "\"lecture\": ";
    size_t at = r.out.find(key);
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(at + key.size(), c.lecture.size()), c.lecture);
    // A warning is also written to standard error, prefixed with the command and the sheet's path;
    // a whole sheet writes nothing there.
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
