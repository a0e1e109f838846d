// The door geometry: model rules, frieze check, scales, dimension check, coordinates and arcs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/RecordingSurface.h"
#include "geometry/Cintre.h"
#include "geometry/Dessin.h"
#include "geometry/Parametres.h"
#include "desktop/Vantora.h"
#include "commands/Redessin.h"
#include "program/Program.h"
#include "platform/ScriptedPlatform.h"
#include "report/Json.h"
#include "report/Report.h"
#include "util/Numbers.h"

namespace {

// Used only in the frieze check that AngDeb plus AngFin equals two π; its 1e-12 tolerance is far
// wider than the gap between this 15-digit value and π.
constexpr double kPi = 3.14159265358979;
// The dimension refusal is compared as whole text in several tests, so any change to the program's
// wording must be made here too.
const char* const kDimensions = "Veuillez entrer des dimensions correctes !";

// Every numeric field of the main window with the model field it fills.
struct Champ {
  const char* control;
  // Pointer to the DoorModel member that the control fills, so one table can set the model and the
  // window together.
  double DoorModel::*champ;
  double valeur;  // the usual door
};
// Banc's constructor types every entry, and GeometryWild feeds each control listed here with wild
// values. Adding a numeric field to this table both sets it up and tests it. The string overload
// of Banc::tape also looks controls up here to update the model.
const Champ kChamps[] = {
    {"Hautw", &DoorModel::Haut, 2280},
    {"Largw", &DoorModel::Larg, 1060},
    {"RecBatDormw", &DoorModel::RecBatDorm, 12},
    {"RecTOTDw", &DoorModel::RecTOTD, 12},
    {"JeuSousPortew", &DoorModel::JeuSousPorte, 10},
    {"MDw", &DoorModel::MD, 70},
    {"TDw", &DoorModel::TD, 70},
    {"Batw", &DoorModel::Bat, 130},
    {"TOHw", &DoorModel::TOH, 130},
    {"TOBw", &DoorModel::TOB, 220},
    {"TOMw", &DoorModel::TOM, 200},
    {"PilBw", &DoorModel::PilB, 100},
    {"PilHw", &DoorModel::PilH, 100},
    {"Frisew", &DoorModel::Frise, 140},
    {"Plbw", &DoorModel::Plb, 40},
    {"JetEauw", &DoorModel::JetEau, 65},
    {"AxePoigneew", &DoorModel::AxePoignee, 1000},
    {"AxeTRmilw", &DoorModel::AxeTRmil, 1000},
    {"GCgrillew", &DoorModel::GCgrille, 60},
    {"GCpleinw", &DoorModel::GCplein, 70},
    {"PilGCgrillew", &DoorModel::PilGCgrille, 80},
    {"PilGCpleinw", &DoorModel::PilGCplein, 90},
    {"Rayonw", &DoorModel::Rayon, 1050},
    {"rGCw", &DoorModel::rGC, 15},
    {"Pommeauw", &DoorModel::Pommeau, 100},
    {"Dfrisew", &DoorModel::Dfrise, 300},
    {"FXlaw", &DoorModel::FXla, 400},
    {"FXpilw", &DoorModel::FXpil, 90},
    {"PanneauCentralw", &DoorModel::PanneauCentral, 400},
    {"TRpanCentralw", &DoorModel::TRpanCentral, 100},
    {"Mbw", &DoorModel::Mb, 10},
    {"Ep_barreauxw", &DoorModel::Ep_barreaux, 40},
    {"Rec_Barreauxw", &DoorModel::Rec_Barreaux, 15},
    {"Larg_Riveblocw", &DoorModel::Larg_Rivebloc, 60},
    {"Larg_PBw", &DoorModel::Larg_PB, 30},
    {"NB_PB_Horizw", &DoorModel::NB_PB_Horiz, 2},
    {"NB_PB_Vertiw", &DoorModel::NB_PB_Verti, 1},
    {"Mpanw", &DoorModel::Mpan, 15},
    {"HaImpw", &DoorModel::HaImp, 450},
    {"Mimpw", &DoorModel::Mimp, 70},
    {"TBimpw", &DoorModel::TBimp, 70},
    {"THimpw", &DoorModel::THimp, 70},
    {"PILimpw", &DoorModel::PILimp, 70},
    {"AxHorizRBlocw", &DoorModel::AxHorizRBloc, 65},
    {"FVw", &DoorModel::FV, 20},
};

// The check-box counterpart of Champ: a control, an int16_t DoorModel flag and the value the usual
// door gives it.
struct Case {
  const char* control;
  int16_t DoorModel::*champ;
  int16_t valeur;
};
// coche(control, v) looks boxes up here. A box missing from this table only changes the window's
// check, never the model.
const Case kCases[] = {
    {"CheckTOMw", &DoorModel::CheckTOM, 1},
    {"CheckPilBw", &DoorModel::CheckPilB, 1},
    {"CheckPilHw", &DoorModel::CheckPilH, 0},
    {"CheckFrisew", &DoorModel::CheckFrise, 0},
    {"CheckJetEauw", &DoorModel::CheckJetEau, 1},
    {"MOD_CINTREw", &DoorModel::MOD_CINTRE, 0},
    {"MOD_TIERCEw", &DoorModel::MOD_TIERCE, 0},
    {"Check_FXtow", &DoorModel::Check_FXto, 0},
    {"Barreaudagew", &DoorModel::Barreaudage, 0},
    {"Check_Mbw", &DoorModel::Check_Mb, 0},
    {"Check_PetitsBoisw", &DoorModel::Check_PetitsBois, 0},
    {"Check_FriseDRw", &DoorModel::Check_FriseDR, 0},
    {"Check_IMPw", &DoorModel::Check_IMP, 0},
    {"Check_PilIMPw", &DoorModel::Check_PilIMP, 0},
};

// A program showing a usual two-panel door, its fields and its model agreeing, in millimetres.
struct Banc {
  // Declared before p because members are built in declaration order and Vantora is given this
  // platform at construction; it owns the number locale, the messages shown and the printer.
  ScriptedPlatform fp{VANTORA_DATA_DIR};
  Vantora p{fp};

  // The decimal separator chooses how every number is typed into the fields and how the rise is
  // shown, e.g. ',' gives "300,5" and "500,00".
  explicit Banc(char decimal = '.') {
    // The canvas gets a copy of the locale only after the decimal is set, so screen text and typed
    // fields use the same separator.
    fp.numberLocale.decimal = decimal;
    p.canvas->locale = fp.numberLocale;
    // Set-up clicks must not redraw; the tests that want nested redraws clear it again.
    p.m.Chargement = 1;
    // Numeric fields go first, then boxes, the rail count and the radio buttons; model-only values
    // come last because they have no control to type into.
    for (const Champ& c : kChamps) tape(c.control, c.champ, c.valeur);
    for (const Case& c : kCases) coche(c.control, c.champ, c.valeur);
    // NB_TRbasw is not in kChamps, so it goes through the string overload, which stores it in the
    // model as a clamped int16_t.
    tape("NB_TRbasw", 1);
    p.DESSIN.select("FER_DPw");
    p.DESSIN.select("DesDormOuiw");
    // Set in the model directly because no control is clicked for the model family;
    // GeometryParametres clears it again before it sets its own family.
    p.m.MOD_2P1V = 1;
    DoorModel& m = p.m;
    // Thicknesses and moulding depths with no field in the window, set in one statement with the
    // comma operator.
    m.EP = 68, m.FD = 15, m.FparmD = 27, m.FparmO = 13, m.ProfREC = 12, m.FparmFV = 25;
  }

  // The model first: a limited field then finds its own value and does not redraw.
  void tape(const char* control, double DoorModel::*champ, double v) {
    // The model is written before the window text, so a field that is read later finds the same
    // value and the set-up needs no redraw.
    p.m.*champ = v;
    p.DESSIN.setText(control, formatNumber(v, fp.numberLocale.decimal));
  }
  // The window keeps the raw text, while the model gets its parsed value, or 0 when it cannot be
  // read: "" or "quinze" put 0 in the model. A later pass that reads the field can then refuse it.
  void tape(const char* control, const std::string& texte) {
    for (const Champ& c : kChamps)
      if (std::string(c.control) == control) p.m.*c.champ = parseNumber(texte, fp.numberLocale.decimal).value_or(0);
    if (std::string(control) == "NB_TRbasw") {
      // Unreadable text counts as 0 here too, which the pass later lifts to one rail.
      double v = parseNumber(texte, fp.numberLocale.decimal).value_or(0);
      // Clamped before the cast so every double lands in int16_t range: "1E300" gives 32767,
      // "-1000" stays -1000.
      p.m.NB_TRbas = static_cast<int16_t>(std::fmax(-32768, std::fmin(32767, v)));
    }
    p.DESSIN.setText(control, texte);
  }
  // Formats with the platform's decimal and goes through the string path, so 300.5 with ','
  // becomes "300,5" in the field and 300.5 in the model.
  void tape(const char* control, double v) { tape(control, formatNumber(v, fp.numberLocale.decimal)); }
  void coche(const char* control, int16_t DoorModel::*champ, int v) {
    // Model and window check box are set together, as with tape.
    p.m.*champ = static_cast<int16_t>(v);
    p.DESSIN.setCheck(control, v);
  }
  void coche(const char* control, int v) {
    // Returns after the first match, so a listed box is set once through the model path; any other
    // box falls through to a window-only check.
    for (const Case& c : kCases)
      if (std::string(c.control) == control) return coche(control, c.champ, v);
    p.DESSIN.setCheck(control, v);
  }

  // One geometry pass on the screen (1) or the printer page (0).
  void passe(int ecran) {
    // The screen (1) or the printer page (0) decides the scale, and whether a refusal blocks the
    // print.
    p.m.DessinEcran = static_cast<int16_t>(ecran);
    p.m.Surface = ecran == 1 ? p.canvas : &fp.printer();
    // Only the drawing and the arch run here, not DefinitionParametres, so the model rules are not
    // applied during a pass from Banc.
    DefinitionDessin(p);
    PorteCintre(p);
  }
  // The drawing scale the last pass left in the model.
  double E() const { return p.m.Echelle; }
  const Geometry& g() const { return p.geo; }
  // The arch's rise of the last pass, as the window shows it.
  std::string fleche() const { return texteFleche(p.arcs, fp.numberLocale.decimal); }
};

// ---------------------------------------------------------------------------------------------
// Model rules and frieze check.

TEST(GeometryParametres, ModelRulesInTheirOrder) {
  using M = int16_t DoorModel::*;
  struct Attendu {
    const char* quoi;
    // The model family flag set for the case, or nullptr to leave every family off.
    M famille;
    // Starting values: the middle-rail and arch boxes, the grand-cadre flags GCHG and GCHP, the
    // two "without pilette" flags, and whether predefined rules are switched off.
    int tom0, cintre0, gchg, gchp, sansPilH, sansPilB, predefini;
    // TOM, PilB, PilH, Frise, JetEau, Barreaudage, MOD_CINTRE, MOD_TIERCE
    int boites[8];
    // The codes expected after the rules run; "X_" means the code prefilled by the test was left
    // as it was.
    const char *cintre, *modele, *gcHaut, *gcBas;
    // The grand-cadre and pilette flags the rules must leave behind.
    int gchgApres, gchpApres, sansPilHApres;
  } cases[] = {
      {"no family", nullptr, 1, 0, 0, 0, 0, 0, 0, {1, 1, 1, 1, 0, 1, 0, 1}, "", "", "", "", 0, 0, 0},
      {"no family, no middle rail", nullptr, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 1, 0, 1}, "", "", "", "", 0, 0, 0},
      {"one panel one glass",
       &DoorModel::MOD_1P1V,
       1,
       0,
       1,
       0,
       1,
       1,
       0,
       {1, 0, 0, 1, 0, 0, 0, 1},
       "",
       "1 PANNEAU 1 VITRE_",
       "",
       "",
       0,
       0,
       0},
      {"two panels, arched",
       &DoorModel::MOD_2P1V,
       0,
       1,
       0,
       0,
       0,
       0,
       0,
       {1, 1, 0, 0, 0, 0, 1, 0},
       "CINTRE_",
       "2 PANNEAUX B 1 VITRE H_",
       "",
       "",
       0,
       0,
       0},
      {"grand jour",
       &DoorModel::MOD_GJ,
       1,
       0,
       1,
       1,
       0,
       0,
       0,
       {0, 0, 0, 0, 0, 1, 0, 1},
       "",
       "GRAND JOUR_",
       "",
       "",
       0,
       0,
       0},
      {"four panels unchecks the arch",
       &DoorModel::MOD_4P,
       1,
       1,
       0,
       0,
       0,
       0,
       0,
       {1, 1, 1, 1, 0, 0, 0, 1},
       "",
       "PLEIN 4 PANNEAUX PB_",
       "",
       "",
       0,
       0,
       0},
      {"central panel unchecks the arch",
       &DoorModel::MOD_CENTRAL,
       1,
       1,
       0,
       0,
       0,
       0,
       0,
       {1, 1, 1, 0, 0, 0, 0, 1},
       "",
       "CINQ PANNEAUX_",
       "",
       "",
       0,
       0,
       0},
      {"grand cadre, both upper flags: panels win",
       &DoorModel::MOD_GC,
       0,
       0,
       1,
       1,
       0,
       0,
       0,
       {1, 0, 0, 1, 1, 0, 0, 1},
       "",
       "",
       "GCHP_",
       "GCBP_",
       0,
       1,
       1},
      {"grand cadre grille, pilette kept off",
       &DoorModel::MOD_GC,
       1,
       0,
       1,
       0,
       1,
       0,
       0,
       {1, 0, 0, 1, 1, 0, 0, 1},
       "",
       "",
       "GCHG_",
       "GCBP_",
       1,
       0,
       1},
      {"grand cadre, neither upper flag",
       &DoorModel::MOD_GC,
       1,
       0,
       0,
       0,
       0,
       1,
       0,
       {1, 0, 1, 1, 0, 0, 0, 1},
       "",
       "",
       "",
       "GCBP_",
       0,
       0,
       0},
      {"predefined models switched off",
       &DoorModel::MOD_1P1V,
       1,
       0,
       0,
       0,
       0,
       0,
       1,
       {1, 1, 1, 1, 0, 1, 0, 1},
       "X_",
       "X_",
       "X_",
       "X_",
       0,
       0,
       0},
  };
  // Index i must name the same box here, in options and in each case's boites, or the expectations
  // compare the wrong flags.
  const char* boites[] = {"CheckTOMw",    "CheckPilBw",   "CheckPilHw",  "CheckFrisew",
                          "CheckJetEauw", "Barreaudagew", "MOD_CINTREw", "MOD_TIERCEw"};
  // The rules work on the model; the window shows it afterwards.
  using D = DoorModel;
  int16_t D::*options[] = {&D::CheckTOM,    &D::CheckPilB,   &D::CheckPilH,   &D::CheckFrise,
                           &D::CheckJetEau, &D::Barreaudage, &D::MOD_CINTRE, &D::MOD_TIERCE};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quoi);
    Banc b;
    DoorModel& m = b.p.m;
    // Clears the family Banc set, so only the case's family (or none) is on.
    m.MOD_2P1V = 0;
    if (c.famille) m.*c.famille = 1;
    // GCBP always starts at 1, so each case shows whether the rules clear it or keep it.
    m.GCHG = static_cast<int16_t>(c.gchg), m.GCHP = static_cast<int16_t>(c.gchp), m.GCBP = 1;
    m.SansPilH = static_cast<int16_t>(c.sansPilH), m.SansPilB = static_cast<int16_t>(c.sansPilB);
    // Every box starts checked except JetEau, while the middle rail and the arch come from the
    // case.
    int depart[8] = {c.tom0, 1, 1, 1, 0, 1, c.cintre0, 1};
    for (int i = 0; i < 8; ++i) b.coche(boites[i], depart[i]);
    // A predefined case switches the rules off through SansRegles.
    m.SansRegles = c.predefini == 1 ? 1 : 0;
    // Each code is prefilled with "X_" so that an empty result proves the rules overwrote it, and
    // the predefined case can prove they were left alone.
    b.p.codes = {"X_", "X_", "X_", "X_", "X_", "X_", "X_", "X_"};
    // Starts at 1 so that clearing it to 0 shows.
    b.p.geo.PBDessines = 1;

    // Called on its own, with no pass and no window refresh, so only the rules' effect on model
    // and codes is measured.
    DefinitionParametres(b.p);

    for (int i = 0; i < 8; ++i) EXPECT_EQ(m.*options[i], c.boites[i]) << boites[i];
    const ModelCodes& k = b.p.codes;
    EXPECT_EQ(k.CodeCintre, c.cintre);
    EXPECT_EQ(k.CodeModele, c.modele);
    EXPECT_EQ(k.CodeGCHaut, c.gcHaut);
    EXPECT_EQ(k.CodeGCBas, c.gcBas);
    // With the rules switched off, only the four codes are checked.
    if (c.predefini == 1) continue;
    // The concatenation is empty only if each of the four codes is empty.
    EXPECT_EQ(k.CodeFrise + k.CodeJetEau + k.CodeBarreaux + k.CodePB, "");
    EXPECT_EQ(b.p.geo.PBDessines, 0);
    EXPECT_EQ(m.GCHG, c.gchgApres);
    EXPECT_EQ(m.GCHP, c.gchpApres);
    EXPECT_EQ(m.SansPilH, c.sansPilHApres);
    // Every family other than grand cadre must clear both GCBP and SansPilB.
    if (c.famille && c.famille != &DoorModel::MOD_GC) {
      EXPECT_EQ(m.GCBP + m.SansPilB, 0) << "grand-cadre flags cleared";
    }
  }
}

// When the frieze is as tall as its cut-out or taller, it is cut to the cut-out's size minus 1,
// with one warning: 300/300 and 320/300 give 299, 0/0 gives -1, and 300,5/300,5 gives 299,5. A
// frieze of 299,5 under 300 is left alone.
TEST(GeometryParametres, FriezeNoTallerThanItsCutOut) {
  struct {
    char decimal;
    const char *frise, *dfrise;
    bool corrigee;
    const char* apres;
  } cases[] = {
      {'.', "300", "300", true, "299"},       {'.', "0", "0", true, "-1"},           {'.', "320", "300", true, "299"},
      {',', "300,5", "300,5", true, "299,5"}, {',', "299,5", "300", false, "299,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.frise) + " / " + c.dfrise);
    Banc b(c.decimal);
    b.tape("Frisew", c.frise);
    b.tape("Dfrisew", c.dfrise);
    // DefinitionParametres corrects the model and MontreLeModele puts the result back into the
    // field, so the field and the model are checked together below.
    DefinitionParametres(b.p);
    MontreLeModele(b.p);
    if (c.corrigee) {
      ASSERT_EQ(b.fp.messages.size(), 1u);
      EXPECT_EQ(b.fp.messages[0].title, "Dimensions non valides");
      EXPECT_EQ(b.fp.messages[0].text, "ERREUR : Hauteur frise égale ou supérieure au diamètre de la découpe !");
      EXPECT_EQ(b.fp.messages[0].style, MessageStyle::Exclamation);
    } else {
      EXPECT_TRUE(b.fp.messages.empty());
    }
    EXPECT_EQ(b.p.DESSIN.text("Frisew"), c.apres);
    EXPECT_EQ(b.p.m.Frise, *parseNumber(c.apres, c.decimal));
    // A corrected frieze is not a refusal: the state stays at 0 and the door can still be drawn.
    EXPECT_EQ(b.p.m.EtatDessin, 0);
  }
}

TEST(GeometryParametres, TheRedrawHidesTheOptionsPanel) {
  Banc b;
  // Opens the options panel so that the redraw has something to hide.
  Cmd_Options_Click(b.p);
  ASSERT_TRUE(b.p.DESSIN.at("Frisew").visible);
  Routine_Dessin_Ecran(b.p);
  EXPECT_FALSE(b.p.DESSIN.at("Frisew").visible);
}

// ---------------------------------------------------------------------------------------------
// Scales, dimension check and coordinates.

TEST(GeometryDessin, DimensionLimitsAreInclusive) {
  // Height from 1400 to 3000 and width from 500 to 2060, both ends accepted; an empty field reads
  // as 0 and is refused.
  struct {
    const char *haut, *larg;
    bool refusee;
  } cases[] = {
      {"1400", "1060", false}, {"3000", "1060", false}, {"2280", "500", false}, {"2280", "2060", false},
      {"1399", "1060", true},  {"3001", "1060", true},  {"2280", "499", true},  {"2280", "2061", true},
      {"", "1060", true},      {"2280", "", true},
  };
  // The same limits hold for the screen pass and the paper pass.
  for (int ecran : {1, 0}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.haut) + " x " + c.larg + (ecran ? " on screen" : " on paper"));
      Banc b;
      b.tape("Hautw", c.haut);
      b.tape("Largw", c.larg);
      b.passe(ecran);
      if (c.refusee) {
        ASSERT_EQ(b.fp.messages.size(), 1u);
        EXPECT_EQ(b.fp.messages[0].title, "Dimensions non valides");
        EXPECT_EQ(b.fp.messages[0].text, kDimensions);
        EXPECT_EQ(b.fp.messages[0].style, MessageStyle::Exclamation);
        EXPECT_EQ(b.p.m.EtatDessin, 1);
        // A refused pass stops with state 1 and leaves the frame stile MD at the 70 mm typed.
        EXPECT_EQ(b.p.m.MD, 70) << "a refused pass leaves the model in millimetres";
      } else {
        EXPECT_TRUE(b.fp.messages.empty());
        EXPECT_EQ(b.p.m.EtatDessin, 0);
        EXPECT_EQ(b.p.m.MD, 70) << "the pass measures the door in millimetres too";
      }
    }
  }
}

// The gap under the leaf must lie from 0 to 100 mm, both ends accepted. The comma locale makes
// "-0,5" read as -0.5 and "100,5" as 100.5, so both are refused.
TEST(GeometryDessin, TheGapUnderTheLeafGoesFromTheFloorToADoormatsPassage) {
  // Below the floor, the stiles would run metres long; limits included.
  const struct {
    const char* jeu;
    bool refuse;
  } cases[] = {{"0", false}, {"100", false}, {"-0,5", true}, {"-5000", true}, {"100,5", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jeu);
    Banc b(',');
    b.tape("JeuSousPortew", c.jeu);
    b.passe(1);
    EXPECT_EQ(b.p.m.EtatDessin, c.refuse ? 1 : 0);
    // Asserted before messages[0] is read, so a missing message fails the test instead of indexing
    // an empty vector.
    ASSERT_EQ(b.fp.messages.size(), c.refuse ? 1u : 0u);
    if (c.refuse) {
      EXPECT_NE(b.fp.messages[0].text.find("(JeuSousPorte) doit aller de 0 à 100 mm"), std::string::npos)
          << b.fp.messages[0].text;
    }
  }
}

TEST(GeometryDessin, ARefusalLeftByAnEarlierPassStopsSilently) {
  Banc b;
  // State 1 stands for a refusal left by an earlier pass; the pass then returns without a message
  // and changes nothing.
  b.p.m.EtatDessin = 1;
  b.passe(0);
  EXPECT_TRUE(b.fp.messages.empty());
  EXPECT_EQ(b.p.m.EtatDessin, 1);
  EXPECT_EQ(b.p.m.MD, 70);
}

// Up to 2300 mm the scale is 5.67 with a title scale of 10. Above that, up to 2500, it is
// multiplied by 0.909 (title 11), and above 2500 by a further 0.8 (title 13.75 = 11 / 0.8). The
// transom height is added only when its box is checked: 2000+301 gives 2301, hence 0.909, and
// 2200+301 gives 2501, hence 0.8. Unchecked, 301 adds nothing.
TEST(GeometryDessin, PrinterScaleReducedForTallDoors) {
  struct {
    double haut;
    int imposte;
    double haImp, echelle, titre;
  } cases[] = {
      {2300, 0, 0, 5.67, 10},           {2300.5, 0, 0, 5.67 * 0.909, 11},
      {2500, 0, 0, 5.67 * 0.909, 11},   {2500.5, 0, 0, 5.67 * 0.909 * 0.8, 13.75},
      {2000, 0, 301, 5.67, 10},         {2000, 1, 300, 5.67, 10},
      {2000, 1, 301, 5.67 * 0.909, 11}, {2200, 1, 301, 5.67 * 0.909 * 0.8, 13.75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(formatNumber(c.haut) + " + " + formatNumber(c.haImp) + (c.imposte ? " transom" : " no transom"));
    Banc b;
    b.tape("Hautw", c.haut);
    b.tape("HaImpw", c.haImp);
    b.coche("Check_IMPw", c.imposte);
    // What the command-line report announces, read from the fields before any pass.
    EchellesImpression annoncee = echellesImpression(b.p.m);
    // echellesImpression ran on the fields before this pass, and its figures must agree with the
    // pass's.
    b.passe(0);
    EXPECT_DOUBLE_EQ(b.E(), c.echelle);
    EXPECT_EQ(b.g().EchelleTitre, c.titre);
    EXPECT_DOUBLE_EQ(annoncee.Echelle, c.echelle);
    EXPECT_EQ(annoncee.EchelleTitre, c.titre);
    // The printed scale is the drawn one: the door measured on paper (1440 twips to the inch)
    // times the scale in the title block gives its height within 1 %.
    const Vue& v = b.g().vue;
    EXPECT_EQ(v.echelle, b.E());
    // With 5.67 twips per mm, 2300 mm is about 13041 twips, or 230.03 mm of paper; times the title
    // scale 10, that is 2300.3, within the 1 % band.
    const double mesuree = v.l(b.g().HautDessin) / 1440 * 25.4 * b.g().EchelleTitre;
    EXPECT_NEAR(mesuree / c.haut, 1, 0.01);
    // Door and transom together are centred in the drawing zone of the page.
    const double haut = v.y(b.g().YDorm - b.p.m.HaImp), bas = v.y(b.g().YDorm + b.g().HautDessin);
    // The door plus its transom is centred at fixed page coordinates, so a taller door moves up
    // rather than down.
    EXPECT_NEAR((haut + bas) / 2, 7955, 1e-9);
    EXPECT_NEAR(v.x(b.g().XDorm + (b.g().LargDessin + b.p.m.FXla) / 2), 5600, 1e-9);
    // Without the transom box, the pass sets the transom height to zero whatever was typed.
    EXPECT_EQ(b.p.m.HaImp, c.imposte ? c.haImp : 0);
  }
}

// Without a transom the scale is 6.187; with the 450 mm transom it drops to 5.197 so both fit the
// height. A side part does not change the scale.
TEST(GeometryDessin, ScreenScaleFitsDoorAndTransomToTheScreenHeight) {
  // 1080 pixels at 15 twips: H = 16200 x 0.9013888 = 14602.49856 twips.
  struct {
    int imposte, tierce;
    double echelle;
  } cases[] = {{0, 0, 6.187}, {1, 0, 5.197}, {0, 1, 6.187}};
  for (const auto& c : cases) {
    Banc b;
    b.coche("Check_IMPw", c.imposte);
    b.coche("MOD_TIERCEw", c.tierce);
    b.passe(1);
    // Compared exactly, so the pass must produce the very double the literal gives.
    EXPECT_EQ(b.E(), c.echelle);
    const Vue& v = b.g().vue;
    const double haut = v.y(b.g().YDorm - b.p.m.HaImp), bas = v.y(b.g().YDorm + b.g().HautDessin);
    // Door and transom share one vertical centre on screen, whatever the scale.
    EXPECT_NEAR((haut + bas) / 2, 7301, 1e-6);
    EXPECT_NEAR(v.x(b.g().XDorm + (b.g().LargDessin + b.p.m.FXla) / 2), 12635 / 2.0, 1e-6);
    // Unchecked boxes zero the transom height and the side-part width in the model.
    EXPECT_EQ(b.p.m.HaImp, c.imposte ? 450 : 0);
    EXPECT_EQ(b.p.m.FXla, c.tierce ? 400 : 0);
  }
}

// The reduced view draws the printed page on screen. The title scale must match the printed one:
// 2280 gives 10, 2301 gives 11, 2400+300 gives 13.75, and 1400+800 stays at 10 because 2200 is
// under 2300.
TEST(GeometryDessin, ReducedViewShowsThePageAsItWillPrint) {
  struct {
    double haut;
    int imposte;
    double haImp, titre;
  } cases[] = {{2280, 0, 0, 10}, {2301, 0, 0, 11}, {1400, 1, 800, 10}, {2000, 1, 450, 11}, {2400, 1, 300, 13.75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(formatNumber(c.haut) + " + " + formatNumber(c.haImp));
    Banc b;
    b.tape("Hautw", c.haut);
    b.tape("HaImpw", c.haImp);
    b.coche("Check_IMPw", c.imposte);
    b.p.m.VueReduite = 1;
    const double annoncee = echellesImpression(b.p.m).EchelleTitre;
    b.passe(1);
    const Geometry& g = b.g();
    EXPECT_EQ(g.EchelleTitre, c.titre);
    EXPECT_EQ(g.EchelleTitre, annoncee);
    // The page is placed 2 × E twips down the screen.
    EXPECT_DOUBLE_EQ(g.YPage, 2 * b.E());
    // The elevation, transom included, stays inside the drawing zone, centred in it as on paper.
    const double k = g.EchellePage;
    const double haut = g.vue.y(g.YDorm - b.p.m.HaImp), bas = g.vue.y(g.YDorm + g.HautDessin);
    // The drawing zone runs from 840 to 14070 page twips scaled by k; its middle, (840 + 14070) /
    // 2 = 7455, is where the elevation is centred.
    EXPECT_GE(haut, g.YPage + 840 * k);
    EXPECT_LE(bas, g.YPage + 14070 * k);
    EXPECT_NEAR((haut + bas) / 2, g.YPage + 7455 * k, 1e-6);
    EXPECT_NEAR(g.vue.x(g.XDorm + g.LargDessin / 2), g.XPage + 5300 * k, 1e-6);
    if (c.imposte == 0 && c.haut == 2280) {
      // For the usual door the page is shrunk by 0.951, and the drawing scale becomes 0.951 ×
      // 5.67.
      EXPECT_EQ(k, 0.951);
      // The printed scale on the page made smaller: 5.67 twips per millimetre times k.
      EXPECT_DOUBLE_EQ(b.E(), 0.951 * 5.67);
    }
  }
}

TEST(GeometryDessin, ThePassKeepsMillimetresAndItsViewPlacesThem) {
  Banc b;
  // A lock axis of 0 is replaced by 65 during the pass.
  b.tape("AxHorizRBlocw", 0);
  b.passe(1);
  const DoorModel& m = b.p.m;
  const Geometry& g = b.g();
  EXPECT_EQ(m.TOB, 220);
  EXPECT_EQ(m.Rayon, 1050);
  EXPECT_EQ(m.Pommeau, 100);
  EXPECT_EQ(m.Dfrise, 300);
  EXPECT_EQ(g.MoulFrise, 15);
  EXPECT_EQ(m.NB_PB_Horiz, 2);
  EXPECT_EQ(m.Haut, 2280);
  EXPECT_EQ(m.EP, 68);
  EXPECT_EQ(g.HautDessin, 2280);
  // The geometry is measured from the frame's corner; the view puts that corner on the screen.
  EXPECT_EQ(g.XDorm, 0);
  // The bottom of the opening is the height minus the gap under the leaf: 2280 − 10 = 2270.
  EXPECT_EQ(g.YBasOuv, 2280 - 10);
  EXPECT_EQ(g.vue.echelle, b.E());
  EXPECT_GT(g.vue.x0, 0);
  // The view maps millimetres to twips as y0 plus the distance times the scale, here 2270 × E.
  EXPECT_DOUBLE_EQ(g.vue.y(g.YBasOuv), g.vue.y0 + 2270 * b.E());
  // A lock axis of 0 means the usual 65 mm.
  EXPECT_EQ(m.AxHorizRBloc, 65);
}

TEST(GeometryDessin, FrameNotDrawnLeafFillsTheOutline) {
  Banc b;
  b.p.DESSIN.select("DesDormNonw");
  b.p.m.DesDormNon = 1;
  b.passe(0);
  const DoorModel& m = b.p.m;
  // Without a frame, the pass zeroes the frame stile, the frame head, both overlaps and the gap
  // under the leaf.
  EXPECT_EQ(m.MD + m.TD + m.RecBatDorm + m.RecTOTD + m.JeuSousPorte, 0);
  const Geometry& g = b.g();
  // The leaf then starts at the outline, so the hinge stile (130) and the top rail (130) are
  // measured from XDorm and YDorm.
  EXPECT_DOUBLE_EQ(g.XBatG, g.XDorm + 130);
  EXPECT_DOUBLE_EQ(g.YTOH, g.YDorm + 130);
  EXPECT_DOUBLE_EQ(g.YBasOuv, g.YDorm + g.HautDessin);
}

TEST(GeometryDessin, LockOnTheRightForGPOrWithASidePart) {
  struct {
    int gp, tierce;
    bool droite;
  } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
  for (const auto& c : cases) {
    Banc b;
    b.p.m.FER_GP = static_cast<int16_t>(c.gp);
    b.coche("MOD_TIERCEw", c.tierce);
    b.passe(0);
    const Geometry& g = b.g();
    // 65 mm from the leaf's outer edge on the lock side (frame stile 70, overlap 12).
    const double depuisBord = 70 - 12 + 65;
    // A GP lock, or a side part, moves the lock to the right edge and measures the 123 mm from
    // there.
    const double x = c.droite ? g.XDorm + g.LargDessin - depuisBord : g.XDorm + depuisBord;
    EXPECT_NEAR(g.XAxeRBloc, x, 1e-9);
    // The plate width does not depend on the side chosen.
    EXPECT_NEAR(g.XPlaqueD - g.XPlaqueG, 60 - 20, 1e-9);
  }
}

TEST(GeometryDessin, StackedBottomRailsBetweenOneAndTen) {
  struct {
    double nb;
    int16_t garde;
  } cases[] = {{0, 1}, {11, 1}, {-2, 1}, {1, 1}, {3, 3}, {10, 10}};
  for (const auto& c : cases) {
    Banc b;
    // The numeric overload turns 0, 11 and -2 into text, which the string overload stores in the
    // model before the pass limits it.
    b.tape("NB_TRbasw", c.nb);
    b.passe(0);
    const Geometry& g = b.g();
    // Any count outside 1 to 10 becomes 1; 3 and 10 are kept.
    EXPECT_EQ(b.p.m.NB_TRbas, c.garde);
    // The rails share the space from the bottom rail's top to the opening's bottom in equal
    // heights.
    EXPECT_NEAR(g.HautTRbas * c.garde, g.YBasOuv - g.YTOB, 1e-9);
    EXPECT_NEAR(g.YJointTRbas, g.YTOB + g.HautTRbas, 1e-9);
  }
}

// A count below zero, even -0.5, is drawn as no bar, and each direction is judged on its own: -1
// by 2 gives no horizontal bar and 2 vertical ones.
TEST(GeometryDessin, GlazingBarGapsANegativeCountIsNoBar) {
  struct {
    double horiz, verti;
    int gj;
    double barresH, barresV;  // bars the gaps are made for
  } cases[] = {{2, 1, 0, 2, 1}, {2, 3, 1, 2, 3}, {-1, -1, 0, 0, 0}, {-0.5, -3, 0, 0, 0}, {-1, 2, 1, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(formatNumber(c.horiz) + " x " + formatNumber(c.verti));
    Banc b;
    b.tape("NB_PB_Horizw", c.horiz);
    b.tape("NB_PB_Vertiw", c.verti);
    b.p.m.MOD_GJ = static_cast<int16_t>(c.gj);
    b.passe(0);
    const Geometry& g = b.g();
    // The typed glazing-bar width Larg_PB.
    const double pb = 30;
    // Gaps and bars fill the glass exactly: down to the middle rail, or the bottom rail in grand jour.
    const double bas = c.gj ? g.YTOB : g.YTOMh;
    // For 2 horizontal bars: 3 gaps plus 2 × 30 mm fill the glass from the top rail down to the
    // middle rail, or to the bottom rail in grand jour.
    EXPECT_NEAR(g.EspPBH * (c.barresH + 1) + pb * c.barresH, bas - g.YTOH, 1e-6);
    EXPECT_NEAR(g.EspPBV * (c.barresV + 1) + pb * c.barresV, g.XBatD - g.XBatG, 1e-6);
    // The grand-cadre gaps are computed and checked in every case, even for a door that is not
    // grand cadre.
    EXPECT_NEAR(g.EspPBH_GC * (c.barresH + 1) + pb * c.barresH, g.YGCHautIntB - g.YGCHautIntH, 1e-6);
    EXPECT_NEAR(g.EspPBV_GC * (c.barresV + 1) + pb * c.barresV, g.XGCIntD - g.XGCIntG, 1e-6);
  }
}

TEST(GeometryDessin, GrilleBarsEvenlySpacedBetweenTheStiles) {
  Banc b;
  b.passe(0);
  const Geometry& g = b.g();
  // The grille bar thickness typed in Ep_barreaux.
  const double e = 40;
  // Three bars: the gaps to each stile equal the gaps between bars, and the middle bar is centred
  // on the door's axis.
  EXPECT_NEAR(g.XBarreau1 - g.XBatG, g.EspBarreaux, 1e-9);
  EXPECT_NEAR(g.XBatD - (g.XBarreau3 + e), g.EspBarreaux, 1e-9);
  EXPECT_NEAR(g.XBarreau2 + e / 2, g.XAxe, 1e-9);
}

TEST(GeometryDessin, TheReportGivesTheScalesAPrintWouldUse) {
  // A whole sheet whose height (line 3) and transom box (line 18, transom 480 mm) vary.
  std::ifstream in(VANTORA_SOURCE_DIR "/tests/fixtures/sheets/full.des", std::ios::binary);
  // Lines are read with getline, so each keeps its trailing "\r"; writing them back with '\n'
  // keeps the sheet's line ends.
  std::vector<std::string> lignes;
  for (std::string l; std::getline(in, l);) lignes.push_back(l);
  ASSERT_EQ(lignes.size(), 21u);
  const std::filesystem::path fichier = std::filesystem::temp_directory_path() / "vantora-geometry-print.des";
  struct {
    const char *haut, *imposte;
    double echelle, titre;
  } cases[] = {
      {"2300", "0", 5.67, 10},
      {"2400", "0", 5.67 * 0.909, 11},
      {"2150", "0", 5.67, 10},
      {"2600", "0", 5.67 * 0.909 * 0.8, 13.75},
      {"2150", "1", 5.67 * 0.909 * 0.8, 13.75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.haut) + (*c.imposte == '1' ? " + 480" : ""));
    // Replaced lines carry their own "\r" to match the lines read from the fixture.
    lignes[2] = std::string(c.haut) + ",980,1\r";
    // The first value is the transom box; the height stays 480 in every case, so 2150 + 480 = 2630
    // gives the 0.8 reduction while 2150 alone does not.
    lignes[17] = std::string(c.imposte) + ",1,480,68,88,72,66\r";
    {
      std::ofstream out(fichier, std::ios::binary);
      for (const std::string& l : lignes) out << l << '\n';
    }
    std::ostringstream out, err;
    // The report reads the sheet from a fixed temporary path and must exit with 0 before its
    // output is searched.
    ASSERT_EQ(runReport(fichier.string(), VANTORA_DATA_DIR, out, err), 0) << err.str();
    // The expected "print" entry is built with the same JSON writer, so numbers compare in the
    // same text form.
    const std::string attendu =
        "\"print\": " + jsonText({{"Echelle", c.echelle}, {"EchelleTitre", c.titre}});
    EXPECT_NE(out.str().find(attendu), std::string::npos) << out.str();
  }
  // Removed only after the loop; the file is overwritten in each case.
  std::filesystem::remove(fichier);
}

// ---------------------------------------------------------------------------------------------
// Arched top and frieze arcs.

// The minimum is a segmental arch's; the semicircle's radius, below it, holds only exactly. A
// radius between the two is to be changed, not increased.
std::string rayonTropPetit(const char* mini, const char* pleinCintre, bool augmenter) {
  // The word is "augmenter" when the radius is below half the width, which no arch can have, and
  // "changer" when it lies between the semicircle's radius and the minimum.
  return std::string(augmenter ? "Veuillez augmenter" : "Veuillez changer") + " la valeur du rayon !\r\rValeur MINI = " +
         mini + " pour une porte cintrée surbaissée.\r\rPour une porte PLEIN CINTRE, le rayon est exactement la " +
         "moitié de la largeur : " + pleinCintre + ".";
}

// Width 1000: a radius of 500 is the semicircle, with a rise of 500; 571 is the smallest segmental
// radius; 570 and 499 are refused. With width 1001, the semicircle is 500,5 in the comma locale.
// Without a frame, 501 is accepted.
TEST(GeometryCintre, ArchedExamples) {
  struct {
    char decimal;
    double larg, rayon;
    int sansDormant;
    const char* fleche;  // nullptr: refused with the smallest radius and the semicircle's
    const char *mini, *pleinCintre;
  } cases[] = {
      {'.', 1000, 500, 0, "500.00", "", ""},      {',', 1000, 500, 0, "500,00", "", ""},
      {'.', 1000, 571, 0, "295.24", "", ""},      {'.', 1000, 570, 0, nullptr, "571", "500"},
      {'.', 1000, 499, 0, nullptr, "571", "500"}, {',', 1001, 570.5, 0, nullptr, "571", "500,5"},
      {'.', 1000, 501, 1, "469.36", "", ""},
  };
  // The same refusals and rises must come out of the screen pass and the paper pass.
  for (int ecran : {1, 0}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(formatNumber(c.larg) + " / " + formatNumber(c.rayon) + (ecran ? " on screen" : " on paper"));
      Banc b(c.decimal);
      b.tape("Largw", c.larg);
      b.tape("Rayonw", c.rayon);
      b.coche("MOD_CINTREw", 1);
      if (c.sansDormant) {
        b.p.DESSIN.select("DesDormNonw");
        b.p.m.DesDormNon = 1;
      }
      b.passe(ecran);
      const Arcs& a = b.p.arcs;
      if (c.fleche) {
        EXPECT_TRUE(b.fp.messages.empty());
        EXPECT_EQ(b.p.m.EtatDessin, 0);
        EXPECT_EQ(b.fleche(), c.fleche);
        const Geometry& g = b.g();
        // In a semicircle, both springing lines lie on the centre's height.
        if (a.PleinCintre == 1) {
          EXPECT_EQ(c.rayon * 2, c.larg);
          EXPECT_EQ(a.YNaisDorm, a.YCentreCintre);
          EXPECT_EQ(a.YNaisBat, a.YCentreCintre);
        } else {
          // For a segmental arch, the frame's springing line lies the outer arc's rise below the
          // top.
          EXPECT_DOUBLE_EQ(a.YNaisDorm, g.YDorm + a.FlecheArc[3]);
          // The outer arc ends on the outer edges of the frame.
          EXPECT_NEAR(a.RayonArc[3] * std::cos(a.AngDeb[3]), g.LargDessin / 2, 1e-6);
        }
        // The arch's centre is one radius below the top of the outline.
        EXPECT_DOUBLE_EQ(a.YCentreCintre, g.YDorm + b.p.m.Rayon);
        for (int i = 3; i <= 7; ++i) EXPECT_TRUE(a.drawable[i]) << i;
      } else {
        ASSERT_EQ(b.fp.messages.size(), 1u);
        EXPECT_EQ(b.fp.messages[0].title, "Rayon trop petit");
        // The message picks "augmenter" exactly when twice the radius is below the width.
        EXPECT_EQ(b.fp.messages[0].text, rayonTropPetit(c.mini, c.pleinCintre, c.rayon * 2 < c.larg));
        EXPECT_EQ(b.fp.messages[0].style, MessageStyle::Exclamation);
        // State 2 stands for a refused radius, apart from the 1 of a dimension refusal, and the
        // rise field is left empty.
        EXPECT_EQ(b.p.m.EtatDessin, 2);
        EXPECT_EQ(b.fleche(), "");
      }
    }
  }
}

// A height of 3500 is refused, yet the arch is still worked out: 571 still gives 295.24, and 570
// adds the radius message after the dimension one.
TEST(GeometryCintre, RefusedDimensionsStillGiveTheRiseInMillimetres) {
  // A refused pass still computes the arc in millimetres.
  struct {
    double rayon;
    const char* fleche;
    bool alerte;
  } cases[] = {{571, "295.24", false}, {570, "", true}};
  for (const auto& c : cases) {
    Banc b;
    b.tape("Hautw", 3500);
    b.tape("Largw", 1000);
    b.tape("Rayonw", c.rayon);
    b.coche("MOD_CINTREw", 1);
    b.passe(1);
    ASSERT_EQ(b.fp.messages.size(), c.alerte ? 2u : 1u);
    EXPECT_EQ(b.fp.messages[0].text, kDimensions);
    if (c.alerte) {
      EXPECT_EQ(b.fp.messages[1].text, rayonTropPetit("571", "500", false));
    }
    EXPECT_EQ(b.fleche(), c.fleche);
  }
}

TEST(GeometryCintre, ARefusedRadiusLeftByTheScreenStopsThePrintAtOnce) {
  Banc b;
  b.tape("Largw", 1000);
  b.tape("Rayonw", 600);
  b.coche("MOD_CINTREw", 1);
  // A radius refusal left by the screen pass: the paper pass then stops without a message and
  // leaves the rise empty.
  b.p.m.EtatDessin = 2;
  b.passe(0);
  EXPECT_TRUE(b.fp.messages.empty());
  EXPECT_EQ(b.fleche(), "");
}

TEST(GeometryCintre, AnArcWiderThanItsDiameterIsLeftOutAndTheRestDrawn) {
  // A top rail so wide that its lower arc (7) is shorter in radius than half the opening, or a
  // negative frame head that leaves the outer arc (3) narrower than the door.
  struct {
    double td, toh, rayon;
    std::vector<int> absents;
  } cases[] = {{70, 300, 600, {7}}, {-100, 130, 450, {3}}};
  for (const auto& c : cases) {
    Banc b;
    b.tape("Largw", 1000);
    b.tape("TDw", c.td);
    b.tape("TOHw", c.toh);
    b.tape("Rayonw", c.rayon);
    b.coche("MOD_CINTREw", 1);
    b.passe(1);
    EXPECT_TRUE(b.fp.messages.empty());
    EXPECT_EQ(b.p.m.EtatDessin, 0);
    const Arcs& a = b.p.arcs;
    for (int i = 3; i <= 6; ++i) {
      bool absent = std::find(c.absents.begin(), c.absents.end(), i) != c.absents.end();
      // Only the arcs named for the case are left out; arcs 3 to 6 are checked one by one.
      EXPECT_EQ(a.drawable[i], !absent) << i;
    }
    // Also covers arc 7, which the loop above does not reach.
    for (int i : c.absents) EXPECT_FALSE(a.drawable[i]) << i;
    // Even with an arc left out, every arc value must stay finite and the rise must still read as
    // a number.
    forEachValue(a, [](const char* nom, double v) { EXPECT_TRUE(std::isfinite(v)) << nom; });
    const std::string fleche = b.fleche();
    EXPECT_TRUE(parseNumber(fleche).has_value()) << fleche;
  }
}

TEST(GeometryCintre, FriezeCutOutMeetsTheFriezeEdges) {
  Banc b;
  b.coche("CheckFrisew", 1);
  b.passe(0);
  DefinitionFrise(b.p);
  const Arcs& a = b.p.arcs;
  const double m = 15;
  // The frieze is 140 mm tall; the first arc meets its edge at half of it, and the second, wider
  // by the 15 mm moulding, meets the edge 15 mm nearer the middle.
  const double demiHauteur[] = {0, 140.0 / 2, 140.0 / 2 - m};
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(a.drawable[i]);
    // RayonArc - FlecheArc is the half-width where the edge line meets the circle.
    const double c = a.RayonArc[i] - a.FlecheArc[i];
    EXPECT_NEAR(c * c + demiHauteur[i] * demiHauteur[i], a.RayonArc[i] * a.RayonArc[i], 1e-6);
    // The left part of the circle, symmetric about the horizontal.
    EXPECT_NEAR(a.AngDeb[i] + a.AngFin[i], 2 * kPi, 1e-12);
    EXPECT_NEAR(a.RayonArc[i] * std::cos(a.AngDeb[i]), -c, 1e-6);
  }
  // The cut-out radius is half of Dfrise (300 / 2); the second arc adds the moulding.
  EXPECT_DOUBLE_EQ(a.RayonArc[1], 150);
  EXPECT_DOUBLE_EQ(a.RayonArc[2], 150 + m);

  // No frieze with cut-out: the table keeps what it had.
  Banc sans;
  // A marker value that DefinitionFrise must not touch when the frieze box is unchecked.
  sans.p.arcs.RayonArc[1] = 42;
  sans.passe(0);
  DefinitionFrise(sans.p);
  EXPECT_EQ(sans.p.arcs.RayonArc[1], 42);
}

// ---------------------------------------------------------------------------------------------
// Wild values typed in any field: whatever the outcome, nothing unbounded is ever computed,
// shown or drawn.

void verifieFini(Banc& b, const std::string& ou) {
  // Every field of the geometry and of the arcs, the scale, the rise text and every drawing op on
  // the canvas and on the printer page must be finite.
  forEachValue(b.p.geo, [&](const char* nom, double v) { EXPECT_TRUE(std::isfinite(v)) << ou << " " << nom; });
  forEachValue(b.p.arcs, [&](const char* nom, double v) { EXPECT_TRUE(std::isfinite(v)) << ou << " " << nom; });
  EXPECT_TRUE(std::isfinite(b.p.m.Echelle)) << ou;
  // The rise may be empty, after a refused radius, but otherwise it must read as a number in the
  // locale's decimal.
  const std::string fleche = b.fleche();
  EXPECT_TRUE(fleche.empty() || parseNumber(fleche, b.fp.numberLocale.decimal)) << ou << " Flechew " << fleche;
  for (const RecordingSurface* s : {&b.fp.canvasOf(b.p.DESSIN), &b.fp.printerPage}) {
    for (const DrawOp& op : s->ops) {
      for (double v : {op.a.x, op.a.y, op.b.x, op.b.y, op.radius, op.a0, op.a1})
        EXPECT_TRUE(std::isfinite(v)) << ou << " drawing";
    }
  }
}

// Five values, from -1000 up to 1E308, are tried in every field for both doors, each through a
// screen redraw, a reduced view and a paper pass.
TEST(GeometryWild, WildValuesInEveryFieldNeverGiveAnUnboundedNumber) {
  const char* valeurs[] = {"-1", "-1000", "0", "1E300", "1E308"};
  // Added by hand because the rail count is not in kChamps.
  std::vector<const char*> champs = {"NB_TRbasw"};
  for (const Champ& c : kChamps) champs.push_back(c.control);
  // An arched two-panel door with a frieze; a straight grand cadre with side part, transom,
  // grille bars and glazing bars.
  auto cintree = [](Banc& b) {
    b.tape("Largw", 1000);
    b.tape("Rayonw", 600);
    b.coche("MOD_CINTREw", 1);
    b.coche("CheckFrisew", 1);
  };
  auto droite = [](Banc& b) {
    b.p.m.MOD_2P1V = 0;
    b.p.m.MOD_GC = 1;
    b.p.m.GCHG = 1;
    b.p.m.GCBP = 1;
    b.coche("MOD_TIERCEw", 1);
    b.coche("Check_IMPw", 1);
    b.coche("Check_PetitsBoisw", 1);
    b.coche("Barreaudagew", 1);
  };
  // The unary plus turns each captureless lambda into a plain function pointer, so both share one
  // type in the list.
  for (auto porte : {+cintree, +droite}) {
    for (const char* champ : champs) {
      for (const char* valeur : valeurs) {
        const std::string ou = std::string(champ) + " = " + valeur;
        Banc b;
        porte(b);
        b.tape(champ, valeur);
        // Banc leaves Chargement at 1, which stops redraws; clearing it lets the screen routine
        // actually run.
        b.p.m.Chargement = 0;
        Routine_Dessin_Ecran(b.p);
        verifieFini(b, ou + " (screen)");

        // The same design again, seen reduced, then computed for paper with its frieze arcs.
        Banc r;
        porte(r);
        r.tape(champ, valeur);
        r.p.m.Chargement = 0;
        CmdVueReduite_Click(r.p);
        verifieFini(r, ou + " (reduced view)");

        Banc i;
        porte(i);
        i.tape(champ, valeur);
        i.p.m.Chargement = 0;
        // Answers yes to the print dialog, should one be asked for.
        i.fp.printAnswers = {true};
        i.p.m.Surface = &i.fp.printer();
        i.p.m.DessinEcran = 0;
        // The paper path runs the rules, the drawing and the arch in the program's order; the
        // frieze arcs are worked out only when the pass is accepted.
        DefinitionParametres(i.p);
        DefinitionDessin(i.p);
        PorteCintre(i.p);
        if (i.p.m.EtatDessin == 0) DefinitionFrise(i.p);
        verifieFini(i, ou + " (paper)");
      }
    }
  }
}

}  // namespace

// With the width and the radius at 1E308 and the frame head at -1E308, the height check refuses
// the door, yet the arcs are worked out on these values and must stay finite, and the rise must
// still read as a number.
TEST(GeometryWild, HugeWidthAndRadiusTogetherOnARefusedArchedDoor) {
  // Refused, the pass leaves millimetres as typed, and the arcs still work on them.
  Banc b;
  b.tape("Largw", "1E308");
  b.tape("Rayonw", "1E308");
  b.tape("TDw", "-1E308");
  b.coche("MOD_CINTREw", 1);
  b.passe(1);
  EXPECT_EQ(b.p.m.EtatDessin, 1);
  verifieFini(b, "huge arch");
  EXPECT_TRUE(parseNumber(b.fleche())) << b.fleche();
}

// ---------------------------------------------------------------------------------------------
// Through the main window: the started program with its default sheet, fields typed, buttons.

struct Fenetre {
  ScriptedPlatform fp{VANTORA_DATA_DIR};
  // Built in the constructor body, after the decimal is set, so the program starts with the chosen
  // locale.
  std::unique_ptr<Vantora> prog;
  Form* f = nullptr;

  explicit Fenetre(char decimal = '.') {
    fp.numberLocale.decimal = decimal;
    prog = std::make_unique<Vantora>(fp);
    // Loads the default sheet; the messages it shows are then cleared, so only those of the test
    // are counted.
    prog->start();
    f = &prog->DESSIN;
    fp.messages.clear();
  }
  Program& p() { return *prog; }
  std::vector<std::string> textes() const {
    std::vector<std::string> t;
    for (const auto& m : fp.messages) t.push_back(m.text);
    return t;
  }
};

TEST(GeometryRedraw, TheDimensionMessageExactlyWhereTheDoorIsOutOfRange) {
  struct {
    const char *haut, *larg;
    bool refusee;
  } cases[] = {{"1400", "1060", false}, {"3000", "1060", false}, {"2280", "500", false},
               {"1399", "1060", true},  {"2280", "499", true},   {"", "1060", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.haut) + " x " + c.larg);
    Fenetre w;
    w.f->setText("Hautw", c.haut);
    w.f->setText("Largw", c.larg);
    // Goes through the window's redraw button, so the fields are read from their text as a user
    // typed them.
    w.f->click("Cmd_Redessine");
    const std::vector<std::string> attendu =
        c.refusee ? std::vector<std::string>{kDimensions} : std::vector<std::string>{};
    EXPECT_EQ(w.textes(), attendu);
    EXPECT_EQ(w.p().m.EtatDessin, c.refusee ? 1 : 0);
    // Drawn or refused, the model ends the pass in millimetres.
    EXPECT_EQ(w.p().m.MD, 70);
  }
}

TEST(GeometryRedraw, ArchedDoorRefusedThenAcceptedThroughTheWindow) {
  for (char decimal : {'.', ','}) {
    Fenetre w(decimal);
    w.f->setText("Largw", "1000");
    w.f->setCheck("MOD_CINTREw", 1);
    w.f->setText("Rayonw", "570");
    // 570 is refused with the "changer" wording, and 571 is then accepted with the rise in the
    // locale's decimal.
    w.f->click("Cmd_Redessine");
    EXPECT_EQ(w.textes(), std::vector<std::string>{rayonTropPetit("571", "500", false)});
    EXPECT_EQ(w.p().m.EtatDessin, 2);
    // Cleared so that the second click is judged on its own messages.
    w.fp.messages.clear();
    w.f->setText("Rayonw", "571");
    w.f->click("Cmd_Redessine");
    EXPECT_TRUE(w.fp.messages.empty());
    EXPECT_EQ(w.p().m.EtatDessin, 0);
    EXPECT_EQ(w.f->text("Flechew"), decimal == '.' ? "295.24" : "295,24");
  }
}

TEST(GeometryRedraw, TheFriezeIsCorrectedOnceThroughTheWindow) {
  Fenetre w;
  w.f->setText("Dfrisew", "300");
  w.f->setText("Frisew", "300");
  w.f->click("Cmd_Redessine");
  EXPECT_EQ(w.textes(),
            std::vector<std::string>{"ERREUR : Hauteur frise égale ou supérieure au diamètre de la découpe !"});
  EXPECT_EQ(w.f->text("Frisew"), "299");
  EXPECT_EQ(w.p().m.EtatDessin, 0);
  // The field now holds 299, below the 300 cut-out, so a second redraw shows no new message.
  w.f->click("Cmd_Redessine");
  EXPECT_EQ(w.fp.messages.size(), 1u);
}

TEST(GeometryRedraw, AFieldThatCannotBeReadStopsAPrint) {
  Fenetre w;
  w.f->setText("Mpanw", "quinze");
  // Answers yes to a print dialog, yet an unreadable field must stop the print before any dialog
  // opens.
  w.fp.printAnswers = {true};
  Impression(w.p());
  ASSERT_EQ(w.fp.messages.size(), 1u);
  EXPECT_EQ(w.fp.messages[0].title, "Valeur non valide");
  EXPECT_EQ(w.p().m.EtatDessin, 1);
  // The refusal comes before the dialog and before anything is drawn on the page.
  EXPECT_TRUE(w.fp.printDialogs.empty());
  EXPECT_TRUE(w.fp.printerPage.ops.empty());
  // Once the field is corrected, a screen redraw clears the refusal and the print goes ahead.
  w.f->setText("Mpanw", "15");
  // A successful screen redraw resets the state to 0, which lets the print go ahead.
  w.f->click("Cmd_Redessine");
  Impression(w.p());
  // The count is still 1: only the earlier message, and the print adds none.
  EXPECT_EQ(w.fp.messages.size(), 1u);
  EXPECT_EQ(w.fp.printDialogs.size(), 1u);
}
