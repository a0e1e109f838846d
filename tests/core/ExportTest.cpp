// The command-line export: a sheet opened headless and its elevation printed on the page it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "drawing/RecordingSurface.h"
#include "report/Export.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = VANTORA_SOURCE_DIR "/tests/fixtures/sheets/";

// A page that records what it is sent and fails as a printer can.
struct Page : RecordingSurface {
  Page() : RecordingSurface(11906, 16838) {}
  std::string failure;
  std::string printFailure() const override { return failure; }
  bool ended() const {
    return std::any_of(ops.begin(), ops.end(), [](const DrawOp& op) { return op.kind == DrawOp::EndDoc; });
  }
};

struct Outcome {
  int code;
  std::string err;
};

Outcome exportTo(Page& page, const std::string& file, ExportedPage what = ExportedPage::Elevation) {
  std::ostringstream err;
  int code = exportPage(file, ExportSettings{VANTORA_DATA_DIR, NumberLocale{'.'}, "13/12/2026"}, page, err, what);
  return {code, err.str()};
}

bool shows(const Page& page, const std::string& text) {
  return std::any_of(page.ops.begin(), page.ops.end(), [&](const DrawOp& op) { return op.text == text; });
}

// full.des with one piece of text replaced.
struct ChangedSheet {
  fs::path file;
  ChangedSheet(const std::string& from, const std::string& to) {
    std::string pattern = (fs::temp_directory_path() / "vantora-export-XXXXXX").string();
    file = fs::path(mkdtemp(pattern.data())) / "changee.des";
    std::ifstream in(kFixtures + "full.des", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string bytes = s.str();
    bytes.replace(bytes.find(from), from.size(), to);
    std::ofstream(file, std::ios::binary) << bytes;
  }
  ~ChangedSheet() { fs::remove_all(file.parent_path()); }
};

// full.des with its height replaced: 1000 mm is refused by the geometry.
struct TooSmallDoor : ChangedSheet {
  TooSmallDoor() : ChangedSheet("2150,980", "1000,980") {}
};

TEST(Export, AValidSheetIsPrintedOnThePageGiven) {
  Page page;
  Outcome r = exportTo(page, kFixtures + "full.des");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(page.jobStarted);
  EXPECT_TRUE(page.ended());
}

TEST(Export, TheFabricationSheetIsPrintedOnThePageGiven) {
  Page page;
  Outcome r = exportTo(page, kFixtures + "full.des", ExportedPage::Sheet);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(page.ended());
  EXPECT_TRUE(shows(page, "FICHE DE FABRICATION DE LA PORTE D'ENTREE"));
  EXPECT_TRUE(shows(page, "BATTANTS"));
  EXPECT_FALSE(shows(page, "DESSIN D'UNE PORTE D'ENTREE EN BOIS MASSIF"));

  // A refused design prints no sheet either.
  TooSmallDoor small;
  Page refused;
  r = exportTo(refused, small.file.string(), ExportedPage::Sheet);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("Dimensions non valides"), std::string::npos) << r.err;
  EXPECT_FALSE(refused.ended());
}

TEST(Export, ASheetThatCannotBeOpenedOrARefusedDesignGivesTwoAndTheReason) {
  TooSmallDoor small;
  struct Case {
    std::string file;
    std::string err;
  } cases[] = {
      {kFixtures + "absent.des",
       "vantora export : La fiche « absent.des » n'a pas pu être ouverte : fichier introuvable.\n"},
      // The refusal shown by the redraw after the load and again by the print is written once.
      {small.file.string(),
       "vantora export : Dimensions non valides : Veuillez entrer des dimensions correctes !\n"
       "vantora export : le dessin de « " +
           small.file.string() + " » a été refusé, rien n'a été imprimé.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Page page;
    Outcome r = exportTo(page, c.file);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(page.ended());
  }
}

TEST(Export, WildLengthsAreRefusedByNameOrPrintedWithAWarning) {
  struct Case {
    const char* what;
    std::string from, to;
    int code;
    std::string err;  // a line the error output holds
    bool printed;
  } cases[] = {
      // The window cannot place a transom of a million metres: nothing is printed, and the
      // refusal names the transom, not the door's dimensions.
      {"transom of 1e9", "1,1,480,68", "1,1,1e9,68", 2,
       "vantora export : Longueur non valide : La valeur « HAUTEUR IMPOSTE » (HaImp) est trop grande pour être "
       "dessinée : veuillez la corriger.\n",
       false},
      // A width the window refuses as it is typed is refused from a sheet too, with its message.
      {"stile of 1e20", "68,72,125", "68,72,1e20", 2, "BATTANTS : Valeur maxi: 200 (la fiche donne 1E+20).\n", false},
      {"top rail of 1e10", "125,135,210", "125,1e10,210", 2, "TR OUVRANTE HAUTE : Valeur maxi: 200", false},
      // A length no field limits is drawn as far as the page goes, with the warning.
      {"handle axis of 1e10", "48,1010,1020", "48,1e10,1020", 0,
       "vantora export : attention : le dessin dépasse la page ; la page est écrite telle quelle.\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChangedSheet sheet(c.from, c.to);
    Page page;
    Outcome r = exportTo(page, sheet.file.string());
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(page.ended(), c.printed);
    EXPECT_EQ(r.err.find("dimensions correctes"), std::string::npos) << r.err;
    // Whatever was printed stayed within reach of any device.
    for (const DrawOp& op : page.ops) {
      EXPECT_LE(std::fabs(op.a.x), DrawingSurface::kFarTw);
      EXPECT_LE(std::fabs(op.b.y), DrawingSurface::kFarTw);
    }
  }
}

TEST(Export, APrinterFailureGivesTwoAndItsReasonOnce) {
  Page page;
  page.failure = "Impossible d'écrire le fichier « x.pdf » : c'est un dossier.";
  Outcome r = exportTo(page, kFixtures + "full.des");
  EXPECT_EQ(r.code, 2);
  // The print command may show the reason in a message box of its own; it is written once.
  size_t at = r.err.find(page.failure);
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(page.failure, at + 1), std::string::npos) << r.err;
}

}  // namespace
