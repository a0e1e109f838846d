// The elevation as drawn: rails, hardware, friezes, grand cadres, glazing bars, and the title block.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DoorBench.h"
#include "PageGeometry.h"
#include "elevation/Elevation.h"
#include "commands/CustomerSheet.h"

namespace {

using Ops = std::vector<DrawOp>;
using Match = std::function<bool(const DrawOp&)>;

constexpr Rgb kWhite{255, 255, 255};
const std::string kTitle = "DESSIN D'UNE PORTE D'ENTREE EN BOIS MASSIF";

// Recorded coordinates are doubles computed along two paths; half a twip tells them apart.
bool at(double a, double b) { return std::fabs(a - b) <= 0.5; }
bool at(PointTw p, double x, double y) { return at(p.x, x) && at(p.y, y); }

std::vector<DrawOp> find(const Ops& ops, DrawOp::Kind kind, const Match& test = {}) {
  std::vector<DrawOp> out;
  for (const DrawOp& op : ops)
    if (op.kind == kind && (!test || test(op))) out.push_back(op);
  return out;
}

bool white(const DrawOp& op) { return op.pen.colour == kWhite; }

// A segment from (x1, y1) to (x2, y2), in either direction.
Match joining(double x1, double y1, double x2, double y2) {
  return [=](const DrawOp& op) {
    return (at(op.a, x1, y1) && at(op.b, x2, y2)) || (at(op.a, x2, y2) && at(op.b, x1, y1));
  };
}

// A horizontal segment at y from x1 to x2, in either direction.
Match across(double y, double x1, double x2) { return joining(x1, y, x2, y); }

std::vector<DrawOp> texts(const Ops& ops, const std::string& prefix) {
  return find(ops, DrawOp::Text, [&](const DrawOp& op) { return op.text.rfind(prefix, 0) == 0; });
}

// The index of the first op that passes the test, or -1.
int indexOf(const Ops& ops, const Match& test) {
  for (size_t i = 0; i < ops.size(); ++i)
    if (test(ops[i])) return static_cast<int>(i);
  return -1;
}

struct Bench : DoorBench {
  void redraw() { Routine_Dessin_Ecran(p); }
  const Ops& ops() const { return canvas.ops; }
  // The door's coordinates where the view drew them.
  Geometry g() const { return surLaPage(p.geo); }
  Arcs a() const { return surLaPage(p.arcs, p.geo.vue); }
  double E() const { return p.m.Echelle; }
  std::vector<DrawOp> segments(const Match& test = {}) const { return find(ops(), DrawOp::Segment, test); }
  // The handle: a bar 16 mm high on the handle axis.
  std::vector<DrawOp> handles() const {
    const double y = g().YAxePoignee, h = 8 * E();
    return find(ops(), DrawOp::Rectangle, [&](const DrawOp& op) { return at(op.a.y, y - h) && at(op.b.y, y + h); });
  }
};

// ---------------------------------------------------------------------------------------------
// Rails, hardware and frame.

TEST(ElevationRails, StackedBottomRailJointsStopAtTheWeatherBar) {
  struct Case {
    const char* what;
    const char* nb;
    int jetEau;
    const char* hauteurJetEau;
    std::vector<double> joints;  // thirds of the bottom rail's height, from its top
  } cases[] = {
      {"three rails", "3", 0, "15", {1, 2}},
      {"three rails, low weather bar", "3", 1, "65", {1, 2}},
      {"three rails, weather bar over the lower joint", "3", 1, "150", {1}},
      {"three rails, weather bar over both joints", "3", 1, "250", {1}},
      {"one rail", "1", 0, "15", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    b.f.setText("NB_TRbasw", c.nb);
    b.f.setText("JetEauw", c.hauteurJetEau);
    b.f.setCheck("CheckJetEauw", c.jetEau);
    b.redraw();
    const Geometry& g = b.g();
    const double haut = (g.YBasOuv - g.YTOB) / 3;
    std::vector<double> joints;
    for (const DrawOp& s : b.segments([&](const DrawOp& op) {
           return at(op.a.y, op.b.y) && op.a.y > g.YTOB + 0.5 && op.a.y < g.YBasOuv - 0.5 &&
                  across(op.a.y, g.XBatG, g.XBatD)(op);
         }))
      joints.push_back(std::round((s.a.y - g.YTOB) / haut * 1000) / 1000);
    EXPECT_EQ(joints, c.joints);
  }
}

TEST(ElevationHardware, AFixedLeafHasNoPlateNorHandleAndEndsOnTheThickPen) {
  struct Case {
    const char* sens;
    size_t arcs, handles;
  } cases[] = {{"FER_DPw", 4, 1}, {"FER_FXw", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sens);
    Bench b;
    // Two panels below the glass: the panels end on the thin pen, just before the lock.
    b.quietly([&] {
      b.f.select("MOD_2P1Vx");
      b.f.select("FER_GPw");
    });
    b.p.m.MOD_2P1V = 1;
    b.f.select(c.sens);
    const double r = b.g().RPlaque;
    EXPECT_EQ(find(b.ops(), DrawOp::Arc, [&](const DrawOp& op) { return at(op.radius, r); }).size(), c.arcs);
    EXPECT_EQ(b.handles().size(), c.handles);
    EXPECT_EQ(b.canvas.DrawWidth, 2);
  }
}

TEST(ElevationHardware, WithASidePartTheLockIsOnTheRightAndTheHandlePointsLeft) {
  Bench b;
  ASSERT_TRUE(b.f.selected("FER_DPw"));
  b.f.setCheck("MOD_TIERCEw", 1);
  const Geometry& g = b.g();
  const double E = b.E();
  EXPECT_GT(g.XAxeRBloc, g.XAxe);
  auto handles = b.handles();
  ASSERT_EQ(handles.size(), 1u);
  EXPECT_NEAR(handles[0].a.x, g.XAxeRBloc - 102 * E, 0.5);
  EXPECT_NEAR(handles[0].b.x, g.XAxeRBloc + 8 * E, 0.5);
  // The stile line behind the handle is blanked on the right-hand stile, not on the left one.
  const double yh = g.YAxePoignee - 8 * E, yb = g.YAxePoignee + 8 * E;
  EXPECT_EQ(b.segments([&](const DrawOp& op) { return white(op) && joining(g.XBatD, yh, g.XBatD, yb)(op); }).size(),
            1u);
  EXPECT_TRUE(b.segments([&](const DrawOp& op) { return white(op) && joining(g.XBatG, yh, g.XBatG, yb)(op); }).empty());
}

TEST(ElevationFrame, WithoutFrameTheHeadAndStileLinesLieOnTheOutline) {
  struct Case {
    const char* option;
    double cadre;  // frame member width in millimetres
  } cases[] = {{"DesDormOuiw", 70}, {"DesDormNonw", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Bench b;
    b.quietly([&] { b.f.select(c.option == std::string("DesDormOuiw") ? "DesDormNonw" : "DesDormOuiw"); });
    b.f.select(c.option);
    const Geometry& g = b.g();
    const double x0 = g.XDorm, y0 = g.YDorm, L = g.LargDessin, H = g.HautDessin, d = c.cadre * b.E();
    EXPECT_EQ(
        find(b.ops(), DrawOp::Rectangle, [&](const DrawOp& op) { return at(op.a, x0, y0) && at(op.b, x0 + L, y0 + H); })
            .size(),
        1u);
    EXPECT_FALSE(b.segments(across(y0 + d, x0, x0 + L)).empty()) << "frame head";
    EXPECT_EQ(b.segments(joining(x0 + d, y0 + d, x0 + d, y0 + H)).size(), 1u) << "left stile";
    EXPECT_EQ(b.segments(joining(x0 + L - d, y0 + d, x0 + L - d, y0 + H)).size(), 1u) << "right stile";
  }
}

// ---------------------------------------------------------------------------------------------
// Friezes.

TEST(ElevationFrieze, StraightCutOutOrNone) {
  struct Case {
    const char* what;
    int frise, droite;
    size_t cadres, arcs, pommeaux, onglets, blancs;
  } cases[] = {
      {"straight frieze wins over the cut-out", 1, 1, 2, 0, 0, 4, 2},
      {"straight frieze alone", 0, 1, 2, 0, 0, 4, 2},
      {"frieze with cut-out", 1, 0, 0, 4, 3, 4, 2},
      {"no frieze", 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    b.f.setText("Pommeauw", "100");
    b.f.setCheck("CheckTOMw", 1);
    b.f.setCheck("CheckFrisew", c.frise);
    b.f.setCheck("Check_FriseDRw", c.droite);
    b.redraw();
    ASSERT_TRUE(b.fp.messages.empty());
    const Geometry& g = b.g();
    const double E = b.E(), mf = g.MoulFrise;
    const double xf1 = g.XBatG - 15 * E, xf2 = g.XBatD + 15 * E;
    const double yf1 = g.YAxeTRmil - 50 * E, yf2 = g.YAxeTRmil + 50 * E;
    EXPECT_EQ(find(b.ops(), DrawOp::Rectangle,
                   [&](const DrawOp& op) {
                     return (at(op.a, xf1, yf1) && at(op.b, xf2, yf2)) ||
                            (at(op.a, xf1 + mf, yf1 + mf) && at(op.b, xf2 - mf, yf2 - mf));
                   })
                  .size(),
              c.cadres);
    auto centred = [&](const DrawOp& op) { return at(op.a, g.XAxe, g.YAxeTRmil); };
    EXPECT_EQ(find(b.ops(), DrawOp::Arc, centred).size(), c.arcs);
    EXPECT_EQ(find(b.ops(), DrawOp::Circle, centred).size(), c.pommeaux);
    size_t onglets = 0;
    for (auto t : {joining(xf1 + mf, yf1 + mf, xf1, yf1), joining(xf1 + mf, yf2 - mf, xf1, yf2),
                   joining(xf2 - mf, yf1 + mf, xf2, yf1), joining(xf2 - mf, yf2 - mf, xf2, yf2)})
      onglets += b.segments(t).size();
    EXPECT_EQ(onglets, c.onglets);
    size_t blancs = 0;
    for (double x : {g.XBatG, g.XBatD})
      blancs += b.segments([&](const DrawOp& op) { return white(op) && joining(x, yf1, x, yf2)(op); }).size();
    EXPECT_EQ(blancs, c.blancs);
  }
}

TEST(ElevationFrieze, AFriezeTallerThanItsRailHidesTheRailsEdges) {
  struct Case {
    const char* what;
    const char* hauteur;
    int frise, droite;
    bool cache;
  } cases[] = {
      {"straight frieze taller than the rail", "300", 0, 1, true},
      {"round frieze taller than the rail", "300", 1, 0, true},
      {"frieze within the rail", "100", 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    // A cut-out wider than the frieze, as the round frieze asks.
    b.f.setText("Dfrisew", "500");
    b.f.setText("Frisew", c.hauteur);
    b.f.setCheck("CheckTOMw", 1);
    b.f.setCheck("CheckFrisew", c.frise);
    b.f.setCheck("Check_FriseDRw", c.droite);
    b.redraw();
    ASSERT_TRUE(b.fp.messages.empty());
    const Geometry& g = b.g();
    for (double y : {g.YTOMh, g.YTOMb}) {
      SCOPED_TRACE(y);
      const int blanc = indexOf(b.ops(), [&](const DrawOp& op) { return white(op) && across(y, g.XBatG, g.XBatD)(op); });
      EXPECT_EQ(blanc >= 0, c.cache);
      if (blanc < 0) continue;
      // Nothing draws the edge again over the blank between the stiles.
      for (size_t i = blanc + 1; i < b.ops().size(); ++i) {
        const DrawOp& op = b.ops()[i];
        const bool surLeBord = op.kind == DrawOp::Segment && !white(op) && at(op.a.y, y) && at(op.b.y, y) &&
                               std::max(op.a.x, op.b.x) > g.XBatG + 1 && std::min(op.a.x, op.b.x) < g.XBatD - 1;
        EXPECT_FALSE(surLeBord) << op.a.x << " - " << op.b.x;
      }
    }
  }
}

TEST(ElevationFrieze, TheLockCutsAStraightFriezeAsItCutsTheRoundOne) {
  // The handle on the frieze: the frieze's edge and moulding are blanked under it, not the stile's.
  struct Case {
    const char* what;
    int frise, droite;
    const char* axePoignee;
    bool bordsDeFrise;
  } cases[] = {
      {"straight frieze without the round one", 0, 1, "1000", true},
      {"round frieze", 1, 0, "1000", true},
      {"no frieze", 0, 0, "1000", false},
      // The frieze stays on the middle rail: the handle above it crosses the stile's edge only.
      {"straight frieze, handle above it", 0, 1, "1300", false},
      {"round frieze, handle below it", 1, 0, "700", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    // The frieze runs 30 mm over the stile, so that its moulding's line is not the stile's edge.
    b.f.setText("rGCw", "30");
    b.f.setText("AxePoigneew", c.axePoignee);
    b.f.setCheck("CheckTOMw", 1);
    b.f.setCheck("CheckFrisew", c.frise);
    b.f.setCheck("Check_FriseDRw", c.droite);
    b.redraw();
    ASSERT_TRUE(b.fp.messages.empty());
    ASSERT_EQ(b.p.m.FER_GP, 0);
    const Geometry& g = b.g();
    const double E = b.E(), yh = g.YAxePoignee - 8 * E, yb = g.YAxePoignee + 8 * E;
    const double bord = g.XBatG - 30 * E;
    auto blanchi = [&](double x) {
      return !b.segments([&](const DrawOp& op) { return white(op) && joining(x, yh, x, yb)(op); }).empty();
    };
    EXPECT_EQ(blanchi(bord), c.bordsDeFrise);
    EXPECT_EQ(blanchi(bord + g.MoulFrise), c.bordsDeFrise);
    EXPECT_EQ(blanchi(g.XBatG), !c.bordsDeFrise);
  }
}

// ---------------------------------------------------------------------------------------------
// Glazing bars.

TEST(ElevationGlazingBars, BarsAndRowsOfPiecesInTheGlass) {
  struct Case {
    const char *horiz, *verti;
    size_t barres, rangs, pieces;
  } cases[] = {{"2.5", "1", 2, 4, 4}, {"1", "1", 1, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.horiz) + " x " + c.verti);
    Bench b;
    b.f.select("MOD_GJx");
    b.f.setText("NB_PB_Horizw", c.horiz);
    b.f.setText("NB_PB_Vertiw", c.verti);
    b.f.setCheck("Check_PetitsBoisw", 1);
    b.redraw();
    const Geometry& g = b.g();
    const double lpb = 15 * b.E();
    auto barres = find(b.ops(), DrawOp::Rectangle, [&](const DrawOp& op) {
      return at(op.a.x, g.XBatG) && at(op.b.x, g.XBatD) && at(op.b.y - op.a.y, lpb);
    });
    auto pieces = find(b.ops(), DrawOp::Rectangle,
                       [&](const DrawOp& op) { return at(op.b.x - op.a.x, lpb) && at(op.b.y - op.a.y, g.EspPBH); });
    EXPECT_EQ(barres.size(), c.barres);
    EXPECT_EQ(pieces.size(), c.pieces);
    std::vector<double> rangs;
    for (const DrawOp& op : pieces)
      if (std::none_of(rangs.begin(), rangs.end(), [&](double y) { return at(y, op.a.y); })) rangs.push_back(op.a.y);
    EXPECT_EQ(rangs.size(), c.rangs);
    ASSERT_FALSE(rangs.empty());
    EXPECT_NEAR(rangs.front(), g.YTOH, 0.5);
    EXPECT_EQ(g.PBDessines, 1);
    const std::string code = texteCodeModele(b.p.codes);
    EXPECT_EQ(code.substr(code.size() - 3), "PB_");
  }
}

TEST(ElevationGlazingBars, WithoutHorizontalBarsThePiecesSpanTheWholeGlass) {
  Bench b;
  b.f.select("MOD_GJx");
  b.f.setText("NB_PB_Horizw", "0");
  b.f.setText("NB_PB_Vertiw", "2");
  b.f.setCheck("Check_PetitsBoisw", 1);
  b.redraw();
  const Geometry& g = b.g();
  const double lpb = 15 * b.E();
  auto pieces = find(b.ops(), DrawOp::Rectangle, [&](const DrawOp& op) { return at(op.b.x - op.a.x, lpb); });
  ASSERT_EQ(pieces.size(), 2u);
  for (const DrawOp& op : pieces) {
    EXPECT_NEAR(op.a.y, g.YTOH, 0.5);
    EXPECT_NEAR(op.b.y, g.YTOB, 0.5);
  }
}

TEST(ElevationGlazingBars, ACountInTheThousandsDrawsACappedGrid) {
  Bench b;
  b.f.select("MOD_GJx");
  b.f.setText("NB_PB_Horizw", "1000");
  b.f.setText("NB_PB_Vertiw", "1000");
  b.f.setCheck("Check_PetitsBoisw", 1);
  b.redraw();
  // At most 200 bars and 200 rows of 200 pieces, where the counts asked for a million.
  EXPECT_LE(find(b.ops(), DrawOp::Rectangle).size(), 200u + 200u * 200u + 10u);
}

// What `avec` draws that `sans` does not: the strokes one setting adds to the same door.
std::vector<DrawOp> ajouts(const Ops& avec, const Ops& sans) {
  std::vector<bool> pris(sans.size());
  std::vector<DrawOp> out;
  for (const DrawOp& op : avec) {
    bool trouve = false;
    for (size_t i = 0; i < sans.size() && !trouve; ++i)
      if (!pris[i] && sans[i].kind == op.kind && at(sans[i].a, op.a.x, op.a.y) && at(sans[i].b, op.b.x, op.b.y))
        pris[i] = trouve = true;
    if (!trouve) out.push_back(op);
  }
  return out;
}

// The glass's bars stay under the arc that closes it, the top rail's or, in a grille grand cadre,
// its curved head's inner arc (GCgrille under the outer one, whatever the straight members' width),
// and each upright bar of the top row runs up to that arc, its two edges ending on it.
TEST(ElevationGlazingBars, OnAnArchedDoorTheBarsStayUnderTheTopRailsArc) {
  struct Case {
    const char *modele, *horiz, *verti, *grille;
    int arc;
  } cases[] = {{"MOD_GJx", "0", "2", "60", 7},   {"MOD_GJx", "1", "3", "60", 7},   {"MOD_GJx", "2", "4", "60", 7},
               {"OptionGC4", "2", "2", "60", 9}, {"OptionGC4", "2", "2", "50", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modele) + " " + c.horiz + " x " + c.verti + ", " + c.grille);
    const auto dessine = [&](Bench& b, int petitsBois) {
      b.f.select(c.modele);
      b.f.setText("GCgrillew", c.grille);
      b.f.setText("GCpleinw", "70");
      b.f.setText("NB_PB_Horizw", c.horiz);
      b.f.setText("NB_PB_Vertiw", c.verti);
      b.f.setCheck("MOD_CINTREw", 1);
      b.f.setCheck("Check_PetitsBoisw", petitsBois);
      b.redraw();
      ASSERT_TRUE(b.fp.messages.empty());
    };
    Bench sans, avec;
    dessine(sans, 0);
    dessine(avec, 1);
    const Arcs& a = avec.a();
    const double r = a.RayonArc[c.arc], cx = avec.g().XAxe, cy = a.YCentreCintre;
    ASSERT_TRUE(a.drawable[c.arc]);
    const std::vector<DrawOp> barres = ajouts(avec.ops(), sans.ops());
    // Bars off the centre line, where the arc comes down below the glass's top at the centre.
    ASSERT_TRUE(std::any_of(barres.begin(), barres.end(), [&](const DrawOp& op) {
      return op.kind == DrawOp::Segment && at(op.a.x, op.b.x) && std::fabs(op.a.x - cx) > 15 * avec.E();
    }));
    int auCintre = 0;
    for (const DrawOp& op : barres) {
      ASSERT_TRUE(op.kind == DrawOp::Segment || op.kind == DrawOp::Rectangle) << op.kind;
      // Under the arc is a convex region: both ends of a stroke (every corner of a rectangle) in it
      // put all of the stroke in it.
      std::vector<PointTw> coins = {op.a, op.b};
      if (op.kind == DrawOp::Rectangle) coins.insert(coins.end(), {{op.a.x, op.b.y}, {op.b.x, op.a.y}});
      for (PointTw q : coins) {
        const double dx = q.x - cx;
        ASSERT_LT(std::fabs(dx), r);
        EXPECT_GE(q.y, cy - std::sqrt(r * r - dx * dx) - 0.5) << q.x << ", " << q.y;
        auCintre += op.kind == DrawOp::Segment && at(op.a.x, op.b.x) && at(q.y, cy - std::sqrt(r * r - dx * dx));
      }
    }
    EXPECT_EQ(auCintre, 2 * std::stoi(c.verti));
  }
}

// ---------------------------------------------------------------------------------------------
// Grand cadres.

TEST(ElevationGrandCadre, PiletteBlankingAndOuterMitresOfEachModel) {
  struct Case {
    const char* model;
    std::vector<int> blancs;  // strokes across the pilettes at YGCBasIntB, YGCBasIntH, YGCHautIntB, YGCHautIntH
    int ongletsHaut;          // pen of the upper frame's outer mitres
  } cases[] = {
      {"OptionGC1", {1, 1, 1, 1}, 1}, {"OptionGC2", {1, 1, 1, 1}, 1}, {"OptionGC3", {1, 1, 0, 0}, 2},
      {"OptionGC4", {1, 1, 0, 0}, 2}, {"OptionGC5", {0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Bench b;
    b.f.select(c.model);
    ASSERT_TRUE(b.fp.messages.empty());
    const Geometry& g = b.g();
    std::vector<int> blancs;
    for (double y : {g.YGCBasIntB, g.YGCBasIntH, g.YGCHautIntB, g.YGCHautIntH})
      blancs.push_back(static_cast<int>(b.segments([&](const DrawOp& op) {
                                           return white(op) && op.pen.width == 2 && across(y, g.XPilGCG, g.XPilGCD)(op);
                                         }).size()));
    EXPECT_EQ(blancs, c.blancs);
    const double mp = 15 * b.E();
    const Match onglets[] = {joining(g.XGCExtG, g.YGCHautExtB, g.XPlbG + mp, g.YPlbHautB - mp),
                             joining(g.XGCExtG, g.YGCHautExtH, g.XPlbG + mp, g.YPlbHautH + mp),
                             joining(g.XGCExtD, g.YGCHautExtH, g.XPlbD - mp, g.YPlbHautH + mp),
                             joining(g.XGCExtD, g.YGCHautExtB, g.XPlbD - mp, g.YPlbHautB - mp)};
    for (const Match& t : onglets) {
      auto s = b.segments(t);
      ASSERT_EQ(s.size(), 1u);
      EXPECT_EQ(s[0].pen.width, c.ongletsHaut);
    }
  }
}

TEST(ElevationGrandCadre, ArchedDoorUpperGrilleOrNoUpperFrame) {
  // Upper grille with a pilette: the pilette runs from the upper frame's bottom to YGCHautIntH.
  {
    Bench b;
    b.f.select("OptionGC2");
    b.f.setCheck("MOD_CINTREw", 1);
    ASSERT_TRUE(b.fp.messages.empty());
    const Geometry& g = b.g();
    for (double x : {g.XPilGCG, g.XPilGCD}) {
      auto s = b.segments(
          [&](const DrawOp& op) { return op.pen.width == 2 && joining(x, g.YGCHautIntB, x, g.YGCHautIntH)(op); });
      EXPECT_EQ(s.size(), 1u) << x;
    }
    // The pilette's top stays inside the inner arc of the frame.
    const Arcs& a = b.a();
    EXPECT_GE(g.YGCHautIntH, a.YCentreCintre - a.RayonArc[9] - 0.5);
  }
  // Upper panels: an arched door has no upper grand cadre at all, a straight one has.
  for (int cintre : {0, 1}) {
    SCOPED_TRACE(cintre);
    Bench b;
    b.f.setText("GCpleinw", "70");
    b.f.select("OptionGC1");
    b.f.setCheck("MOD_CINTREw", cintre);
    ASSERT_TRUE(b.fp.messages.empty());
    const Geometry& g = b.g();
    auto touchesUpperFrame = [&](const DrawOp& op) {
      for (PointTw p : {op.a, op.b})
        for (double x : {g.XGCExtG, g.XGCIntG, g.XGCExtD, g.XGCIntD, g.XPilGCG, g.XPilGCD})
          for (double y : {g.YGCHautExtB, g.YGCHautIntB, g.YGCHautIntH, g.YGCHautExtH})
            if (at(p, x, y)) return true;
      return false;
    };
    EXPECT_EQ(indexOf(b.ops(), touchesUpperFrame) >= 0, cintre == 0);
  }
}

// A grille in the upper grand cadre shows no panel there: the rectangle of the upper left panel.
bool upperPanelDrawn(const Bench& b) {
  const Geometry& g = b.g();
  return !find(b.ops(), DrawOp::Rectangle, [&](const DrawOp& op) {
            return at(op.a, g.XPlbG, g.YPlbHautH) && at(op.b, g.XPlbPilG, g.YPlbHautB);
          }).empty();
}

TEST(ElevationGrandCadre, FamilyButtonFollowsAGrilleWithoutLosingIt) {
  // A grille sheet saved, then opened by a program whose family buttons show nothing.
  const std::string name = "vantora_grille_" + std::to_string(getpid()) + ".des";
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  {
    Bench b;
    b.f.select("OptionGC3");
    ASSERT_FALSE(upperPanelDrawn(b));
    b.fp.saveAnswers.push_back(FileChoice{path, name});
    b.p.m.ModeSauvegarde = 1;
    EnregistreFiche(b.p);
    b.p.m.ModeSauvegarde = 0;
  }
  {
    Bench b;
    ASSERT_FALSE(b.f.selected("MOD_GCx"));
    const int before = b.redraws();
    ASSERT_TRUE(OuvrirFichier(b.p, path));
    // The button is shown selected without running its click, which would redraw again.
    EXPECT_EQ(b.redraws() - before, 1);
    EXPECT_TRUE(b.f.selected("MOD_GCx"));
    EXPECT_EQ(b.p.m.GCHG, 1);
    EXPECT_EQ(b.p.m.GCHP, 0);
    EXPECT_FALSE(upperPanelDrawn(b));
    EXPECT_EQ(b.g().PBDessines, 1);
    // One more redraw with the button now in line changes nothing.
    b.redraw();
    EXPECT_EQ(b.p.m.GCHG, 1);
    EXPECT_FALSE(upperPanelDrawn(b));
  }
  std::filesystem::remove(path);

  // A grille model chosen while another family is shown.
  Bench b;
  b.quietly([&] { b.f.select("MOD_GJx"); });
  b.p.m.MOD_GJ = 1;
  b.f.select("OptionGC2");
  EXPECT_TRUE(b.f.selected("MOD_GCx"));
  EXPECT_TRUE(b.f.selected("OptionGC2"));
  EXPECT_EQ(b.p.m.GCHG, 1);
  EXPECT_EQ(b.p.m.GCHGPil, 1);
  EXPECT_FALSE(upperPanelDrawn(b));
  b.redraw();
  EXPECT_EQ(b.p.m.GCHG, 1);
  EXPECT_FALSE(upperPanelDrawn(b));
}

// ---------------------------------------------------------------------------------------------
// Title block, print and reduced view.

TEST(ElevationTitleBlock, PrintedPageCarriesTheTitleBlock) {
  struct Case {
    int imposte;
    const char *dimension, *echelle;
  } cases[] = {{0, "2150 X 900", "ECHELLE 1/10"}, {1, "2550 X 900", "ECHELLE 1/13.75"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dimension);
    Bench b;
    b.f.setText("Hautw", "2150");
    b.f.setText("Largw", "900");
    b.f.setText("HaImpw", "400");
    b.f.setCheck("Check_IMPw", c.imposte);
    b.f.setText("Clientw", "");
    b.f.select("MOD_2P1Vx");
    b.f.setCheck("CheckJetEauw", 1);
    b.p.m.NomModele = "DUPONT.des";
    b.redraw();
    const std::string ecran = b.canvas.dump();
    b.fp.messages.clear();

    // Twice: the second title follows the italic texts that closed the first page.
    for (int print = 0; print < 2; ++print) {
      b.fp.printAnswers = {true};
      Impression(b.p);
    }
    EXPECT_TRUE(b.fp.messages.empty());
    const Ops& page = b.fp.printerPage.ops;
    auto only = [&](const std::string& text) {
      auto t = texts(page, text);
      return t.size() == 2 && t[0].text == text && t[1].text == text;
    };
    EXPECT_TRUE(only("MODELE DE PORTE : 2 PANNEAUX B 1 VITRE H_SE_"));
    EXPECT_TRUE(only(std::string("DIMENSION  H X L : ") + c.dimension));
    EXPECT_TRUE(only("CLIENT : "));
    EXPECT_TRUE(only(c.echelle));
    EXPECT_TRUE(only("Le : 13/12/2026"));
    EXPECT_TRUE(only("DUPONT.des"));
    auto titres = texts(page, kTitle);
    ASSERT_EQ(titres.size(), 2u);
    for (const DrawOp& t : titres) {
      EXPECT_EQ(t.font.face, "Swis721 BlkOul BT");
      EXPECT_EQ(t.font.size, 14);
      EXPECT_FALSE(t.font.italic);
      EXPECT_EQ(t.pen.colour, (Rgb{0, 0, 0}));
    }
    EXPECT_TRUE(find(page, DrawOp::FilledRectangle).empty());
    EXPECT_EQ(b.fp.printerPage.endDocs, 2);
    EXPECT_EQ(page.back().kind, DrawOp::EndDoc);
    // Back to the window, whose drawing the print left alone.
    EXPECT_EQ(b.p.m.Surface, b.p.canvas);
    EXPECT_EQ(b.p.m.DessinEcran, 1);
    EXPECT_EQ(b.canvas.dump(), ecran);
  }
}

TEST(ElevationTitleBlock, ReducedViewHasItsBlueBandAndNormalViewNone) {
  Bench b;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    CmdVueReduite_Click(b.p);
    const Ops& ops = b.ops();
    auto bands = find(ops, DrawOp::FilledRectangle);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].pen.colour, (Rgb{60, 120, 255}));
    auto titres = texts(ops, kTitle);
    ASSERT_EQ(titres.size(), 1u);
    EXPECT_EQ(titres[0].font.face, "Times New Roman");
    EXPECT_EQ(titres[0].font.size, 12);
    EXPECT_FALSE(titres[0].font.italic);
    EXPECT_EQ(titres[0].pen.colour, kWhite);
    // The band goes under the title, not over it.
    EXPECT_LT(indexOf(ops, [](const DrawOp& op) { return op.kind == DrawOp::FilledRectangle; }),
              indexOf(ops, [](const DrawOp& op) { return op.kind == DrawOp::Text && op.text == kTitle; }));
  }
  b.redraw();
  EXPECT_TRUE(find(b.ops(), DrawOp::Text).empty());
  EXPECT_TRUE(find(b.ops(), DrawOp::FilledRectangle).empty());
}

TEST(ElevationPrint, CancelledOrRefusedPrintPrintsNothing) {
  // Cancelled in the print dialog: not a word.
  {
    Bench b;
    Impression(b.p);
    EXPECT_EQ(b.fp.printDialogs.size(), 1u);
    EXPECT_TRUE(b.fp.printerPage.ops.empty());
    EXPECT_TRUE(b.fp.messages.empty());
  }
  // A height the last redraw refused: the print says why, without the dialog.
  {
    Bench b;
    b.p.m.Haut = 5000;  // typed as a load writes it, past the field's own limit
    b.f.setText("Hautw", "5000");
    b.redraw();
    ASSERT_EQ(b.fp.messages.size(), 1u);
    b.fp.messages.clear();
    b.fp.printAnswers = {true};
    Impression(b.p);
    ASSERT_EQ(b.fp.messages.size(), 1u);
    EXPECT_EQ(b.fp.messages[0].title, "Dimensions non valides");
    EXPECT_EQ(b.fp.messages[0].text, "Veuillez entrer des dimensions correctes !");
    EXPECT_TRUE(b.fp.printerPage.ops.empty());
    EXPECT_EQ(b.fp.printerPage.endDocs, 0);
    EXPECT_TRUE(b.fp.printDialogs.empty());
  }
  // An arch the last redraw refused: the same, with the radius's own message.
  {
    Bench b;
    b.p.m.Rayon = 300;  // typed as a load writes it
    b.f.setText("Rayonw", "300");
    b.f.setCheck("MOD_CINTREw", 1);
    ASSERT_EQ(b.p.m.EtatDessin, 2);
    b.fp.messages.clear();
    b.fp.printAnswers = {true};
    Impression(b.p);
    ASSERT_EQ(b.fp.messages.size(), 1u);
    EXPECT_EQ(b.fp.messages[0].title, "Rayon trop petit");
    EXPECT_TRUE(b.fp.printerPage.ops.empty());
    EXPECT_TRUE(b.fp.printDialogs.empty());
  }
}

// A printer that takes the page and then cannot print it.
class BrokenPrinter : public RecordingSurface {
 public:
  std::string printFailure() const override {
    return endDocs > 0 ? "L'imprimante « Atelier » n'est pas disponible." : "";
  }
};

TEST(ElevationPrint, APrinterFailureIsToldAndTheWindowGetsItsCanvasBack) {
  Bench b;
  BrokenPrinter printer;
  b.fp.printerSurface = &printer;
  b.fp.printAnswers = {true};
  Impression(b.p);
  EXPECT_EQ(printer.endDocs, 1);
  ASSERT_EQ(b.fp.messages.size(), 1u);
  EXPECT_EQ(b.fp.messages[0].title, "Impression impossible");
  EXPECT_EQ(b.fp.messages[0].text, "L'imprimante « Atelier » n'est pas disponible.");
  EXPECT_EQ(b.p.m.Surface, b.p.canvas);
  EXPECT_EQ(b.p.m.DessinEcran, 1);
}

}  // namespace
