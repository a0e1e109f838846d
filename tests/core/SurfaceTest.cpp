// The drawing surface: line and rectangle flags, arcs, printing and scale rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "drawing/RecordingSurface.h"

namespace {

struct LineCase {
  const char* what;
  int flags;
  double x1, y1, x2, y2;
  const char* expected;  // dump of the one primitive
  // Where CurrentX and CurrentY must stand afterwards: the second point as given, not the
  // normalised corner. For example, case 20 records rect 100 200 300 400 but ends at 100,200.
  double endX, endY;
};

// Each case starts from a fresh surface, so no current point, colour or scale carries over between
// rows. The flag values combine as the table shows: 4 takes the first point as given, 2 uses the
// passed colour, 8 makes the second point relative, 16 draws a rectangle and 32 fills it. For
// example, 46 is 32|8|4|2: from 500,500 with size 100,-100 the corner is 600,400, and the fill is
// recorded normalised as 500 400 600 500.
TEST(Surface, LineFlagsAndRectangles) {
  const LineCase cases[] = {
      {"0: from the current point after Cls", 0, 9, 9, 100, 200, "line 0 0 100 200 w1 s0 #000000\n", 100, 200},
      {"4: both points", 4, 10, 20, 30, 40, "line 10 20 30 40 w1 s0 #000000\n", 30, 40},
      {"6: given colour", 6, 10, 20, 30, 40, "line 10 20 30 40 w1 s0 #ff0000\n", 30, 40},
      {"8: relative from the current point", 8, 9, 9, 50, -20, "line 0 0 50 -20 w1 s0 #000000\n", 50, -20},
      {"12: relative from the first point", 12, 10, 20, 5, 5, "line 10 20 15 25 w1 s0 #000000\n", 15, 25},
      {"20: corners swapped", 20, 300, 400, 100, 200, "rect 100 200 300 400 w1 #000000\n", 100, 200},
      {"22: coloured outline", 22, 100, 200, 300, 400, "rect 100 200 300 400 w1 #ff0000\n", 300, 400},
      {"30: negative relative size", 30, 500, 500, -200, -100, "rect 300 400 500 500 w1 #ff0000\n", 300, 400},
      {"46: filled, negative size", 46, 500, 500, 100, -100, "fill 500 400 600 500 w1 #ff0000\n", 600, 400},
  };
  for (const auto& c : cases) {
    RecordingSurface s;
    // Cls puts the current point at 0,0, which is why flags 0 and 8 ignore the 9,9 given as the
    // first point.
    s.Cls();
    // Whatever Cls recorded is dropped, so the dump holds only the primitive under test.
    s.ops.clear();
    // Red is passed in every row; only rows whose flags include 2 show #ff0000, the rest keep the
    // black pen.
    s.Line(c.flags, c.x1, c.y1, c.x2, c.y2, Rgb{255, 0, 0});
    EXPECT_EQ(s.dump(), c.expected) << c.what;
    EXPECT_EQ(s.CurrentX, c.endX) << c.what;
    EXPECT_EQ(s.CurrentY, c.endY) << c.what;
  }
}

TEST(Surface, ArcThroughAngleZeroAndCircleCentre) {
  RecordingSurface s;
  // Flags 192 give an arc whose start angle 5.5 is above its end 0.8, so the span wraps through
  // angle zero; the angles are stored as given, not swapped or reordered.
  s.Circle(192, 1000, 1000, 500, 5.5, 0.8);
  ASSERT_EQ(s.ops.size(), 1u);
  EXPECT_EQ(s.ops[0].kind, DrawOp::Arc);
  EXPECT_DOUBLE_EQ(s.ops[0].a0, 5.5);
  EXPECT_DOUBLE_EQ(s.ops[0].a1, 0.8);
  // After a circle or arc the current point is the centre.
  EXPECT_EQ(s.CurrentX, 1000);
  EXPECT_EQ(s.CurrentY, 1000);
  // Zero or negative radii and unbounded values draw nothing.
  s.Circle(0, 10, 10, 0);
  s.Circle(0, 10, 10, -5);
  s.Line(4, 0, 0, NAN, 1);
  s.Circle(0, INFINITY, 10, 5);
  // Only the arc from the first call is still recorded.
  EXPECT_EQ(s.ops.size(), 1u);
}

TEST(Surface, PrimitivesBeyondReachAreCutOrLeftOutAndTheOverflowIsNoted) {
  const double F = DrawingSurface::kFarTw;
  struct Case {
    const char* what;
    std::function<void(RecordingSurface&)> draw;
    const char* expected;  // dump of what reached the device
    // Whether beyondCanvas() must report that something exceeded the reach.
    bool beyond;
  } cases[] = {
      {"on the canvas", [](RecordingSurface& s) { s.Line(4, 10, 20, 30, 40); }, "line 10 20 30 40 w1 s0 #000000\n", false},
      {"cut at the far edge", [](RecordingSurface& s) { s.Line(4, 0, 100, 1e20, 100); },
       "line 0 100 1000000 100 w1 s0 #000000\n", true},
      {"cut at both ends, slanted", [](RecordingSurface& s) { s.Line(4, -4e6, -2e6, 4e6, 2e6); },
       "line -1000000 -500000 1000000 500000 w1 s0 #000000\n", true},
      {"wholly beyond reach", [](RecordingSurface& s) { s.Line(4, 2e6, 0, 3e6, 10); }, "", true},
      {"a rectangle held at the edges", [](RecordingSurface& s) { s.Line(4 | 16, -1e20, 50, 1e10, 60); },
       "rect -1000000 50 1000000 60 w1 #000000\n", true},
      {"a filled rectangle wholly beyond", [](RecordingSurface& s) { s.Line(4 | 32, 5e6, 0, 6e6, 10); }, "", true},
      {"a circle of huge radius", [](RecordingSurface& s) { s.Circle(0, 100, 100, 1e20); }, "", true},
      {"a circle centred far away", [](RecordingSurface& s) { s.Circle(0, -3e6, 100, 10); }, "", true},
      {"a text far away", [](RecordingSurface& s) {
         // Only the text's position is out of reach; the string itself is ordinary.
         s.CurrentX = 1e12;
         s.Print("x");
       }, "", true},
      {"a user scale that overflows", [](RecordingSurface& s) {
         // A tiny scale width makes a user unit huge, so 1e300 units overflow when mapped to
         // device units.
         s.setScaleWidth(1e-300);
         s.Line(4, 0, 0, 1e300, 1);
       }, "", true},
      {"an arc whose circle leaves the canvas but whose span does not",
       [](RecordingSurface& s) { s.Circle(192, 1000, 2000, 1000, 0.2, 1.2); }, nullptr, false},
  };
  // In the slanted case the line has slope 0.5, so cutting it at x = ±1000000 gives y = ±500000,
  // as the expected dump shows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSurface s;
    c.draw(s);
    // A null expectation leaves the dump unchecked; that case only asserts that an arc whose
    // circle crosses the edge is not reported as an overflow.
    if (c.expected) {
      EXPECT_EQ(s.dump(), c.expected);
    }
    EXPECT_EQ(s.beyondCanvas(), c.beyond);
    // Whatever was kept, every coordinate and radius that reached the device lies within kFarTw.
    for (const DrawOp& op : s.ops)
      for (double v : {op.a.x, op.a.y, op.b.x, op.b.y, op.radius}) EXPECT_LE(std::fabs(v), F);
  }
}

TEST(Surface, PrintMovesTheCurrentPointAndFormatsNumbers) {
  RecordingSurface s;
  s.CurrentX = 2000;
  s.CurrentY = 3000;
  s.Print("ABC");
  EXPECT_EQ(s.ops.back().text, "ABC");
  EXPECT_EQ(s.ops.back().a.x, 2000);
  // Print ends the line: x returns to 0 and y moves down by one line height of the current font
  // and size.
  EXPECT_EQ(s.CurrentX, 0);
  EXPECT_EQ(s.CurrentY, 3000 + s.lineHeightTw({s.Font, s.FontSize, false, false}));

  // Positive numbers get a leading space, and every number gets a trailing one. The binary noise
  // in 80.000000000000014 is rounded away, and the separator is the one passed in.
  EXPECT_EQ(DrawingSurface::numberText(12.5, '.'), " 12.5 ");
  EXPECT_EQ(DrawingSurface::numberText(-3, '.'), "-3 ");
  EXPECT_EQ(DrawingSurface::numberText(80.000000000000014, '.'), " 80 ");
  EXPECT_EQ(DrawingSurface::numberText(12.5, ','), " 12,5 ");
  // Print of a number uses the surface's own locale separator.
  s.locale.decimal = ',';
  s.Print(0.25);
  EXPECT_EQ(s.ops.back().text, " 0,25 ");
}

TEST(Surface, ScaleRules) {
  RecordingSurface s(19500, 13000);
  s.setScaleLeft(0);
  s.setScaleTop(1315);
  s.setScaleHeight(13265);
  s.setScaleWidth(19550);
  // Setting any of the four scale values switches the mode to 0, meaning user-defined.
  EXPECT_EQ(s.ScaleMode(), 0);
  // Mode 1 resets the mapping to the surface's own size: the top becomes 0, the width becomes
  // 19500, and coordinates pass through unchanged.
  s.setScaleMode(1);
  EXPECT_EQ(s.ScaleTop(), 0);
  EXPECT_EQ(s.ScaleWidth(), 19500);
  s.Line(4, 100, 0, 100, 50);
  EXPECT_EQ(s.dump(), "line 100 0 100 50 w1 s0 #000000\n");
  // ScaleMode 0 keeps the mapping as it is.
  s.setScaleMode(0);
  EXPECT_EQ(s.ScaleWidth(), 19500);
}

TEST(Surface, DashDotOnlyWithAThinPen) {
  RecordingSurface s;
  s.DrawStyle = 3;
  s.DrawWidth = 2;
  // With a pen wider than 1, the dash-dot style 3 is recorded as solid (s0).
  s.Line(4, 0, 0, 10, 0);
  s.DrawWidth = 1;
  s.Line(4, 0, 0, 10, 0);
  EXPECT_EQ(s.dump(), "line 0 0 10 0 w2 s0 #000000\nline 0 0 10 0 w1 s3 #000000\n");
}

}  // namespace
