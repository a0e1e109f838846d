// Transfers between the controls and the door model: order, conversions, the profile window's
// boxes, and the refusal of a field that holds no number.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/Vantora.h"
#include "commands/Redessin.h"
#include "program/Program.h"
#include "program/Transfer.h"
#include "platform/ScriptedPlatform.h"
#include "profile_window/ProfileWindow.h"
#include "commands/CustomerSheet.h"
#include "sheets/SheetFormat.h"

namespace fs = std::filesystem;

namespace {

// The sheet fixtures used by every test in this file.
const std::string kFixtures = VANTORA_SOURCE_DIR "/tests/fixtures/sheets/";

// Builds the reference design by parsing full.des and applying it onto a default-constructed
// model.
DoorModel fullDesign() {
  std::ifstream in(kFixtures + "full.des", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  DoorModel m;
  applySheet(parseSheet(s.str()), m);
  return m;
}

// Renders every sheet field as name=value, so two models compare field by field and a failure
// names the field. Strings are quoted and int16 values are suffixed with 'i', so an integer 2 and
// a double 2 never compare equal.
std::vector<std::string> stored(const DoorModel& m) {
  std::vector<std::string> out;
  for (const SheetField& f : sheetFields()) {
    SheetValue v = fieldValue(m, f);
    std::ostringstream s;
    // Seventeen digits make any difference between two doubles visible in the text.
    s.precision(17);
    if (auto* t = std::get_if<std::string>(&v))
      s << '"' << *t << '"';
    else if (auto* d = std::get_if<double>(&v))
      s << *d;
    else
      s << std::get<int16_t>(v) << 'i';
    out.push_back(std::string(f.name) + "=" + s.str());
  }
  return out;
}

// A started program whose default sheet is full.des, in the given number locale.
struct Bench {
  // A temporary program-data folder holding full.des under the default sheet name, so start()
  // loads that design.
  std::string shipped;
  ScriptedPlatform fp;
  std::unique_ptr<Vantora> p;
  explicit Bench(char decimal = '.') {
    std::string pattern = (fs::temp_directory_path() / "vantora-transfer-XXXXXX").string();
    shipped = mkdtemp(pattern.data());
    fs::copy_file(kFixtures + "full.des", fs::path(shipped) / kDefaultSheetName);
    fp.dirs.programData = shipped;
    fp.numberLocale = NumberLocale{decimal};
    p = std::make_unique<Vantora>(fp);
    p->start();
    // Anything start() reported is dropped, so each test sees only its own messages.
    fp.messages.clear();
  }
  ~Bench() {
    // The program is destroyed before its data folder is removed.
    p.reset();
    fs::remove_all(shipped);
  }
  Form& dessin() { return p->DESSIN; }
  Form& config() { return profileWindow(*p).CONFIG; }
  // Empties the canvas's record: whatever is drawn after this shows in it.
  void wipe() { fp.canvasOf(p->DESSIN).ops.clear(); }
  bool drawn() { return !fp.canvasOf(p->DESSIN).ops.empty(); }
};

TEST(Transfer, EveryStoredFieldGoesToItsControlAndBackInBothLocales) {
  for (char decimal : {',', '.'}) {
    SCOPED_TRACE(std::string("decimal ") + decimal);
    ScriptedPlatform fp;
    fp.numberLocale = NumberLocale{decimal};
    Vantora p(fp);
    const DoorModel design = fullDesign();
    p.m = design;
    p.m.Chargement = 1;
    INI_TextBox(p);
    p.m.Chargement = 0;
    // RecBatDorm holds 12.5 in full.des; the control must show it with the locale's separator.
    const std::string half = decimal == ',' ? "12,5" : "12.5";
    EXPECT_EQ(p.DESSIN.text("RecBatDormw"), half);
    EXPECT_EQ(p.DESSIN.text("Hautw"), "2150");
    EXPECT_EQ(p.DESSIN.text("NB_TRbasw"), "2");
    EXPECT_EQ(p.DESSIN.text("Essencew"), "Chêne");
    EXPECT_EQ(p.DESSIN.check("CheckPilBw"), 1);
    EXPECT_TRUE(p.DESSIN.selected("FER_GPw"));
    EXPECT_FALSE(p.DESSIN.selected("FER_DPw"));
    EXPECT_TRUE(p.DESSIN.selected("DesDormNonw"));
    Form& config = profileWindow(p).CONFIG;
    EXPECT_EQ(config.text("FDw"), decimal == ',' ? "14,5" : "14.5");
    EXPECT_EQ(config.text("ProfRECw"), decimal == ',' ? "12,25" : "12.25");
    EXPECT_EQ(config.text("FVw"), "16");
    // FV appears in both the main window and the profile window, and both receive it.
    EXPECT_EQ(p.DESSIN.text("FVw"), "16");

    // Back into a model that holds nothing but the family flags, which no control mirrors.
    DoorModel empty;
    // These family flags are copied over because no control carries them. Every other field must
    // come back from the controls alone for the comparison below to match.
    for (auto flag : {&DoorModel::MOD_GJ, &DoorModel::MOD_4P, &DoorModel::MOD_1P1V, &DoorModel::MOD_2P1V,
                      &DoorModel::MOD_GC, &DoorModel::MOD_CENTRAL, &DoorModel::GCHG, &DoorModel::GCHP, &DoorModel::GCBP,
                      &DoorModel::GCHGPil, &DoorModel::SansPilH, &DoorModel::SansPilB, &DoorModel::GCSansPil})
      empty.*flag = design.*flag;
    p.m = empty;
    ASSERT_TRUE(INI_Variable(p));
    // The round trip must restore every stored field exactly and raise no message.
    EXPECT_EQ(stored(p.m), stored(design));
    EXPECT_TRUE(fp.messages.empty());
  }
}

TEST(Transfer, NumbersAreReadInTheUsersLocale) {
  struct Case {
    char decimal;
    const char* control;
    const char* text;
    // Integer fields round halves to even: 2,5 gives 2, 3,5 gives 4 and -2.5 gives -2. 99999 is
    // refused because it exceeds int16. A separator that does not match the locale is refused,
    // surrounding spaces are ignored, and an exponent is accepted.
    double value;  // NaN: refused
  } cases[] = {
      {',', "RecBatDormw", "12,5", 12.5}, {',', "RecBatDormw", " 7 ", 7},     {',', "RecBatDormw", "12.5", NAN},
      {'.', "RecBatDormw", "12,5", NAN},  {'.', "RecBatDormw", "12.5", 12.5}, {',', "NB_TRbasw", "2,5", 2},
      {',', "NB_TRbasw", "3,5", 4},       {'.', "NB_TRbasw", "-2.5", -2},     {',', "NB_TRbasw", "99999", NAN},
      {',', "NB_PB_Horizw", "2,5", 2.5},  {',', "Rayonw", "-1,25", -1.25},    {',', "Rayonw", "1e3", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " \"" + c.text + "\" decimal " + c.decimal);
    Bench b(c.decimal);
    Program& p = *b.p;
    b.dessin().setText(c.control, c.text);
    bool ok = INI_Variable(p);
    EXPECT_EQ(ok, !std::isnan(c.value));
    if (!ok) continue;
    // NB_PB_Horiz keeps 2.5, so it is read as a double, unlike NB_TRbas.
    double got = std::string(c.control) == "NB_TRbasw"      ? p.m.NB_TRbas
                 : std::string(c.control) == "NB_PB_Horizw" ? p.m.NB_PB_Horiz
                 : std::string(c.control) == "Rayonw"       ? p.m.Rayon
                                                            : p.m.RecBatDorm;
    EXPECT_EQ(got, c.value);
  }
}

TEST(Transfer, AFieldWithoutANumberRefusesTheRedrawAndNamesTheField) {
  struct Case {
    const char* control;
    const char* text;
    const char* message;
  } cases[] = {
      {"TOBw", "abc",
       "Le champ « TR OUVRANTE BASSE » contient « abc », qui n'est pas un nombre. Rien n'est dessiné, imprimé ni "
       "enregistré tant qu'il n'est pas corrigé."},
      {"TOHw", "",
       "Le champ « TR OUVRANTE HAUTE » est vide : il doit contenir un nombre. Rien n'est dessiné, imprimé ni "
       "enregistré tant qu'il n'est pas corrigé."},
      {"AxHorizRBlocw", "5O",
       "Le champ « AXE RIVE BLOC <--> » contient « 5O », qui n'est pas un nombre. Rien n'est dessiné, imprimé ni "
       "enregistré tant qu'il n'est pas corrigé."},
      {"NB_TRbasw", "40000",
       "Le champ « EMPILLAGE TRAVERSES BASSES » contient « 40000 », qui n'est pas un nombre entier entre -32768 et "
       "32767. Rien n'est dessiné, imprimé ni enregistré tant qu'il n'est pas corrigé."},
      {"Ep_barreauxw", "x",
       "Le champ « EPAISSEUR » contient « x », qui n'est pas un nombre. Rien n'est dessiné, imprimé ni enregistré tant "
       "qu'il n'est pas corrigé."},
      {"Mbw", " ",
       "Le champ « PROFONDEUR DE LA MOULURE » est vide : il doit contenir un nombre. Rien n'est dessiné, imprimé ni "
       "enregistré tant qu'il n'est pas corrigé."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Bench b;
    Program& p = *b.p;
    // A snapshot of the loaded model before the failing redraw.
    const std::vector<std::string> model = stored(p.m);
    b.wipe();
    // A field read before the bad one is not taken either.
    b.dessin().setText("Clientw", "CHANGE");
    b.dessin().setText(c.control, c.text);
    b.dessin().click("Cmd_Redessine");
    // A single message, even though the redraw involves more than one field.
    ASSERT_EQ(b.fp.messages.size(), 1u);
    EXPECT_EQ(b.fp.messages[0].title, "Valeur non valide");
    EXPECT_EQ(b.fp.messages[0].text, c.message);
    EXPECT_EQ(b.fp.messages[0].style, MessageStyle::Exclamation);
    // The model is left unchanged, including the customer name typed before the bad field.
    EXPECT_EQ(stored(p.m), model);
    EXPECT_FALSE(b.drawn());
  }
}

TEST(Transfer, AProfileBoxWithoutANumberIsRefusedToo) {
  Bench b;
  Program& p = *b.p;
  const std::vector<std::string> model = stored(p.m);
  // FparmOw belongs to the profile window, not the main one.
  b.config().setText("FparmOw", "douze");
  EXPECT_FALSE(INI_Variable(p));
  ASSERT_EQ(b.fp.messages.size(), 1u);
  EXPECT_EQ(b.fp.messages[0].text,
            "Le champ « BATTANT, Epaisseur recouvrement [B] » contient « douze », qui n'est pas un nombre. Rien n'est "
            "dessiné, "
            "imprimé ni enregistré tant qu'il n'est pas corrigé.");
  EXPECT_EQ(stored(p.m), model);
  // Told only when asked.
  EXPECT_FALSE(INI_Variable(p, false));
  EXPECT_EQ(b.fp.messages.size(), 1u);
}

// For height and width, an empty or unreadable text is taken as 0 without complaint. The redraw
// then refuses it with a dimensions message and leaves EtatDessin at 1.
TEST(Transfer, AnEmptyOrUnreadableHeightOrWidthGoesOnToTheGeometrysCheck) {
  for (const char* control : {"Hautw", "Largw"}) {
    for (const char* text : {"", "deux mètres"}) {
      SCOPED_TRACE(std::string(control) + " \"" + text + "\"");
      Bench b;
      Program& p = *b.p;
      b.dessin().setText(control, text);
      EXPECT_TRUE(INI_Variable(p));
      EXPECT_EQ(std::string(control) == "Hautw" ? p.m.Haut : p.m.Larg, 0);
      EXPECT_TRUE(b.fp.messages.empty());
      b.dessin().click("Cmd_Redessine");
      ASSERT_EQ(b.fp.messages.size(), 1u);
      EXPECT_EQ(b.fp.messages[0].title, "Dimensions non valides");
      EXPECT_EQ(p.m.EtatDessin, 1);
    }
  }
}

TEST(Transfer, PrintAndSaveRefuseTheSameWay) {
  Bench b;
  Program& p = *b.p;
  b.dessin().setText("TOBw", "abc");
  b.fp.printAnswers.push_back(true);
  b.dessin().click("Cmd_Impression");
  // The refusal comes before the print dialog, so no dialog opens and nothing reaches the printer
  // page.
  EXPECT_TRUE(b.fp.printDialogs.empty());
  EXPECT_EQ(b.fp.printerPage.ops.size(), 0u);
  ASSERT_EQ(b.fp.messages.size(), 1u);
  EXPECT_EQ(b.fp.messages[0].title, "Valeur non valide");

  b.fp.messages.clear();
  b.dessin().click("Cmd_Sauvegarder");
  b.dessin().click("Mnu_EnregistreConfig");
  EXPECT_TRUE(b.fp.saveDialogs.empty());
  // Save and Save-configuration each refuse on their own, and neither opens a save dialog.
  ASSERT_EQ(b.fp.messages.size(), 2u);  // one for each command, none twice
  EXPECT_EQ(b.fp.messages[0].title, "Valeur non valide");
  EXPECT_EQ(b.fp.messages[1].title, "Valeur non valide");

  // Mended, the field is taken and the door drawn again.
  b.dessin().setText("TOBw", "230");
  b.wipe();
  b.dessin().click("Cmd_Redessine");
  // The field is read again at the next redraw; nothing from the refused attempt is kept.
  EXPECT_EQ(p.m.TOB, 230);
  EXPECT_TRUE(b.drawn());
}

TEST(Transfer, TheProfileWindowsGlazingRebateDepthWins) {
  Bench b;
  Program& p = *b.p;
  // When both windows hold a value for FV, the profile window's value is the one stored.
  b.dessin().setText("FVw", "20");
  b.config().setText("FVw", "25");
  ASSERT_TRUE(INI_Variable(p));
  EXPECT_EQ(p.m.FV, 25);
  b.config().setText("EPw", "60");
  ASSERT_TRUE(INI_Variable(p));
  EXPECT_EQ(p.m.EP, 60);

  // A window created inside the transfer copies the model, which already holds the main window's
  // value: that value stands.
  p.config.reset();
  b.dessin().setText("FVw", "21");
  ASSERT_TRUE(INI_Variable(p));
  EXPECT_EQ(p.m.FV, 21);
  EXPECT_EQ(p.m.EP, 60);
  // The transfer created the profile window again, and it shows the main window's value.
  ASSERT_TRUE(p.config);
  EXPECT_EQ(p.config->CONFIG.text("FVw"), "21");

  // After a load both windows show the sheet's value.
  ASSERT_TRUE(OuvrirFichier(p, kFixtures + "full.des"));
  EXPECT_EQ(b.dessin().text("FVw"), "16");
  EXPECT_EQ(b.config().text("FVw"), "16");
  // The load also replaces EP, which was set to 60 above, with the sheet's 57.
  EXPECT_EQ(b.config().text("EPw"), "57");
}

TEST(Transfer, OptionButtonsGiveOneOrZero) {
  Bench b;
  Program& p = *b.p;
  // Selecting one option button in a group clears its partners, and each reads back as 1 or 0.
  b.dessin().select("FER_FXw");
  b.dessin().select("DesDormOuiw");
  ASSERT_TRUE(INI_Variable(p));
  EXPECT_EQ(p.m.FER_GP, 0);
  EXPECT_EQ(p.m.FER_FX, 1);
  EXPECT_EQ(p.m.DesDormNon, 0);
  b.dessin().select("FER_GPw");
  b.dessin().select("DesDormNonw");
  ASSERT_TRUE(INI_Variable(p));
  EXPECT_EQ(p.m.FER_GP, 1);
  EXPECT_EQ(p.m.FER_FX, 0);
  EXPECT_EQ(p.m.DesDormNon, 1);
}

// The family flags survive a transfer in both directions: controls to model and model to controls.
TEST(Transfer, TheModelFamilyIsNotTransferred) {
  Bench b;
  Program& p = *b.p;
  p.m.MOD_GJ = 1;
  p.m.GCHP = 1;
  ASSERT_TRUE(INI_Variable(p));
  EXPECT_EQ(p.m.MOD_GJ, 1);
  EXPECT_EQ(p.m.GCHP, 1);
  p.m.Chargement = 1;
  INI_TextBox(p);
  p.m.Chargement = 0;
  EXPECT_EQ(p.m.MOD_GJ, 1);
}

}  // namespace
