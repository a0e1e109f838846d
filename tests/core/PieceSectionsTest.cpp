// Every piece with its section and volume, the glazing units with their make-up, the parts' weights
// and the hardware of the door as drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "commands/CustomerSheet.h"
#include "cutplan/PlanDebit.h"
#include "desktop/Vantora.h"
#include "fabrication/Debits.h"
#include "fabrication/Quincaillerie.h"
#include "model/Vitrage.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"

namespace {

// The shipped sheets the whole-catalogue tests walk through, each opened as VANTORA_DATA_DIR + "/"
// + name + ".des", so "demo13" becomes ".../demo13.des".
const char* const kSheets[] = {"ParamQMB01", "demo01", "demo02", "demo03", "demo04", "demo05", "demo06", "demo07",
                               "demo08",     "demo09", "demo10", "demo11", "demo12", "demo13", "demo14", "demo15"};

// One platform and one started program reused across sheets: the tests open the sheets one after
// another into the same program, so each check reads whatever the last open left in s.p.
struct Shipped {
  // Declared before p because p is built from fp and members are initialised in declaration order.
  ScriptedPlatform fp{VANTORA_DATA_DIR};
  Vantora p{fp};
  Shipped() { p.start(); }
  bool open(const std::string& sheet) {
    // Returns OuvrirFichier's result, which every caller asserts on before reading the door.
    return OuvrirFichier(p, std::string(VANTORA_DATA_DIR) + "/" + sheet + ".des");
  }
};

// Builds a cut-list row by hand; counts and sizes are narrowed to int16_t, so each must stay
// within that range, and fini stays 0 unless given.
LigneDebit ligne(const char* designation, LigneDebit::Nature nature, int nb, int debit, int larg, double ep,
                 int fini = 0) {
  LigneDebit l;
  l.designation = designation;
  l.nature = nature;
  l.nb = static_cast<int16_t>(nb);
  l.debit = static_cast<int16_t>(debit);
  l.larg = static_cast<int16_t>(larg);
  l.fini = static_cast<int16_t>(fini);
  l.ep = ep;
  return l;
}

}  // namespace

// Thickness sums every layer and glass only the panes, a laminated "44.2" counting 4 + 4 + 0.76;
// the triple case gives 3 + 3 + 0.38 = 6.38 of laminate, then 6.38 + 14 + 4 + 14 + 4 = 42.38 in
// all and 6.38 + 4 + 4 = 14.38 of glass.
TEST(Sections, TheGlaziersNotationGivesTheUnitsThicknessAndItsGlass) {
  const struct {
    const char* texte;
    bool lue;
    double epaisseur, verre;
  } cases[] = {
      {"44.2 / 16 argon / 4 FE", true, 28.76, 12.76},   // laminated 4 + 4 + two films of 0.38
      {"4/16/4", true, 24, 8},
      {"  33.1 / 14 argon / 4 / 14 krypton / 4 FE ", true, 42.38, 14.38},  // triple glazing
      {"6", true, 6, 6},
      {"44,2 / 20 / 6", true, 34.76, 14.76},  // a decimal comma
      {"4 / 16", false, 0, 0},                // ends on a cavity
      {"", false, 0, 0},
      {"double vitrage", false, 0, 0},
      {"4 / / 4", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texte);
    const CompositionVitrage v = compositionVitrage(c.texte);
    EXPECT_EQ(v.lue, c.lue);
    // A refused text must give zero for both figures, not a partial sum: "4 / 16" would otherwise
    // read as 20.
    EXPECT_NEAR(v.epaisseur, c.epaisseur, 1e-9);
    EXPECT_NEAR(v.verre, c.verre, 1e-9);
  }
  // The default make-up must itself be readable, since unreadable settings fall back to it.
  EXPECT_TRUE(compositionVitrage(kCompositionVitrageDefaut).lue);
}

// Timber volume is nb x debit x larg x ep in mm³ divided by 1e6, i.e. dm³: two rows of 1000 x 100
// x 50 give 10.
TEST(Sections, EveryPieceOfEveryShippedSheetHasItsThicknessAndEveryMemberItsVolume) {
  Shipped s;
  for (const char* sheet : kSheets) {
    SCOPED_TRACE(sheet);
    ASSERT_TRUE(s.open(sheet));
    const Debits d = piecesDeLaPorte(s.p);
    ASSERT_FALSE(d.lignes.empty());
    double bois = 0;
    for (const LigneDebit& l : d.lignes) {
      SCOPED_TRACE(l.designation);
      EXPECT_GT(l.ep, 0);
      if (l.nature == LigneDebit::Nature::Bois) {
        // Uses the rough length debit, whereas the weight test below weighs by the finished
        // length.
        EXPECT_NEAR(l.volume, double(l.nb) * l.debit * l.larg * l.ep / 1e6, 0.05);
        EXPECT_GT(l.volume, 0);
        bois += l.volume;
      } else {
        EXPECT_EQ(l.volume, 0) << "a panel or a glazing unit is not timber bought by the bar";
      }
      if (l.nature == LigneDebit::Nature::Vitrage) {
        // 28.8 is the 28.76 of the default make-up shown to one decimal.
        EXPECT_EQ(l.ep, 28.8);
        EXPECT_EQ(l.composition, "44.2 / 16 argon / 4 FE, intercalaire warm edge");
      } else {
        EXPECT_EQ(l.composition, "");
      }
    }
    // The plan is built from this one sheet, and none of its sections may carry a zero thickness.
    EXPECT_NEAR(totalDebit(d.lignes).boisDm3, bois, 0.05) << "the total counts every member";
    // The plan buys no section without a thickness.
    const PlanDebit plan = calculePlan({fichePlan(s.p, sheet)}, ReglagesPlan{});
    for (const SectionPlan& sec : plan.sections) EXPECT_GT(sec.ep, 0) << sec.larg;
  }
}

// Each kind gets a value distinct from the others and from the defaults, so a row that reads the
// wrong field shows.
TEST(Sections, EachKindOfPieceTakesTheThicknessOfTheProfileWindow) {
  // Each value apart from the others and the defaults, so that a row taking another kind's shows.
  const struct {
    const char* mot;
    double DoorModel::*champ;
    double valeur;
  } kinds[] = {{"MOULURE", &DoorModel::EpMoulure, 19},     {"PARCLOSE", &DoorModel::EpParclose, 14},
               {"PETITS BOIS", &DoorModel::EpPetitsBois, 13}, {"BARREAUX", &DoorModel::EpBarreaux, 33},
               {"GRAND CADRE", &DoorModel::EpGC, 41},       {"PANNEAU", &DoorModel::EpPanneau, 22}};
  std::map<std::string, int> seen;
  Shipped s;
  for (const char* sheet : kSheets) {
    SCOPED_TRACE(sheet);
    ASSERT_TRUE(s.open(sheet));
    // Set again after each open, so every sheet's rows are checked against these values.
    for (const auto& k : kinds) s.p.m.*k.champ = k.valeur;
    for (const LigneDebit& l : piecesDeLaPorte(s.p).lignes) {
      if (l.nature == LigneDebit::Nature::Vitrage) continue;
      for (const auto& k : kinds) {
        // A panel is a panel, whatever holds it.
        const bool panneau = l.nature == LigneDebit::Nature::Panneau;
        // A panel row is matched only against EpPanneau and a non-panel row never is, even if its
        // designation contains "PANNEAU"; the first word found decides and the loop breaks.
        if (panneau != (k.champ == &DoorModel::EpPanneau) || l.designation.find(k.mot) == std::string::npos) continue;
        EXPECT_EQ(l.ep, k.valeur) << l.designation;
        ++seen[k.mot];
        break;
      }
    }
  }
  // Every kind must be met on at least one sheet, or its expectation above proved nothing.
  for (const auto& k : kinds) EXPECT_GT(seen[k.mot], 0) << "no shipped sheet has a row of " << k.mot;
}

// Triple make-up: 6.38 + 14 + 4 + 14 + 4 = 42.38, shown as 42.4 on the rows, in the plan and in
// the CSV.
TEST(Sections, TheUnitOfTheSettingsIsTheOneOfTheRowsAndOfTheGlassOrder) {
  Shipped s;
  ASSERT_TRUE(s.open("demo13"));
  // Changed after the sheet is open: the plan reads the settings when built, not when the sheet
  // loads.
  s.fp.settings[kCleCompositionVitrage] = "33.1 / 14 argon / 4 / 14 argon / 4 FE";
  s.fp.settings[kCleIntercalaire] = "aluminium";
  const PlanDebit plan = calculePlan({fichePlan(s.p, "demo13")}, ReglagesPlan{});
  ASSERT_FALSE(plan.vitrages.empty());
  for (const VitragePlan& v : plan.vitrages) {
    EXPECT_EQ(v.ep, 42.4);
    EXPECT_EQ(v.composition, "33.1 / 14 argon / 4 / 14 argon / 4 FE, intercalaire aluminium");
  }
  EXPECT_NE(vitragesCsv(plan).find(",42.4,\"33.1 / 14 argon / 4 / 14 argon / 4 FE, intercalaire aluminium\""),
            std::string::npos)
      << vitragesCsv(plan);
  // A make-up edited by hand into something unreadable gives way to the usual unit.
  s.fp.settings[kCleCompositionVitrage] = "triple";
  // An unreadable setting brings back the default unit's 28.8.
  for (const LigneDebit& l : piecesDeLaPorte(s.p).lignes) {
    if (l.nature == LigneDebit::Nature::Vitrage) {
      EXPECT_EQ(l.ep, 28.8);
    }
  }
}

TEST(Weight, EveryAssemblyWeighsItsPiecesAsTheyAreFinished) {
  using N = LigneDebit::Nature;
  LigneDebit verre = ligne("VITRAGE ISOLANT A PLEIN", N::Vitrage, 1, 1000, 500, 28.8);
  verre.composition = "44.2 / 16 argon / 4 FE, intercalaire warm edge";
  // A half-round glass: 800 wide, springing at 300, radius 400.
  LigneDebit arrondi = ligne("VITRAGE IMPOSTE", N::Vitrage, 1, 700, 800, 24);
  arrondi.composition = "4 / 16 / 4";
  arrondi.cintre = {true, 400, 400, 800, 400, 300};
  // A sixth of a ring between radii 900 and 1000: its outer chord is the radius.
  LigneDebit courbe = ligne("TRAVERSE DORMANTE", N::Bois, 1, 1040, 200, 50, 1000);
  courbe.cintre = {true, 900, 1000, 1000, 134, 0};
  const std::vector<LigneDebit> lignes = {
      ligne("BATTANTS", N::Bois, 2, 1040, 100, 50, 1000),           // 2 x 1000 x 100 x 50 (not the rough 1040)
      ligne("PANNEAUX BAS FINIS A PLEIN", N::Panneau, 2, 500, 400, 25),  // 2 x 500 x 400 x 25
      verre,                                                          // 0.5 m² of 12.76 mm of glass
      ligne("TRAVERSE FIXE BASSE", N::Bois, 1, 500, 100, 40),          // the side part's
      arrondi,                                                        // the transom's
      courbe,
  };
  // Each part to the tenth of a kilogram.
  const PoidsPorte p = poidsDesPieces(lignes, 700);
  // A tenth of a kilogram, widened by 1e-9 so a figure landing exactly on the half still passes.
  const double dixieme = 0.05 + 1e-9;
  const double pi = 3.14159265358979;
  EXPECT_NEAR(p.vantail, 0.7 * (2 * 1000 * 100 * 50 + 2 * 500 * 400 * 25) / 1e6 + 0.5 * 2.5 * 12.76, dixieme);
  EXPECT_NEAR(p.tierce, 0.7 * 500 * 100 * 40 / 1e6, dixieme);
  EXPECT_NEAR(p.imposte, (800 * 300 + pi * 400 * 400 / 2) / 1e6 * 2.5 * 8, dixieme);
  EXPECT_NEAR(p.dormant, 0.7 * (pi / 6) * (1000.0 * 1000 - 900 * 900) * 50 / 1e6, dixieme);
}

// Limits inclusive: 2250 mm and 80 kg still take 3; 2300 mm or 81 kg take 4; 121 kg takes 5; 2400
// mm with 130 kg takes 6.
TEST(Weight, TheHingesFollowTheLeafsHeightAndWeight) {
  const struct {
    double hauteur, poids;
    int paumelles;
  } cases[] = {{2150, 60, 3}, {2250, 80, 3}, {2300, 60, 4}, {2150, 81, 4}, {2150, 120, 4},
               {2150, 121, 5}, {2400, 130, 6}, {2500, 300, 6}};
  for (const auto& c : cases)
    EXPECT_EQ(nombrePaumelles(c.hauteur, c.poids), c.paumelles) << c.hauteur << " mm, " << c.poids << " kg";
}

TEST(Hardware, TheLockHandlesHingesAndThresholdOfTheDoorAsDrawn) {
  Shipped s;
  ASSERT_TRUE(s.open("demo13"));
  // Keys each article by its designation up to the first comma; recomputed on every call, so later
  // model changes show.
  const auto articles = [&s] {
    const Debits d = piecesDeLaPorte(s.p);
    std::map<std::string, ArticleQuincaillerie> out;
    for (const ArticleQuincaillerie& a : quincaillerie(s.p.m, d, poidsDeLaPorte(d, s.p.m).vantail))
      out[a.designation.substr(0, a.designation.find(','))] = a;
    return out;
  };
  auto q = articles();
  ASSERT_TRUE(q.count("SERRURE A CYLINDRE"));
  // The lock's first dimension is the handle axis.
  EXPECT_EQ(q["SERRURE A CYLINDRE"].cotes[0].valeur, s.p.m.AxePoignee) << "the lock at the handle's axis";
  ASSERT_TRUE(q.count("PAUMELLES"));
  EXPECT_EQ(q["PAUMELLES"].nb, 3);
  EXPECT_EQ(q["PAUMELLES"].regle, kReglePaumelles);
  ASSERT_TRUE(q.count("PROFIL DE SEUIL ALUMINIUM"));
  // A heavier species: the same leaf hangs on more hinges once past 80 kg.
  const double chene = poidsDeLaPorte(piecesDeLaPorte(s.p), s.p.m).vantail;
  s.p.m.Essence = "Azobé";
  const double azobe = poidsDeLaPorte(piecesDeLaPorte(s.p), s.p.m).vantail;
  EXPECT_GT(azobe, chene);
  if (azobe > 80) {
    EXPECT_GT(articles()["PAUMELLES"].nb, 3);
  }
  // A fixed leaf has no lock, handle nor hinges; a door without its frame no threshold.
  s.p.m.FER_FX = 1;
  s.p.m.DesDormNon = 1;
  q = articles();
  EXPECT_FALSE(q.count("SERRURE A CYLINDRE"));
  EXPECT_FALSE(q.count("PAUMELLES"));
  EXPECT_FALSE(q.count("BEQUILLES DOUBLES SUR PLAQUES"));
  EXPECT_FALSE(q.count("PROFIL DE SEUIL ALUMINIUM"));
}
