// What a CAM operator gets from the CAD drawings: single strokes, arcs closed on their lines, true
// extents, dimensions and a title block beside the door, and the cut list's pieces as closed,
// separate outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "drawing/DxfDocument.h"
#include "drawing/DxfSurface.h"
#include "fabrication/ListeDebit.h"
#include "fabrication/PiecesCao.h"
#include "commands/CustomerSheet.h"
#include "desktop/Vantora.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"
#include "report/Export.h"

namespace {

CadShape line(const char* layer, double x1, double y1, double x2, double y2) {
  CadShape s;
  s.layer = layer;
  s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
  return s;
}

CadShape arc(const char* layer, double cx, double cy, double r, double a0, double a1) {
  CadShape s;
  s.kind = CadShape::Arc;
  s.layer = layer;
  s.x1 = cx, s.y1 = cy, s.radius = r, s.a0 = a0, s.a1 = a1;
  return s;
}

std::pair<double, double> arcEnd(const CadShape& a, double degrees) {
  return {a.x1 + a.radius * std::cos(degrees * M_PI / 180), a.y1 + a.radius * std::sin(degrees * M_PI / 180)};
}

// Collinear lines that share more than a point, whatever their layers: a stroke drawn twice.
int overlappingPairs(const std::vector<CadShape>& shapes) {
  int n = 0;
  for (size_t i = 0; i < shapes.size(); ++i) {
    const CadShape& a = shapes[i];
    if (a.kind != CadShape::Line) continue;
    const double len = std::hypot(a.x2 - a.x1, a.y2 - a.y1), ux = (a.x2 - a.x1) / len, uy = (a.y2 - a.y1) / len;
    for (size_t j = i + 1; j < shapes.size(); ++j) {
      const CadShape& b = shapes[j];
      if (b.kind != CadShape::Line) continue;
      const auto off = [&](double x, double y) { return std::fabs((x - a.x1) * uy - (y - a.y1) * ux); };
      if (off(b.x1, b.y1) > 1e-4 || off(b.x2, b.y2) > 1e-4) continue;
      double t0 = (b.x1 - a.x1) * ux + (b.y1 - a.y1) * uy, t1 = (b.x2 - a.x1) * ux + (b.y2 - a.y1) * uy;
      if (t0 > t1) std::swap(t0, t1);
      if (std::min(len, t1) - std::max(0.0, t0) > 1e-4) ++n;
    }
  }
  return n;
}

// The distance from each arc end to the nearest line end, for the ends that come near one.
std::vector<double> arcGaps(const std::vector<CadShape>& shapes) {
  std::vector<double> gaps;
  for (const CadShape& a : shapes) {
    if (a.kind != CadShape::Arc) continue;
    for (double angle : {a.a0, a.a1}) {
      auto [x, y] = arcEnd(a, angle);
      double best = 1e9;
      for (const CadShape& l : shapes)
        if (l.kind == CadShape::Line)
          best = std::min({best, std::hypot(l.x1 - x, l.y1 - y), std::hypot(l.x2 - x, l.y2 - y)});
      if (best < 0.5) gaps.push_back(best);
    }
  }
  return gaps;
}

}  // namespace

TEST(Cad, StrokesOfOneLayerOnOneLineBecomeOneLine) {
  struct Case {
    const char* what;
    std::vector<CadShape> in;
    std::vector<std::pair<double, double>> out;  // x ranges of the lines left, on y = 0
  } cases[] = {
      {"repeat", {line("A", 0, 0, 100, 0), line("A", 0, 0, 100, 0)}, {{0, 100}}},
      {"repeat drawn backwards", {line("A", 0, 0, 100, 0), line("A", 100, 0, 0, 0)}, {{0, 100}}},
      {"overlap", {line("A", 0, 0, 60, 0), line("A", 40, 0, 100, 0)}, {{0, 100}}},
      {"inside a longer one", {line("A", 20, 0, 30, 0), line("A", 0, 0, 100, 0)}, {{0, 100}}},
      {"three, the last bridging", {line("A", 0, 0, 40, 0), line("A", 60, 0, 100, 0), line("A", 30, 0, 70, 0)},
       {{0, 100}}},
      {"end to end: a joint stays", {line("A", 0, 0, 50, 0), line("A", 50, 0, 100, 0)}, {{0, 50}, {50, 100}}},
      {"other layer", {line("A", 0, 0, 100, 0), line("B", 0, 0, 100, 0)}, {{0, 100}, {0, 100}}},
  };
  for (Case& c : cases) {
    tidyShapes(c.in);
    std::vector<std::pair<double, double>> got;
    for (const CadShape& s : c.in) got.emplace_back(std::min(s.x1, s.x2), std::max(s.x1, s.x2));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.out) << c.what;
  }

  std::vector<CadShape> sloped = {line("A", 0, 0, 30, 40), line("A", 15, 20, 60, 80), line("A", 0, 1, 30, 41)};
  tidyShapes(sloped);
  ASSERT_EQ(sloped.size(), 2u);
  EXPECT_DOUBLE_EQ(sloped[0].x2, 60);
  EXPECT_DOUBLE_EQ(sloped[0].y2, 80);

  std::vector<CadShape> arcs = {arc("A", 0, 0, 10, 0, 90), arc("A", 0, 0, 10, 60, 180), arc("A", 0, 0, 10, 0, 90),
                                arc("A", 0, 0, 12, 0, 90)};
  tidyShapes(arcs);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_DOUBLE_EQ(arcs[0].a0, 0);
  EXPECT_DOUBLE_EQ(arcs[0].a1, 180);
}

TEST(Cad, ALineLyingOverAnEarlierLayersLineIsLeftToThatLayer) {
  // The leaf's edge (OUVRANT) is drawn once: a glazing bar's end on VITRAGE over it loses what they
  // share, whichever way either is drawn; a line merely touching or beside it stays whole.
  struct Case {
    const char* what;
    std::vector<CadShape> in;
    std::vector<std::pair<double, double>> vitrage;  // x ranges of what VITRAGE keeps, on y = 0
  } cases[] = {
      {"wholly over", {line("VITRAGE", 40, 0, 60, 0), line("OUVRANT", 0, 0, 100, 0)}, {}},
      {"drawn backwards", {line("VITRAGE", 60, 0, 40, 0), line("OUVRANT", 100, 0, 0, 0)}, {}},
      {"longer at both ends", {line("VITRAGE", -20, 0, 120, 0), line("OUVRANT", 0, 0, 100, 0)}, {{-20, 0}, {100, 120}}},
      {"past one end", {line("VITRAGE", 80, 0, 130, 0), line("OUVRANT", 100, 0, 0, 0)}, {{100, 130}}},
      {"end to end", {line("VITRAGE", 100, 0, 150, 0), line("OUVRANT", 0, 0, 100, 0)}, {{100, 150}}},
      {"beside it", {line("VITRAGE", 0, 1, 100, 1), line("OUVRANT", 0, 0, 100, 0)}, {{0, 100}}},
      {"a later layer", {line("VITRAGE", 0, 0, 100, 0), line("COTES", 0, 0, 100, 0)}, {{0, 100}}},
  };
  for (Case& c : cases) {
    dropCoveredLines(c.in, {"DORMANT", "OUVRANT", "VITRAGE"});
    std::vector<std::pair<double, double>> kept;
    for (const CadShape& s : c.in) {
      if (s.layer != "VITRAGE") {
        EXPECT_EQ(std::hypot(s.x2 - s.x1, s.y2 - s.y1), 100) << c.what << ": " << s.layer << " is whole";
        continue;
      }
      kept.emplace_back(std::min(s.x1, s.x2), std::max(s.x1, s.x2));
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, c.vitrage) << c.what;
  }
}

// The page places arcs by angles that miss the lines' ends by a few hundredths of a millimetre.
TEST(Cad, AnArcThatNearlyMeetsItsLinesEndsExactlyOnThem) {
  std::vector<CadShape> s = {arc("A", 500, 2000, 500, 0.005, 179.99), line("A", 0, 0, 0, 2000),
                             line("A", 1000, 0, 1000, 2000), line("A", 0, 2000, -80, 2000),
                             arc("A", 0, 0, 50, 10, 80)};  // ends far from any line: left alone
  tidyShapes(s);
  const CadShape& a = s[0];
  EXPECT_NEAR(a.a0, 0, 1e-9);
  EXPECT_NEAR(a.a1, 180, 1e-9);
  for (double angle : {a.a0, a.a1}) {
    auto [x, y] = arcEnd(a, angle);
    const bool onLeft = std::hypot(x - s[1].x2, y - s[1].y2) < 1e-9 && std::hypot(x - s[3].x1, y - s[3].y1) < 1e-9;
    const bool onRight = std::hypot(x - s[2].x2, y - s[2].y2) < 1e-9;
    EXPECT_TRUE(onLeft || onRight) << x << ", " << y;
  }
  EXPECT_DOUBLE_EQ(s[4].a0, 10);
  EXPECT_DOUBLE_EQ(s[4].a1, 80);
}

TEST(Cad, AnArcsExtentsAreWhatItDrawsNotItsCircle) {
  struct Case {
    CadShape a;
    double x0, y0, x1, y1;
  } cases[] = {
      {arc("A", 530, 1870, 530, 0, 180), 0, 1870, 1060, 2400},
      {arc("A", 0, 0, 10, 30, 60), 10 * std::cos(M_PI / 3), 10 * std::sin(M_PI / 6), 10 * std::cos(M_PI / 6),
       10 * std::sin(M_PI / 3)},
      {arc("A", 0, 0, 10, 350, 10), 10 * std::cos(M_PI / 18), -10 * std::sin(M_PI / 18), 10, 10 * std::sin(M_PI / 18)},
      {arc("A", 0, 0, 10, 180, 360), -10, -10, 10, 0},
  };
  for (const Case& c : cases) {
    const CadBox b = extentOf(c.a);
    EXPECT_NEAR(b.x0, c.x0, 1e-9);
    EXPECT_NEAR(b.y0, c.y0, 1e-9);
    EXPECT_NEAR(b.x1, c.x1, 1e-9);
    EXPECT_NEAR(b.y1, c.y1, 1e-9);
  }
}

// Every shipped sheet's elevation: single strokes, each on one layer, every arc closed on its lines,
// the door's strokes spanning its size, no frame layer on a door drawn without frame, and the
// notes a CAD user reads beside it.
TEST(Cad, EveryShippedSheetIsDrawnInSingleClosedStrokes) {
  const char* sheets[] = {"ParamQMB01.des", "demo01.des", "demo02.des", "demo03.des", "demo04.des", "demo05.des",
                          "demo06.des",     "demo07.des", "demo08.des", "demo09.des", "demo10.des", "demo11.des",
                          "demo12.des",     "demo13.des", "demo14.des", "demo15.des"};
  for (const char* sheet : sheets) {
    DxfSurface drawing;
    ExportedDoor door;
    std::ostringstream err;
    ASSERT_EQ(exportPage(std::string(VANTORA_DATA_DIR) + "/" + sheet, {VANTORA_DATA_DIR, NumberLocale{'.'}, "13/12/2026"},
                         drawing, err, ExportedPage::Elevation, &door),
              0)
        << sheet << err.str();
    const std::vector<CadShape> shapes = drawing.shapes(door.frameBottomLeft, door.twipsPerMm);
    EXPECT_EQ(overlappingPairs(shapes), 0) << sheet;
    for (double gap : arcGaps(shapes)) EXPECT_LT(gap, 1e-6) << sheet;

    CadBox box;
    bool dormant = false;
    for (const CadShape& s : shapes) {
      box.add(extentOf(s));
      dormant = dormant || s.layer == "DORMANT";
    }
    EXPECT_NEAR(box.x0, 0, 0.01) << sheet;
    EXPECT_NEAR(box.y0, 0, 0.01) << sheet;
    if (std::string(sheet) == "demo08.des") {
      EXPECT_FALSE(dormant) << "drawn without its frame";
    }

    // The overall size is dimensioned as the strokes span it.
    const auto dimensioned = [&](double length) {
      return std::any_of(door.cadNotes.dimensions.begin(), door.cadNotes.dimensions.end(), [&](const CadDimension& d) {
        return d.layer == "COTES" && std::fabs(std::hypot(d.x2 - d.x1, d.y2 - d.y1) - length) < 0.01;
      });
    };
    EXPECT_TRUE(dimensioned(box.x1 - box.x0)) << sheet;
    EXPECT_TRUE(dimensioned(box.y1 - box.y0)) << sheet;
    EXPECT_GE(door.cadNotes.dimensions.size(), 5u) << sheet;
    std::string titleBlock;
    for (const CadShape& t : door.cadNotes.texts) titleBlock += t.text + "\n";
    EXPECT_NE(titleBlock.find("Fiche : " + std::string(sheet)), std::string::npos) << titleBlock;
    EXPECT_NE(titleBlock.find("Date : 13/12/2026"), std::string::npos) << titleBlock;
  }
}

namespace {

// The ends of a block's strokes each meet exactly one other: the outline is closed and single.
bool closed(const std::vector<CadShape>& outline) {
  std::vector<std::pair<double, double>> ends;
  for (const CadShape& s : outline) {
    if (s.kind == CadShape::Line) {
      ends.emplace_back(s.x1, s.y1);
      ends.emplace_back(s.x2, s.y2);
    } else if (s.kind == CadShape::Arc) {
      ends.push_back(arcEnd(s, s.a0));
      ends.push_back(arcEnd(s, s.a1));
    }
  }
  return !ends.empty() && std::all_of(ends.begin(), ends.end(), [&](auto p) {
    return std::count_if(ends.begin(), ends.end(), [&](auto q) {
             return std::hypot(p.first - q.first, p.second - q.second) < 1e-6;
           }) == 2;
  });
}

}  // namespace

TEST(Cad, EveryPieceOfTheCutListIsItsOwnClosedOutlineBesideTheOthers) {
  ScriptedPlatform fp{VANTORA_DATA_DIR};
  Vantora p{fp};
  p.start();
  ASSERT_TRUE(OuvrirFichier(p, std::string(VANTORA_DATA_DIR) + "/demo01.des"));
  std::vector<LigneDebit> lignes = listeDebitFiche(p);
  ASSERT_FALSE(lignes.empty());

  // An arched head in two segments, and the arched glass under it.
  LigneDebit tete;
  tete.designation = "TRAVERSE CINTRÉE";
  tete.repere = "K";
  tete.nb = 2;
  tete.debit = 700;
  tete.larg = 200;
  tete.cintre = {true, 430, 500, 700, 134, 0};
  LigneDebit verre;
  verre.designation = "VITRAGE CINTRÉ";
  verre.nature = LigneDebit::Nature::Vitrage;
  verre.nb = 1;
  verre.debit = 600;
  verre.larg = 800;
  verre.cintre = {true, 450, 450, 800, 244, 356};
  lignes.push_back(tete);
  lignes.push_back(verre);

  const DxfDocument doc = planDesPieces(lignes);
  int pieces = 0;
  for (const LigneDebit& l : lignes) pieces += l.nb;
  EXPECT_EQ(static_cast<int>(doc.inserts.size()), pieces);
  std::set<std::string> names;
  for (const CadBlock& b : doc.blocks) {
    EXPECT_TRUE(names.insert(b.name).second) << "two blocks named " << b.name;
    // The blank and the finished piece are each a closed outline of their own layer.
    for (const char* calque : {kCalqueDebit, kCalqueFini}) {
      std::vector<CadShape> contour;
      for (const CadShape& s : b.shapes)
        if (s.layer == calque) contour.push_back(s);
      EXPECT_TRUE(contour.empty() || closed(contour)) << b.name << " " << calque;
      if (std::string(calque) == kCalqueFini) {
        EXPECT_FALSE(contour.empty()) << b.name;
      }
    }
  }
  EXPECT_TRUE(names.count("TRAVERSE CINTREE K")) << "named after the row and its mark";
  EXPECT_TRUE(names.count("VITRAGE CINTRE " + std::to_string(lignes.size()))) << "no mark: the row's number";

  // Each piece at full size, and no two placed pieces touching.
  std::vector<CadBox> placed;
  for (const CadInsert& i : doc.inserts) {
    const CadBlock& b = *std::find_if(doc.blocks.begin(), doc.blocks.end(), [&](const CadBlock& b) { return b.name == i.block; });
    CadBox box;
    for (const CadShape& s : b.shapes) box.add(extentOf(s));
    box.x0 += i.x, box.x1 += i.x, box.y0 += i.y, box.y1 += i.y;
    placed.push_back(box);
    if (b.name == "TRAVERSE CINTREE K") {
      // Its blank as listed, the ring inside it: the chord, and the rise with the member's width.
      EXPECT_NEAR(box.x1 - box.x0, 700, 1e-6) << "the chord";
      EXPECT_NEAR(box.y1 - box.y0, 200, 1e-6) << "the blank's width";
      CadBox fini;
      for (const CadShape& s : b.shapes)
        if (s.layer == kCalqueFini) fini.add(extentOf(s));
      EXPECT_NEAR(fini.x1 - fini.x0, 700, 1e-6) << "the chord";
      EXPECT_NEAR(fini.y1 - fini.y0, 500 - 430 * std::cos(std::asin(350.0 / 500)), 1e-6) << "rise and width";
    }
    if (b.name == "VITRAGE CINTRE " + std::to_string(lignes.size())) {
      EXPECT_NEAR(box.x1 - box.x0, 800, 1e-6);
      EXPECT_NEAR(box.y1 - box.y0, 600, 1e-6) << "its height at the crown";
    }
  }
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const CadBox &a = placed[i], &b = placed[j];
      EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << "pieces " << i << " and " << j;
    }
  const LigneDebit& first = lignes[0];
  const CadBox& firstBox = placed[0];
  EXPECT_NEAR(firstBox.x1 - firstBox.x0, first.debit, 1e-9) << first.designation;
  EXPECT_NEAR(firstBox.y1 - firstBox.y0, first.larg, 1e-9) << first.designation;
}

TEST(Cad, ASemicircularHeadInTwoSegmentsIsTwoQuarterRingsInTheListAndTheDrawing) {
  // demo11: a semicircular door; the frame head and the leaf's top are each cut in two segments.
  ScriptedPlatform fp{VANTORA_DATA_DIR};
  Vantora p{fp};
  p.start();
  ASSERT_TRUE(OuvrirFichier(p, std::string(VANTORA_DATA_DIR) + "/demo11.des"));
  const std::vector<LigneDebit> lignes = listeDebitFiche(p);
  int segmentes = 0;
  for (const LigneDebit& l : lignes) {
    if (!l.cintre.cintre || l.nature != LigneDebit::Nature::Bois || l.nb != 2) continue;
    SCOPED_TRACE(l.designation);
    ++segmentes;
    // A quarter of a circle of radius R: chord R√2, rise R(1 − √½).
    const double r = l.cintre.rayonExt;
    EXPECT_NEAR(l.cintre.corde, r * std::sqrt(2.0), 0.05);
    EXPECT_NEAR(l.cintre.fleche, r * (1 - std::sqrt(0.5)), 0.05);
  }
  EXPECT_EQ(segmentes, 2);
  for (const CadBlock& b : planDesPieces(lignes).blocks)
    for (const CadShape& s : b.shapes)
      if (s.kind == CadShape::Arc && b.name.rfind("PARCLOSE", 0) != 0 && b.name.rfind("VITRAGE", 0) != 0) {
        EXPECT_NEAR(std::fmod(s.a1 - s.a0 + 720, 360), 90, 0.01) << b.name;
      }
}

TEST(Cad, EachPieceIsDrawnAtItsBlankWithItsFinishedOutlineInsideIt) {
  // Straight, arched (one-piece head, curved top rail with its tenons) and semicircular doors.
  ScriptedPlatform fp{VANTORA_DATA_DIR};
  Vantora p{fp};
  p.start();
  int tenons = 0;
  for (const char* sheet : {"demo01", "demo10", "demo11", "demo14"}) {
    ASSERT_TRUE(OuvrirFichier(p, std::string(VANTORA_DATA_DIR) + "/" + sheet + ".des"));
    for (const LigneDebit& l : listeDebitFiche(p)) {
      SCOPED_TRACE(std::string(sheet) + " " + l.designation);
      const std::vector<CadShape> shapes = contourPiece(l);
      CadBox debit, fini;
      for (const CadShape& s : shapes) (s.layer == kCalqueDebit ? debit : fini).add(extentOf(s));
      ASSERT_LT(fini.x0, fini.x1) << "a finished outline";
      // A piece cut to its size is its finished outline alone.
      const CadBox& brut = debit.x0 < debit.x1 ? debit : fini;
      const bool bois = l.nature == LigneDebit::Nature::Bois;
      // The list is in whole millimetres; a curved blank holds its ring, which its cell rounds.
      EXPECT_NEAR(brut.x1 - brut.x0, bois ? l.debit : l.larg, 0.5);
      EXPECT_NEAR(brut.y1 - brut.y0, bois ? l.larg : l.debit, 0.5);
      EXPECT_GE(fini.x0, brut.x0 - 1e-6);
      EXPECT_LE(fini.x1, brut.x1 + 1e-6);
      EXPECT_GE(fini.y0, brut.y0 - 1e-6);
      EXPECT_LE(fini.y1, brut.y1 + 1e-6);
      if (bois && l.fini > 0) {
        EXPECT_NEAR(fini.x1 - fini.x0, l.fini, 0.5) << "the finished length";
        EXPECT_NEAR(fini.x0 - brut.x0, brut.x1 - fini.x1, 1e-6) << "centred in its blank";
      }
      if (l.cintre.cintre && bois && l.fini > l.cintre.corde + 1) ++tenons;
    }
  }
  EXPECT_GT(tenons, 0) << "a curved rail whose tenons run past its arc";
}
