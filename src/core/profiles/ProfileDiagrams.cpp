// The two dimensioned cross-section sketches of the profile window: frame stile and leaf stile.
#include "profiles/ProfileDiagrams.h"

#include <vector>

#include "drawing/DrawingSurface.h"

namespace {

// The sketches are fixed illustrations drawn for a 10800-twip-high window: their proportions never
// follow the values in the boxes, only the window's height ratio.
const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 30, 30};

struct Pt {
  double x, y;
};

enum class Dir { Down, Up, Left, Right };

struct Arrow {
  Dir dir;
  Pt tip;
};

// One dimension: two extension lines (drawn from the end nearer the section), the dimension line,
// its two arrowheads in drawing order, and its letter with whether the font size is set before it.
struct Dimension {
  const char* letter;
  Pt ext1From, ext1To, ext2From, ext2To;
  Pt lineFrom, lineTo;
  Arrow first, second;
  Pt letterAt;
  bool setsSize;
};

const std::vector<Pt> kFrameOutline = {{960, 2800},  {2610, 2800}, {2710, 3150}, {2285, 3150},
                                       {2285, 4000}, {960, 4000},  {960, 2800}};

const Dimension kFrameDimensions[] = {
    {"C",
     {2285, 4160},
     {2285, 4480},
     {2710, 4160},
     {2710, 4480},
     {2285, 4320},
     {2710, 4320},
     {Dir::Left, {2285, 4320}},
     {Dir::Right, {2710, 4320}},
     {2413, 3960},
     true},
    {"B",
     {800, 2800},
     {480, 2800},
     {800, 4000},
     {480, 4000},
     {640, 2800},
     {640, 4000},
     {Dir::Up, {640, 2800}},
     {Dir::Down, {640, 4000}},
     {400, 3240},
     false},
    {"D",
     {2870, 2800},
     {3190, 2800},
     {2870, 3150},
     {3190, 3150},
     {3030, 2800},
     {3030, 3150},
     {Dir::Up, {3030, 2800}},
     {Dir::Down, {3030, 3150}},
     {3270, 2870},
     false},
    {"A",
     {960, 2640},
     {960, 2320},
     {2710, 2640},
     {2710, 2320},
     {960, 2480},
     {2710, 2480},
     {Dir::Left, {960, 2480}},
     {Dir::Right, {2710, 2480}},
     {1755, 2120},
     true},
};

const std::vector<Pt> kLeafOutline = {{1060, 7300}, {3785, 7300}, {3785, 6425}, {4210, 6425}, {4110, 6100},
                                      {1285, 6100}, {1285, 6975}, {960, 6975},  {1060, 7300}};
const std::vector<Pt> kGlazingBead = {{3785, 7300}, {4110, 7300}, {4210, 6975}, {3785, 6975}};
// Two 4u panes with a 14u gap, drawn in this order.
const double kGlazingLines[] = {6975, 6875, 6425, 6525};

const Dimension kLeafDimensions[] = {
    {"A",
     {960, 5940},
     {960, 5620},
     {4210, 5940},
     {4210, 5620},
     {960, 5780},
     {4210, 5780},
     {Dir::Left, {960, 5780}},
     {Dir::Right, {4210, 5780}},
     {2505, 5420},
     true},
    {"B",
     {800, 7300},
     {480, 7300},
     {800, 6975},
     {480, 6975},
     {640, 7300},
     {640, 6975},
     {Dir::Down, {640, 7300}},
     {Dir::Up, {640, 6975}},
     {320, 6977.5},
     false},
    {"C",
     {960, 7460},
     {960, 7780},
     {1285, 7460},
     {1285, 7780},
     {960, 7620},
     {1285, 7620},
     {Dir::Left, {960, 7620}},
     {Dir::Right, {1285, 7620}},
     {1040, 7300},
     true},
    {"D",
     {3785, 7460},
     {3785, 7780},
     {4210, 7460},
     {4210, 7780},
     {3785, 7620},
     {4210, 7620},
     {Dir::Left, {3785, 7620}},
     {Dir::Right, {4210, 7620}},
     {3913, 7300},
     true},
    {"E",
     {4370, 6100},
     {4690, 6100},
     {4370, 6425},
     {4690, 6425},
     {4530, 6100},
     {4530, 6425},
     {Dir::Up, {4530, 6100}},
     {Dir::Down, {4530, 6425}},
     {4770, 6121},
     false},
    {"F",
     {1285, 7460},
     {1285, 7780},
     {2285, 7460},
     {2285, 7780},
     {1285, 7620},
     {2285, 7620},
     {Dir::Left, {1285, 7620}},
     {Dir::Right, {2285, 7620}},
     {1685, 7300},
     true},
};

// An arrowhead: two strokes from the tip, 5u along the dimension line and 2.5u to either side.
constexpr double kArrowLong = 125, kArrowWide = 62.5;

class Sketch {
 public:
  Sketch(DrawingSurface& s, double ratio) : s_(s), r_(ratio), letterSize_(ratio == 1 ? 12 : 16) {}

  // A segment drawn as a given first point and a relative step, as every stroke of the sketches is.
  void segment(Pt a, Pt b) {
    s_.Line(DrawingSurface::Given | DrawingSurface::Relative, a.x * r_, a.y * r_, (b.x - a.x) * r_, (b.y - a.y) * r_);
  }

  // The first edge from a given point, every following one as a step from the current point.
  void path(const std::vector<Pt>& points) {
    segment(points[0], points[1]);
    for (size_t i = 2; i < points.size(); ++i)
      s_.Line(DrawingSurface::Relative, 0, 0, (points[i].x - points[i - 1].x) * r_,
              (points[i].y - points[i - 1].y) * r_);
  }

  void arrow(const Arrow& a) {
    Pt one{}, two{};
    switch (a.dir) {
      case Dir::Left:
        one = {kArrowLong, -kArrowWide};
        two = {kArrowLong, kArrowWide};
        break;
      case Dir::Right:
        one = {-kArrowLong, -kArrowWide};
        two = {-kArrowLong, kArrowWide};
        break;
      case Dir::Up:
        one = {-kArrowWide, kArrowLong};
        two = {kArrowWide, kArrowLong};
        break;
      case Dir::Down:
        one = {-kArrowWide, -kArrowLong};
        two = {kArrowWide, -kArrowLong};
        break;
    }
    for (Pt step : {one, two})
      s_.Line(DrawingSurface::Given | DrawingSurface::Relative, a.tip.x * r_, a.tip.y * r_, step.x * r_, step.y * r_);
  }

  void dimension(const Dimension& d) {
    segment(d.ext1From, d.ext1To);
    segment(d.ext2From, d.ext2To);
    segment(d.lineFrom, d.lineTo);
    arrow(d.first);
    arrow(d.second);
    s_.CurrentX = d.letterAt.x * r_;
    s_.CurrentY = d.letterAt.y * r_;
    if (d.setsSize) s_.FontSize = letterSize_;
    s_.Print(d.letter);
  }

 private:
  DrawingSurface& s_;
  double r_;
  double letterSize_;
};

void frameStile(DrawingSurface& s, double ratio) {
  Sketch k(s, ratio);
  s.setScaleMode(1);
  s.DrawWidth = 3;
  s.Font = "Times New Roman";
  s.FontBold = true;
  s.ForeColor = kBlack;
  k.path(kFrameOutline);

  s.DrawWidth = 2;
  s.ForeColor = kRed;
  for (const Dimension& d : kFrameDimensions) k.dimension(d);
}

void leafStile(DrawingSurface& s, double ratio) {
  Sketch k(s, ratio);
  s.ForeColor = kBlack;
  s.DrawWidth = 3;
  k.path(kLeafOutline);
  k.path(kGlazingBead);
  for (double y : kGlazingLines) k.segment({3785, y}, {5060, y});

  // The lock axis is a thin dash-dot line; the dimensions after it keep the pattern but, two pixels
  // wide, draw solid.
  s.DrawWidth = 1;
  s.DrawStyle = 3;
  k.segment({2285, 7300}, {2285, 6100});

  s.DrawWidth = 2;
  s.ForeColor = kRed;
  s.DrawStyle = 3;
  for (const Dimension& d : kLeafDimensions) k.dimension(d);
}

}  // namespace

void DessinProfils(DrawingSurface& canvas, double ratioEcran) {
  frameStile(canvas, ratioEcran);
  leafStile(canvas, ratioEcran);
}
