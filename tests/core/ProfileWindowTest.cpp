// The profile parameters window: creation on first touch, its buttons and list, its file, its sketches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "drawing/RecordingSurface.h"
#include "desktop/Vantora.h"
#include "commands/CustomerSheet.h"
#include "commands/Redessin.h"
#include "program/Program.h"
#include "program/Transfer.h"
#include "platform/ScriptedPlatform.h"
#include "model/Vitrage.h"
#include "profile_window/ProfileWindow.h"
#include "util/Numbers.h"

namespace fs = std::filesystem;

namespace {

// Binary, so the CRLF endings are compared as written; a missing file reads as "".
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A laid-out program on a French system, with a profile model and the main window's two widths,
// writing into a folder of its own. The profile window is not touched yet.
struct Bench {
  ScriptedPlatform fp{VANTORA_DATA_DIR};
  std::unique_ptr<Vantora> program;
  fs::path dir;

  Bench() {
    // Pid plus a counter give each bench its own folder, within and across test processes.
    static int made = 0;
    dir = fs::temp_directory_path() / ("vantora-profile-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    // Clears anything left in that folder by an earlier run with the same pid.
    fs::remove_all(dir);
    fp.dirs.userData = (dir / "donnees").string();
    // Decimal comma: 12.5 shows as "12,5" and a typed "12.5" is refused.
    fp.numberLocale = {','};
    // Created after userData and the locale are set on the platform it is built from.
    program = std::make_unique<Vantora>(fp);
    DispositionEcran(*program);
    DoorModel& m = program->m;
    m.MD = 70;
    m.Bat = 62;
    m.EP = 58;
    m.FD = 15;
    m.FparmD = 18;
    m.FparmO = 12.5;
    m.ProfREC = 13;
    m.FV = 17;
    m.FparmFV = 13;
    m.AxHorizRBloc = 50;
    // The main window's own boxes, set without running their reactions.
    program->DESSIN.at("MDw").text = "75";
    program->DESSIN.at("Batw").text = "62";
  }
  // The program goes first, so it is gone before its folder is removed.
  ~Bench() {
    program.reset();
    fs::remove_all(dir);
  }

  // Creates the window on first call and hands back the same form afterwards.
  Form& config() { return profileWindow(*program).CONFIG; }
  // The file Confirm writes, inside the user's data folder.
  fs::path profileFile() const { return fs::path(fp.dirs.userData) / "ParamQMB02.des"; }
};

TEST(Profile, CreatedHiddenOnFirstTouchWithTheModelValuesAndTheMainWindowWidths) {
  Bench b;
  ScriptedPlatform& fp = b.fp;
  Vantora& p = *b.program;
  EXPECT_EQ(p.config, nullptr);
  Form& f = b.config();
  EXPECT_FALSE(fp.shown[&f]);
  // The widths come from the main window's boxes (which the redraw reads), the rest from the model.
  const std::pair<const char*, const char*> boxes[] = {
      {"MDw", "75"},       {"EPw", "58"},      {"FDw", "15"}, {"FparmDw", "18"},  {"Batw", "62"},
      {"FparmOw", "12,5"}, {"ProfRECw", "13"}, {"FVw", "17"}, {"FparmFVw", "13"}, {"AxHorizRBlocw2", "50"}};
  for (auto [box, text] : boxes) EXPECT_EQ(f.text(box), text) << box;
  EXPECT_EQ(f.at("Lb_Titre").caption, "PARAMETRES DE FABRICATION, FEUILLE 1 .   NOM DU MODELE : Mon modèle.cfg");
  EXPECT_EQ(f.at("ListAxeSerH").items, (std::vector<std::string>{"50", "40", "0"}));

  // Laid out by the main window's ratios; text boxes keep their height and get an 8-point font.
  const DoorModel& m = p.m;
  const Control& ep = f.at("EPw");
  // Left, top and width scale with the window ratios, but a text box's height stays 285.
  EXPECT_EQ(ep.place, (Rect{9180 * m.RatioLargeur, 2640 * m.RatioEcran, 555 * m.RatioLargeur, 285}));
  EXPECT_EQ(ep.font.size, 8);
  const Control& list = f.at("ListAxeSerH");
  EXPECT_EQ(list.place, (Rect{9840 * m.RatioLargeur, 7200 * m.RatioEcran, 615 * m.RatioLargeur, 240 * m.RatioEcran}));
  const Control& ok = f.at("Cmd_Confirmer");
  EXPECT_EQ(ok.place, (Rect{2700 * m.RatioLargeur, 9360 * m.RatioEcran, 1995 * m.RatioLargeur, 405 * m.RatioEcran}));
  EXPECT_EQ(ok.font, (FontSpec{"Rockwell", 12, true, false}));
  EXPECT_EQ(fp.canvasOf(f).canvasHeightTw(), m.HautFenetre);
  EXPECT_FALSE(fp.canvasOf(f).ops.empty());

  // "CONCEPTION" shows the same window again: nothing is reloaded, what was typed stays.
  f.setText("EPw", "20");
  // Clicking twice shows the same form, with nothing reloaded.
  p.DESSIN.click("Cmd_Config");
  p.DESSIN.click("Cmd_Config");
  EXPECT_EQ(&b.config(), &f);
  EXPECT_TRUE(fp.shown[&f]);
  EXPECT_EQ(f.text("EPw"), "20");
  EXPECT_EQ(f.at("ListAxeSerH").items.size(), 3u);
}

TEST(Profile, StartUpCreatesItHiddenAndWhatWasConfirmedIsWhatTheNextRedrawReads) {
  Bench b;
  ScriptedPlatform& fp = b.fp;
  Vantora& p = *b.program;
  p.start();  // the default sheet reaches the profile boxes, which creates the window
  ASSERT_NE(p.config, nullptr);
  Form& f = p.config->CONFIG;
  EXPECT_FALSE(fp.shown[&f]);
  EXPECT_EQ(f.text("FparmFVw"), formatNumber(p.m.FparmFV, ','));
  EXPECT_EQ(f.text("MDw"), p.DESSIN.text("MDw"));

  f.setText("MDw", "66");
  f.setText("FVw", "21,5");
  f.setText("EPw", "60");
  f.setText("AxHorizRBlocw2", "55");
  // Confirm stores the boxes; INI_Variable then reads them, so "21,5" arrives as 21.5.
  f.click("Cmd_Confirmer");
  ASSERT_TRUE(INI_Variable(p));
  EXPECT_EQ(p.m.AxHorizRBloc, 55);
  EXPECT_EQ(p.m.MD, 66);
  EXPECT_EQ(p.m.FV, 21.5);
  EXPECT_EQ(p.m.EP, 60);
}

TEST(Profile, ConfirmKeepsWhatWasTypedPassesTheWidthsAndWritesTheFile) {
  Bench b;
  ScriptedPlatform& fp = b.fp;
  Vantora& p = *b.program;
  Form& f = b.config();
  fs::create_directories(fp.dirs.userData);
  // Longer than the new text, so a leftover tail would show if the file were not rewritten whole.
  std::ofstream(b.profileFile()) << "an older file, longer than the new one, that must be replaced whole\n";
  f.setText("EPw", "20,5");
  f.setText("MDw", "90");
  f.setText("Batw", "66");
  f.setText("FVw", "18,25");
  f.setText("AxHorizRBlocw2", "0,75");
  f.click("Cmd_Confirmer");

  EXPECT_TRUE(fp.messages.empty());
  // Three CRLF lines written with '.' whatever the locale: EP, FD, FparmD; FparmO, ProfREC, FV,
  // FparmFV, AxHorizRBloc; then the six piece thicknesses, here their defaults. MD and Bat go to
  // the main window, not the file.
  EXPECT_EQ(readFile(b.profileFile()), "20.5,15,18\r\n12.5,13,18.25,13,0.75\r\n45,20,15,15,30,27\r\n");
  EXPECT_EQ(p.m.EP, 20.5);
  EXPECT_EQ(p.m.FV, 18.25);
  EXPECT_EQ(p.m.AxHorizRBloc, 0.75);
  EXPECT_EQ(p.DESSIN.text("MDw"), "90");
  EXPECT_EQ(p.DESSIN.text("Batw"), "66");
  EXPECT_EQ(p.m.MD, 90);
  // The window stays open with what was confirmed.
  ASSERT_NE(p.config, nullptr);
  EXPECT_EQ(f.text("EPw"), "20,5");
  EXPECT_EQ(f.text("AxHorizRBlocw2"), "0,75");

  // A second confirmation replaces the file.
  f.setText("EPw", "60");
  f.click("Cmd_Confirmer");
  EXPECT_EQ(readFile(b.profileFile()), "60,15,18\r\n12.5,13,18.25,13,0.75\r\n45,20,15,15,30,27\r\n");
}

TEST(Profile, ABoxThatIsNotANumberIsRefusedByNameAndNothingIsTaken) {
  struct Case {
    const char* button;
    const char* box;
    const char* text;
    const char* named;  // what the message must show
  } cases[] = {
      {"Cmd_Confirmer", "EPw", "abc", "MONTANT DORMANT, « Epaisseur : [B] » : « abc »"},
      {"Cmd_Confirmer", "AxHorizRBlocw2", "", "BATTANT, « Axe serrure horizontal : [F] » : la case est vide"},
      {"Cmd_Confirmer", "MDw", "12.5",
       "« Largeur : [A] » : « 12.5 » n'est pas un nombre.\nLes décimales s'écrivent avec « , »"},
      {"Cmd_Sortir", "FparmFVw", "1e999", "BATTANT, « Hauteur feuillure : [E] » : « 1e999 »"},
  };
  // Each case gets its own bench, so one refusal cannot leave a file or a message for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.box);
    Bench b;
    ScriptedPlatform& fp = b.fp;
    Vantora& p = *b.program;
    Form& f = b.config();
    // All or nothing: a valid box typed beside the bad one is not taken either.
    f.setText("FparmOw", "11");  // a valid value typed beside the bad one is not taken either
    f.setText(c.box, c.text);
    f.click(c.button);
    ASSERT_EQ(fp.messages.size(), 1u);
    EXPECT_NE(fp.messages[0].text.find(c.named), std::string::npos) << fp.messages[0].text;
    EXPECT_EQ(fp.messages[0].style, MessageStyle::Exclamation);
    EXPECT_EQ(p.m.FparmO, 12.5);
    EXPECT_EQ(p.m.MD, 70);
    EXPECT_EQ(p.DESSIN.text("MDw"), "75");
    // No file, the window still open, and the bad text left in its box for correction.
    EXPECT_FALSE(fs::exists(b.profileFile()));
    ASSERT_NE(p.config, nullptr);
    EXPECT_EQ(f.text(c.box), c.text);
  }
}

TEST(Profile, AFailedWriteSaysWhyAndTheConfirmedValuesStay) {
  struct Case {
    // Two ways to fail: a plain file blocks the folder's creation, or the folder is unknown
    // (empty).
    bool fileInTheWay;  // a plain file stands where the user's folder's parent should be
    const char* reason;
  } cases[] = {{true, "n'est pas un dossier"}, {false, "dossier des données de l'utilisateur est inconnu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Bench b;
    ScriptedPlatform& fp = b.fp;
    Vantora& p = *b.program;
    fs::create_directories(b.dir);
    std::ofstream(b.dir / "fichier") << "x";
    fp.dirs.userData = c.fileInTheWay ? (b.dir / "fichier" / "donnees").string() : "";
    Form& f = b.config();
    f.setText("EPw", "20");
    f.click("Cmd_Confirmer");
    ASSERT_EQ(fp.messages.size(), 1u);
    EXPECT_NE(fp.messages[0].text.find("ParamQMB02.des"), std::string::npos);
    EXPECT_NE(fp.messages[0].text.find(c.reason), std::string::npos) << fp.messages[0].text;
    // The values are taken before the write, so they stay even though writing failed.
    EXPECT_EQ(p.m.EP, 20);
    // An empty data folder does not fall back to writing in the current folder.
    EXPECT_FALSE(fs::exists("ParamQMB02.des"));
  }
}

TEST(Profile, ExitTakesTheValuesClosesAndTheNextTouchCreatesItAgain) {
  Bench b;
  ScriptedPlatform& fp = b.fp;
  Vantora& p = *b.program;
  Form* first = &b.config();
  first->setText("EPw", "20");
  first->setText("MDw", "90");
  first->click("Cmd_Sortir");
  // Exit destroys the window and its canvas and brings the main window back.
  EXPECT_EQ(p.config, nullptr);
  EXPECT_EQ(fp.canvases.count(first), 0u);
  EXPECT_TRUE(fp.shown[&p.DESSIN]);
  EXPECT_EQ(p.m.EP, 20);
  EXPECT_EQ(p.m.MD, 90);
  // Not passed to the main window, not redrawn, no file.
  EXPECT_EQ(p.DESSIN.text("MDw"), "75");
  EXPECT_FALSE(fs::exists(b.profileFile()));

  // A model change made while closed shows in the recreated window, which also reloads EP's 20 and
  // an unselected list.
  p.m.FparmD = 21;
  Form& again = b.config();
  EXPECT_FALSE(fp.shown[&again]);
  EXPECT_EQ(again.text("EPw"), "20");
  EXPECT_EQ(again.text("FparmDw"), "21");
  EXPECT_EQ(again.at("ListAxeSerH").items.size(), 3u);
  EXPECT_EQ(again.at("ListAxeSerH").listIndex, -1);
  EXPECT_FALSE(fp.canvasOf(again).ops.empty());
}

TEST(Profile, TheListPutsItsValueIntoTheLockAxisBoxAndNewDoesNothing) {
  Bench b;
  ScriptedPlatform& fp = b.fp;
  Vantora& p = *b.program;
  Form& f = b.config();
  for (int i : {2, 0, 1}) {
    f.setListIndex("ListAxeSerH", i);
    // Items are "50", "40", "0": each choice copies its text into the lock axis box.
    EXPECT_EQ(f.text("AxHorizRBlocw2"), f.at("ListAxeSerH").items[i]);
  }
  // Clicking the item already chosen puts it back over what was typed since.
  f.setText("AxHorizRBlocw2", "45");
  // Clicking re-applies the current index 1, "40", over the typed "45".
  f.click("ListAxeSerH");
  EXPECT_EQ(f.text("AxHorizRBlocw2"), "40");

  std::string before = fp.canvasOf(f).dump();
  // The New button leaves drawing, messages, file and model untouched.
  f.click("Cmd_OuvreConfig");
  EXPECT_EQ(fp.canvasOf(f).dump(), before);
  EXPECT_TRUE(fp.messages.empty());
  EXPECT_FALSE(fs::exists(b.profileFile()));
  EXPECT_EQ(p.m.AxHorizRBloc, 50);

  f.setListIndex("ListAxeSerH", 2);
  f.click("Cmd_Sortir");
  // Index 2 copies "0", and Exit takes it into the model.
  EXPECT_EQ(p.m.AxHorizRBloc, 0);
}

// The sketches of a window of the given height ratio (screen height in pixels at 15 twips each).
std::string diagrams(int taskbarTopPx, double model, std::vector<DrawOp>* ops = nullptr) {
  // Builds an unstarted program on a screen whose taskbar top is taskbarTopPx: 720 gives a height
  // ratio of exactly 1, 864 gives 1.2; all seven profile values are set to one number.
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  fp.metrics.top = taskbarTopPx;
  Vantora p(fp);
  DispositionEcran(p);
  p.m.EP = p.m.FD = p.m.FparmD = p.m.FparmO = p.m.ProfREC = p.m.FV = p.m.FparmFV = model;
  RecordingSurface& canvas = fp.canvasOf(profileWindow(p).CONFIG);
  if (ops) *ops = canvas.ops;
  return canvas.dump();
}

TEST(ProfileDiagrams, MatchTheGoldenDrawingWhateverTheValues) {
  const fs::path golden = fs::path(VANTORA_SOURCE_DIR) / "tests/golden/profile_diagrams.txt";
  std::string drawn = diagrams(720, 58);  // RatioEcran exactly 1
  // The same drawing for 58 and for 7 shows the sketches ignore the values.
  EXPECT_EQ(diagrams(720, 7), drawn);
  if (drawn != readFile(golden)) {
    // On mismatch the new drawing is written beside the golden file so it can be inspected and
    // accepted.
    fs::path out = golden.string() + ".out";
    std::ofstream(out, std::ios::binary) << drawn;
    FAIL() << "drawing differs from " << golden << "; after looking at it, accept with: mv " << out << " " << golden;
  }
}

TEST(ProfileDiagrams, EveryCoordinateScalesWithTheWindowHeightAndLettersGrow) {
  std::vector<DrawOp> unit, tall;
  diagrams(720, 58, &unit);
  diagrams(864, 58, &tall);  // RatioEcran 1.2
  ASSERT_EQ(unit.size(), tall.size());
  // The first op starts at (960, 2800) at ratio 1; times 1.2 that is (1152, 3360).
  EXPECT_NEAR(tall[0].a.x, 1152, 1e-9);
  EXPECT_NEAR(tall[0].a.y, 3360, 1e-9);
  for (size_t i = 0; i < unit.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tall[i].kind, unit[i].kind);
    EXPECT_NEAR(tall[i].a.x, unit[i].a.x * 1.2, 1e-6);
    EXPECT_NEAR(tall[i].a.y, unit[i].a.y * 1.2, 1e-6);
    EXPECT_NEAR(tall[i].b.x, unit[i].b.x * 1.2, 1e-6);
    EXPECT_NEAR(tall[i].b.y, unit[i].b.y * 1.2, 1e-6);
    // Pens keep their width and style; only coordinates and text sizes change.
    EXPECT_EQ(tall[i].pen.width, unit[i].pen.width);
    EXPECT_EQ(tall[i].pen.style, unit[i].pen.style);
    if (unit[i].kind == DrawOp::Text) {
      EXPECT_EQ(unit[i].font.size, 12);
      EXPECT_EQ(tall[i].font.size, 16);
    }
  }
}

}  // namespace

TEST(Profile, ConfirmedProfilesComeBackInADesignStartedAfreshAndAnOpenedSheetKeepsItsOwn) {
  Bench b;
  b.config().setText("EPw", "61,5");
  b.config().setText("FVw", "19");
  b.config().setText("AxHorizRBlocw2", "55");
  // The confirmation writes the file, and the status line says new designs will pick it up.
  b.config().click("Cmd_Confirmer");
  ASSERT_TRUE(fs::exists(b.profileFile()));
  EXPECT_NE(b.program->DESSIN.text("Statut").find("repris par chaque conception nouvelle"), std::string::npos);

  // The next start of the program, in the same user folder.
  Vantora again(b.fp);
  again.start();
  EXPECT_EQ(again.m.EP, 61.5);
  EXPECT_EQ(again.m.FV, 19);
  EXPECT_EQ(again.m.AxHorizRBloc, 55);
  // 12.5 comes from the file, which holds the value confirmed earlier.
  EXPECT_EQ(again.m.FparmO, 12.5);
  ASSERT_NE(again.config, nullptr);
  EXPECT_EQ(again.config->CONFIG.text("EPw"), "61,5");
  EXPECT_EQ(again.DESSIN.text("Statut"), "Profils confirmés repris de « " + b.profileFile().string() + " ».");

  // A customer sheet brings its own profiles.
  ASSERT_TRUE(OuvrirFichier(again, std::string(VANTORA_DATA_DIR) + "/demo01.des"));
  EXPECT_NE(again.m.EP, 61.5);
  EXPECT_NE(again.m.FV, 19);
}

TEST(Profile, AProfileFileThatIsNotOneIsLeftAloneAndTheStartSaysSo) {
  // Each is refused: prose, a short first line, six values on the second, an overflowing number,
  // an extra line.
  const char* files[] = {"de la prose\r\n", "60,15\r\n12.5,13,18,13,0.75\r\n", "60,15,18\r\n12.5,13,18,13,0.75,9\r\n",
                         "1e999,15,18\r\n12.5,13,18,13,0.75\r\n", "60,15,18\r\n12.5,13,18,13,0.75\r\nencore\r\n"};
  for (const char* bytes : files) {
    SCOPED_TRACE(bytes);
    Bench b;
    fs::create_directories(b.fp.dirs.userData);
    std::ofstream(b.profileFile(), std::ios::binary) << bytes;
    Vantora p(b.fp);
    p.start();
    EXPECT_NE(p.m.EP, 60);
    // The status must start with the refusal naming the file; rfind at 0 tests the prefix.
    EXPECT_EQ(p.DESSIN.text("Statut").rfind("Profils confirmés non repris : le fichier « " + b.profileFile().string(), 0), 0u)
        << p.DESSIN.text("Statut");
    // A refused file is left byte for byte as it was.
    EXPECT_EQ(readFile(b.profileFile()), bytes);
  }
}

TEST(Profile, TheOtherPiecesThicknessesAndTheGlassAreConfirmedKeptAndReadBack) {
  Bench b;
  Form& f = b.config();
  // The window shows the defaults of a workshop that never confirmed its own.
  EXPECT_EQ(f.text("EpGCw"), "45");
  EXPECT_EQ(f.text("EpPanneauw"), "27");
  EXPECT_EQ(f.text("CompositionVitragew"), "44.2 / 16 argon / 4 FE");
  EXPECT_EQ(f.text("Intercalairew"), "warm edge");

  f.setText("EpGCw", "42");
  f.setText("EpMoulurew", "18,5");
  f.setText("EpParclosew", "12");
  f.setText("EpPetitsBoisw", "10");
  f.setText("EpBarreauxw", "35");
  f.setText("EpPanneauw", "24");
  // The trailing space is trimmed before the make-up is stored.
  f.setText("CompositionVitragew", "4 / 20 argon / 44.2 ");
  f.setText("Intercalairew", "inox");
  f.click("Cmd_Confirmer");
  EXPECT_TRUE(b.fp.messages.empty());
  // The thicknesses go to the file's third line in the order EpGC, EpMoulure, EpParclose,
  // EpPetitsBois, EpBarreaux, EpPanneau; the glass goes to the platform settings.
  EXPECT_EQ(readFile(b.profileFile()), "58,15,18\r\n12.5,13,17,13,50\r\n42,18.5,12,10,35,24\r\n");
  EXPECT_EQ(b.program->m.EpMoulure, 18.5);
  EXPECT_EQ(b.fp.settings[kCleCompositionVitrage], "4 / 20 argon / 44.2");
  EXPECT_EQ(b.fp.settings[kCleIntercalaire], "inox");

  // The next start reads them back.
  {
    Vantora again(b.fp);
    again.start();
    EXPECT_EQ(again.m.EpGC, 42);
    EXPECT_EQ(again.m.EpPanneau, 24);
    ASSERT_NE(again.config, nullptr);
    EXPECT_EQ(again.config->CONFIG.text("EpMoulurew"), "18,5");
    EXPECT_EQ(again.config->CONFIG.text("CompositionVitragew"), "4 / 20 argon / 44.2");
  }

  // A file written before these thicknesses existed still gives its profiles; the others keep
  // the defaults.
  std::ofstream(b.profileFile(), std::ios::binary | std::ios::trunc) << "61,15,18\r\n12.5,13,18,13,0.75\r\n";
  Vantora older(b.fp);
  older.start();
  EXPECT_EQ(older.m.EP, 61);
  EXPECT_EQ(older.m.EpGC, 45);
  EXPECT_EQ(older.m.EpPanneau, 27);
}

TEST(Profile, AGlassMakeUpThatDoesNotReadIsRefusedAndNothingIsConfirmed) {
  Bench b;
  Form& f = b.config();
  f.setText("EpGCw", "42");
  f.setText("CompositionVitragew", "double vitrage");
  // One unreadable make-up blocks the whole confirmation, including the valid EpGC typed with it.
  f.click("Cmd_Confirmer");
  ASSERT_EQ(b.fp.messages.size(), 1u);
  EXPECT_NE(b.fp.messages[0].text.find("« double vitrage » ne se lit pas"), std::string::npos) << b.fp.messages[0].text;
  EXPECT_FALSE(fs::exists(b.profileFile()));
  EXPECT_EQ(b.fp.settings.count(kCleCompositionVitrage), 0u);
}
