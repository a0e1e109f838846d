// The price estimate: base by family, options, arched and tierce factors, the hidden field.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "commands/Prix.h"
#include "desktop/Vantora.h"
#include "commands/Redessin.h"
#include "program/Program.h"
#include "platform/ScriptedPlatform.h"

namespace {

// The ceiling prices saturate to instead of wrapping negative.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Fields in aggregate order: family, arched, tierce, weather bar, frieze, bars, glazing bars
// drawn, horizontal and vertical counts, carried base; {&DoorModel::MOD_GC, 0, 1, 1, 1} is a grand
// cadre with tierce, weather bar and frieze.
struct Door {
  int16_t DoorModel::*famille = nullptr;  // nullptr: no family chosen yet
  int16_t cintre = 0, tierce = 0, jetEau = 0, frise = 0, barreaux = 0, pbDessines = 0;
  double h = 0, v = 0;
  int32_t previousBase = 0;
};

// Sets a family flag only when one is given, and seeds PX_base with the carried base that a
// no-family door keeps.
void apply(Program& p, const Door& d) {
  DoorModel& m = p.m;
  if (d.famille) m.*d.famille = 1;
  m.MOD_CINTRE = d.cintre;
  m.MOD_TIERCE = d.tierce;
  m.CheckJetEau = d.jetEau;
  m.CheckFrise = d.frise;
  m.Barreaudage = d.barreaux;
  p.geo.PBDessines = d.pbDessines;
  m.NB_PB_Horiz = d.h;
  m.NB_PB_Verti = d.v;
  m.PX_base = d.previousBase;
}

// Grand cadre 8700, ×1.35 with tierce = 11745, ×1.7 arched = 14790; weather bar 250 and frieze 600
// add 850. Glazing bars cost 35 each, counted h x v + h + v: 2 x 3 gives 11 = 385, 30 x 30 gives
// 960 = 33600, 0.5 gives 17.5, rounded to 18. Carried 30 ×1.35 = 40.5 gives 40, carried 5 ×1.7 =
// 8.5 gives 8.
TEST(Price, EstimatesOfTypicalDoors) {
  struct Case {
    const char* what;
    Door door;
    int32_t base, petitsBois, total;
  } cases[] = {
      {"grand cadre, tierce, weather bar, frieze", {&DoorModel::MOD_GC, 0, 1, 1, 1}, 11745, 0, 12595},
      {"arched grand cadre", {&DoorModel::MOD_GC, 1}, 14790, 0, 14790},
      {"grand jour, 2 x 3 glazing bars drawn", {&DoorModel::MOD_GJ, 0, 0, 0, 0, 0, 1, 2, 3}, 3800, 385, 4185},
      {"glazing bars not drawn cost nothing", {&DoorModel::MOD_GJ, 0, 0, 0, 0, 0, 0, 2, 3}, 3800, 0, 3800},
      {"arched four panels", {&DoorModel::MOD_4P, 1}, 9010, 0, 9010},
      {"one panel one glass with bars", {&DoorModel::MOD_1P1V, 0, 0, 0, 0, 1}, 4300, 0, 4900},
      {"central panel", {&DoorModel::MOD_CENTRAL}, 6300, 0, 6300},
      {"two panels one glass", {&DoorModel::MOD_2P1V}, 5300, 0, 5300},
      // Beyond 16 bits: 30 + 30 x 31 bars.
      {"grand jour, 30 x 30 glazing bars", {&DoorModel::MOD_GJ, 0, 0, 0, 0, 0, 1, 30, 30}, 3800, 33600, 37400},
      // With no family the base carries over; halves go to the even neighbour.
      {"no family, tierce, 30 carried", {nullptr, 0, 1, 0, 0, 0, 0, 0, 0, 30}, 40, 0, 40},
      {"no family, arched, 5 carried", {nullptr, 1, 0, 0, 0, 0, 0, 0, 0, 5}, 8, 0, 8},
      {"a fraction of a glazing bar", {&DoorModel::MOD_GJ, 0, 0, 0, 0, 0, 1, 0.5, 0}, 3800, 18, 3818},
  };
  for (const Case& c : cases) {
    // A fresh, unstarted program per case, so no case inherits another's flags.
    ScriptedPlatform fp(VANTORA_DATA_DIR);
    Vantora p(fp);
    apply(p, c.door);
    CalculPrix(p);
    EXPECT_EQ(p.m.PX_base, c.base) << c.what;
    EXPECT_EQ(p.m.PX_PetitsBois, c.petitsBois) << c.what;
    EXPECT_EQ(p.m.PX_total, c.total) << c.what;
  }
}

// GJ and GC both set yet the base is GC's 8700, so GC is tested after GJ.
TEST(Price, TheLastFamilyTestedWins) {
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  Vantora p(fp);
  p.m.MOD_GJ = p.m.MOD_GC = 1;
  CalculPrix(p);
  EXPECT_EQ(p.m.PX_base, 8700);
}

TEST(Price, HugeAmountsSaturateInsteadOfWrapping) {
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  Vantora p(fp);
  // A million by a million glazing bars overflows 32 bits; the result must pin at kMax.
  apply(p, {&DoorModel::MOD_GJ, 0, 0, 1, 1, 1, 1, 1e6, 1e6});
  CalculPrix(p);
  EXPECT_EQ(p.m.PX_PetitsBois, kMax);
  EXPECT_EQ(p.m.PX_total, kMax);

  // An arched door with no family multiplies its carried base on every redraw.
  Vantora q(fp);
  apply(q, {nullptr, 1, 1, 1, 0, 0, 0, 0, 0, 8700});
  // Each call multiplies the carried base by the arch and tierce factors again; 60 calls run far
  // past 32 bits.
  for (int i = 0; i < 60; ++i) CalculPrix(q);
  EXPECT_EQ(q.m.PX_base, kMax);
  EXPECT_EQ(q.m.PX_total, kMax);
}

TEST(Price, TheFieldShowsTheTotalOnlyWhenItsBoxIsTicked) {
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  Vantora p(fp);
  p.start();
  // Unticked at start: the total is computed but the field stays empty.
  EXPECT_EQ(p.DESSIN.check("Check_PX"), 2);
  apply(p, {&DoorModel::MOD_GC, 0, 1, 1, 1});
  CalculPrix(p);
  AffichePrix(p);
  EXPECT_EQ(p.m.PX_total, 12595);
  EXPECT_EQ(p.DESSIN.text("PX_totalw"), "");
  // The default door made a grand cadre with weather bar and frieze: every redraw ends here.
  p.DESSIN.select("OptionGC1");
  EXPECT_EQ(p.m.PX_total, 8700 + 250 + 600);
  EXPECT_EQ(p.DESSIN.text("PX_totalw"), "");

  // Ticked only now, so the same door's total finally reaches the field.
  p.DESSIN.at("Check_PX").check = 1;
  apply(p, {&DoorModel::MOD_GC, 0, 1, 1, 1});
  CalculPrix(p);
  AffichePrix(p);
  EXPECT_EQ(p.DESSIN.text("PX_totalw"), "12595");
}

}  // namespace
