// The thermal estimate: the parts' areas read off the door drawn, the inputs' tables, Ud, the
// thresholds and the settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/SheetLoad.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"
#include "thermal/Thermique.h"

namespace {

// A program without windows holding a door typed field by field: 2150 x 900, frame 58, stiles 110,
// rails 110 / 150 / 200 with 12 mm of overlap on the frame, oak 68 mm thick; one glass above the
// middle rail, one panel below.
struct Porte {
  ScriptedPlatform platform{VANTORA_DATA_DIR};
  Program p{platform};
  DoorModel& m = p.m;

  Porte() {
    platform.dirs.userData.clear();
    loadStartingDesign(p);
    m.Essence = "Chêne";
    m.Haut = 2150, m.Larg = 900, m.MD = 58, m.TD = 58, m.Bat = 110, m.TOH = 110, m.TOB = 200, m.TOM = 150;
    m.RecBatDorm = 12, m.RecTOTD = 12, m.JeuSousPorte = 10, m.AxeTRmil = 1000, m.AxePoignee = 1000, m.FV = 20;
    m.EP = 68, m.NB_TRbas = 1, m.Frise = 100, m.Dfrise = 300;
    m.MOD_GC = m.MOD_GJ = m.MOD_CENTRAL = m.MOD_4P = m.MOD_2P1V = 0;
    m.MOD_1P1V = 1;
    m.GCBP = m.GCHP = m.GCHG = m.GCHGPil = m.GCSansPil = 0;
    m.CheckTOM = 1, m.CheckPilB = m.CheckPilH = m.CheckFrise = m.Check_FriseDR = m.CheckJetEau = 0;
    m.Barreaudage = m.Check_PetitsBois = m.Check_Mb = 0;
    m.MOD_CINTRE = m.MOD_TIERCE = m.Check_IMP = m.DesDormNon = m.SansRegles = 0;
  }
  std::optional<EstimationThermique> estime(const ReglagesThermiques& r = {}) { return estimationThermique(p, r); }
};

// The area of the circle of radius r cut off by a chord `rise` below its top, mm².
double segment(double r, double rise) {
  return r * r * std::acos((r - rise) / r) - (r - rise) * std::sqrt(2 * r * rise - rise * rise);
}

}  // namespace

TEST(Thermique, ARectangularDoorWithOneGlassAndOnePanelByHand) {
  Porte porte;
  const DoorModel before = porte.m;
  const auto e = porte.estime();
  ASSERT_TRUE(e);
  EXPECT_EQ(porte.m, before);  // the program is left as it was
  const GeometrieThermique& g = e->geometrie;
  // Leaf opening: stiles' inner edges at 58 + 110 - 12 = 156 and 744; head rail's lower edge at
  // 156, middle rail 1065 to 1215, bottom rail's top at 2140 - 200 = 1940.
  EXPECT_NEAR(g.A, 0.9 * 2.15, 1e-9);
  EXPECT_NEAR(g.Ag, 0.588 * 0.909, 1e-9);
  EXPECT_NEAR(g.Ap, 0.588 * 0.725, 1e-9);
  EXPECT_NEAR(g.Af, 1.935 - 0.534492 - 0.4263, 1e-9);
  EXPECT_NEAR(g.lg, 2 * (0.588 + 0.909), 1e-9);
  EXPECT_NEAR(g.lp, 2 * (0.588 + 0.725), 1e-9);
  // Oak (710 kg/m³) is a hardwood: 68 mm between 2.20 at 60 and 2.08 at 70. Its λ 0.1825 makes a
  // 27 mm panel 1 / (0.17 + 0.027 / 0.1825).
  EXPECT_NEAR(e->Uf, 2.104, 1e-9);
  EXPECT_NEAR(e->Up, 3.1452, 1e-4);
  EXPECT_NEAR(e->Ud, 2.1489, 1e-4);
  double parts = 0;
  for (const TermeThermique& t : e->termes) parts += t.part;
  EXPECT_NEAR(parts, 100, 1e-9);
  EXPECT_EQ(ligneUd(e), "Ud ≈ 2,15 W/m²·K");
}

TEST(Thermique, TheInputsGivenReplaceTheTablesAndTheBuildUp) {
  Porte porte;
  ReglagesThermiques r;
  r.ug = 0.6, r.psiG = 0.04, r.up = 0.8, r.uf = 1.5, r.psiP = 0.02;
  const auto e = porte.estime(r);
  ASSERT_TRUE(e);
  const GeometrieThermique& g = e->geometrie;
  EXPECT_NEAR(e->Ud, (g.Ag * 0.6 + g.Ap * 0.8 + g.Af * 1.5 + g.lg * 0.04 + g.lp * 0.02) / g.A, 1e-12);
  // An insulated panel described layer by layer: 6 mm of oak, 24 mm of foam at 0.035, 6 mm of oak.
  ReglagesThermiques isolant;
  isolant.panneau = *lireCouches("6;24/0,035;6");
  EXPECT_NEAR(porte.estime(isolant)->Up, 1 / (0.17 + 0.012 / 0.1825 + 0.024 / 0.035), 1e-12);
}

TEST(Thermique, AnArchedDoorMeasuresItsArches) {
  Porte porte;
  DoorModel& m = porte.m;
  m.MOD_1P1V = 0, m.MOD_GJ = 1, m.CheckTOM = 0, m.MOD_CINTRE = 1, m.Rayon = 800;
  const auto e = porte.estime();
  ASSERT_TRUE(e);
  const GeometrieThermique& g = e->geometrie;
  // The frame's outer arc spans the whole width: 800 radius, 900 chord.
  const double f3 = 800 - std::sqrt(800.0 * 800 - 450 * 450);
  EXPECT_NEAR(g.A, (900 * (2150 - f3) + segment(800, f3)) / 1e6, 1e-9);
  // The glass under the head rail's inner arc: radius 800 - 58 - 110 + 12 = 644 over the 588 mm
  // between the stiles, springing at 800 - 644 + its rise, down to the bottom rail at 1940.
  const double f7 = 644 - std::sqrt(644.0 * 644 - 294 * 294), naissance = 800 - 644 + f7;
  EXPECT_NEAR(g.Ag, (588 * (1940 - naissance) + segment(644, f7)) / 1e6, 1e-9);
  EXPECT_NEAR(g.lg, (2 * (1940 - naissance) + 588 + 2 * 644 * std::asin(294.0 / 644)) / 1e3, 1e-9);
  EXPECT_EQ(g.Ap, 0);
  // A semicircular head: the outline is a half disc on a rectangle.
  m.Rayon = 450;
  const auto plein = porte.estime();
  ASSERT_TRUE(plein);
  EXPECT_NEAR(plein->geometrie.A, (900 * (2150 - 450) + 3.14159265358979 * 450 * 450 / 2) / 1e6, 1e-9);
}

TEST(Thermique, ASidePartAndATransomAddTheirGlassAndTheirOutline) {
  Porte porte;
  DoorModel& m = porte.m;
  m.MOD_TIERCE = 1, m.FXla = 400, m.FXpil = 90, m.Check_FXto = 0;
  m.Check_IMP = 1, m.HaImp = 400, m.Mimp = 58, m.TBimp = 58, m.THimp = 58, m.Check_PilIMP = 1, m.PILimp = 60;
  const auto e = porte.estime();
  ASSERT_TRUE(e);
  const GeometrieThermique& g = e->geometrie;
  EXPECT_NEAR(g.A, (1300 * 2150 + 1300 * 400) / 1e6, 1e-9);
  // Side glass 310 x 1882 (pilette to jamb, head to bottom rail); two transom lights 562 x 284.
  const double leaf = 588 * 909, side = 310 * 1882, transom = 2 * 562 * 284;
  EXPECT_NEAR(g.Ag, (leaf + side + transom) / 1e6, 1e-9);
  EXPECT_NEAR(g.lg, (2 * (588 + 909) + 2 * (310 + 1882) + 4 * (562 + 284)) / 1e3, 1e-9);
  EXPECT_NEAR(g.Ap, 0.4263, 1e-9);
  EXPECT_NEAR(g.Af + g.Ag + g.Ap, g.A, 1e-12);
}

TEST(Thermique, EveryFamilyFillsItsOpeningsInsideItsOutline) {
  struct Cas {
    const char* famille;
    int16_t DoorModel::*drapeau;
    int vitrages, panneaux;
  } cas[] = {{"grand jour", &DoorModel::MOD_GJ, 1, 0},      {"1 panneau 1 vitre", &DoorModel::MOD_1P1V, 1, 1},
             {"2 panneaux 1 vitre", &DoorModel::MOD_2P1V, 1, 2}, {"4 panneaux", &DoorModel::MOD_4P, 0, 4},
             {"cinq panneaux", &DoorModel::MOD_CENTRAL, 0, 5}, {"grand cadre", &DoorModel::MOD_GC, 0, 4}};
  for (const Cas& c : cas) {
    Porte porte;
    DoorModel& m = porte.m;
    m.MOD_1P1V = 0;
    m.*c.drapeau = 1;
    m.PilB = 90, m.PanneauCentral = 300, m.TRpanCentral = 80;
    m.rGC = 10, m.GCplein = 60, m.PilGCplein = 60, m.GCBP = m.GCHP = c.drapeau == &DoorModel::MOD_GC;
    const auto g = geometrieThermique(porte.p);
    ASSERT_TRUE(g) << c.famille;
    int v = 0, pan = 0;
    for (const ZoneThermique& z : g->remplissages) (z.nature == ZoneThermique::Nature::Vitrage ? v : pan)++;
    EXPECT_EQ(v, c.vitrages) << c.famille;
    EXPECT_EQ(pan, c.panneaux) << c.famille;
    EXPECT_GT(g->Af, 0.5) << c.famille;
  }
}

TEST(Thermique, ARefusedDesignHasNoEstimate) {
  Porte porte;
  porte.m.Larg = 3000;  // wider than the drawing accepts
  EXPECT_FALSE(porte.estime());
  EXPECT_EQ(ligneUd(porte.estime()), "");
  Porte cintre;
  cintre.m.MOD_CINTRE = 1, cintre.m.Rayon = 300;  // below half the width
  EXPECT_FALSE(cintre.estime());
  EXPECT_TRUE(cintre.platform.messages.empty());
}

TEST(Thermique, TheFrameTablesAreInterpolatedByThicknessAndClass) {
  const struct {
    double ep;
    bool dur;
    double uf;
  } cas[] = {{60, true, 2.20},  {70, true, 2.08},  {80, true, 1.96},   {65, true, 2.14},  {75, false, 1.725},
             {60, false, 1.93}, {80, false, 1.67}, {56, true, 2.248}, {90, false, 1.56}, {200, true, 1.48},
             {10, false, 2.23}};
  for (const auto& c : cas) EXPECT_NEAR(ufBois(c.ep, c.dur), c.uf, 1e-9) << c.ep << (c.dur ? " dur" : " tendre");
}

TEST(Thermique, ThresholdsAreMetByTheFigureStated) {
  Porte porte;
  ReglagesThermiques r;
  r.uf = 1.3, r.up = 0.9, r.ug = 1.0, r.psiG = 0.05;
  r.seuils = {{1.7, "TVA"}, {1.0, "Passif"}};
  const auto e = porte.estime(r);
  ASSERT_TRUE(e);
  ASSERT_EQ(e->seuils.size(), 2u);
  EXPECT_LT(e->Ud, 1.7);
  EXPECT_TRUE(e->seuils[0].respecte);
  EXPECT_FALSE(e->seuils[1].respecte);
  EXPECT_EQ(texteConstat(e->seuils[0]), "Ud ≤ 1,7 W/m²·K (TVA) : atteint.");
  EXPECT_EQ(texteConstat(e->seuils[1]), "Ud ≤ 1 W/m²·K (Passif) : non atteint.");
  // A threshold equal to the figure as stated (to the hundredth) is met.
  r.seuils = {{std::round(e->Ud * 100) / 100, "juste"}};
  EXPECT_TRUE(porte.estime(r)->seuils[0].respecte);
}

TEST(Thermique, ValuesOutOfRangeAreRefusedByName) {
  const struct {
    void (*change)(ReglagesThermiques&);
    const char* nomme;
  } cas[] = {
      {[](ReglagesThermiques& r) { r.ug = -1; }, "Ug"},
      {[](ReglagesThermiques& r) { r.psiG = 1.5; }, "Ψg"},
      {[](ReglagesThermiques& r) { r.psiP = -0.1; }, "Ψp"},
      {[](ReglagesThermiques& r) { r.up = 0; }, "Up"},
      {[](ReglagesThermiques& r) { r.uf = NAN; }, "Uf"},
      {[](ReglagesThermiques& r) { r.panneau = {{27, 0.0}}; }, "λ"},
      {[](ReglagesThermiques& r) { r.panneau = {{-3, {}}}; }, "épaisseur"},
      {[](ReglagesThermiques& r) { r.seuils = {{0, "TVA"}}; }, "TVA"},
  };
  EXPECT_EQ(verifieReglagesThermiques({}), "");
  Porte porte;
  for (const auto& c : cas) {
    ReglagesThermiques r;
    c.change(r);
    EXPECT_NE(verifieReglagesThermiques(r).find(c.nomme), std::string::npos) << verifieReglagesThermiques(r);
    EXPECT_FALSE(porte.estime(r)) << c.nomme;
  }
}

TEST(Thermique, TheSettingsAreKeptAndReadBack) {
  ScriptedPlatform platform{VANTORA_DATA_DIR};
  EXPECT_EQ(lireReglagesThermiques(platform), ReglagesThermiques{});
  ReglagesThermiques r;
  r.ug = 0.7, r.bordChaud = false, r.psiG = 0.08, r.panneau = {{6, {}}, {24, 0.035}, {6, {}}}, r.up = 0.9;
  r.psiP = 0.01, r.seuils = {{1.5, "Label | maison"}}, r.fabricant = "Menuiserie Durand";
  r.adresse = "3 rue du Bois, 21000 Dijon", r.permeabiliteAir = "4";
  ecrireReglagesThermiques(platform, r);
  ReglagesThermiques lu = lireReglagesThermiques(platform);
  EXPECT_EQ(lu.seuils[0].texte, "Label / maison");  // the separator cannot be kept in a text
  lu.seuils[0].texte = r.seuils[0].texte;
  EXPECT_EQ(lu, r);
  EXPECT_FALSE(lireCouches("27;abc"));
  EXPECT_FALSE(lireCouches(""));
}
