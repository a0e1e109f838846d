// The CAD drawing's clean-up and its DXF file, written with dxflib.
#include "drawing/DxfDocument.h"

#include <dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180 / kPi;
// Two points closer than this are one point of the drawing (mm).
constexpr double kSame = 1e-4;
// An arc end this close to a line end was meant to join it: the page's arcs are placed by
// angles rounded a little differently from the lines' ends (mm).
constexpr double kJoin = 0.25;

double normalised(double degrees) {
  double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360 : d;
}

// Counter-clockwise sweep of an arc, in (0, 360].
double sweep(const CadShape& a) {
  double w = normalised(a.a1 - a.a0);
  return w == 0 ? 360 : w;
}

// Lines on one layer lying on one line and overlapping (more than touching) become one.
bool mergeLines(CadShape& a, const CadShape& b) {
  const double dx = a.x2 - a.x1, dy = a.y2 - a.y1, len = std::hypot(dx, dy);
  if (len == 0) return false;
  const double ux = dx / len, uy = dy / len;
  const auto off = [&](double x, double y) { return std::fabs((x - a.x1) * uy - (y - a.y1) * ux); };
  if (off(b.x1, b.y1) > kSame || off(b.x2, b.y2) > kSame) return false;
  const auto along = [&](double x, double y) { return (x - a.x1) * ux + (y - a.y1) * uy; };
  double t1 = along(b.x1, b.y1), t2 = along(b.x2, b.y2);
  bool bReversed = t1 > t2;
  if (bReversed) std::swap(t1, t2);
  if (std::min(len, t2) - std::max(0.0, t1) <= kSame) return false;
  // The union keeps the real end points of whichever line reaches further.
  if (t1 < 0) {
    a.x1 = bReversed ? b.x2 : b.x1;
    a.y1 = bReversed ? b.y2 : b.y1;
  }
  if (t2 > len) {
    a.x2 = bReversed ? b.x1 : b.x2;
    a.y2 = bReversed ? b.y1 : b.y2;
  }
  a.thick = a.thick || b.thick;
  return true;
}

// Arcs of one circle whose sweeps overlap become one.
bool mergeArcs(CadShape& a, const CadShape& b) {
  if (std::hypot(a.x1 - b.x1, a.y1 - b.y1) > kSame || std::fabs(a.radius - b.radius) > kSame) return false;
  const double wa = sweep(a), wb = sweep(b);
  const double d = normalised(b.a0 - a.a0);  // where b starts, seen from a's start
  const double e = normalised(a.a0 - b.a0);  // where a starts, seen from b's start
  double start, w;
  if (d < wa && std::min(wa, d + wb) - d > 1e-9) {
    start = a.a0;
    w = std::max(wa, d + wb);
  } else if (e < wb && std::min(wb, e + wa) - e > 1e-9) {
    start = b.a0;
    w = std::max(wb, e + wa);
  } else {
    return false;
  }
  a.a0 = start;
  a.a1 = start + std::min(w, 360.0);
  a.thick = a.thick || b.thick;
  if (w >= 360 || b.kind == CadShape::Circle) a.kind = CadShape::Circle;
  return true;
}

int codePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Lineweights in hundredths of a millimetre, as on the printed page: wide pen, thin pen.
int lineweight(bool thick) { return thick ? 35 : 18; }

void writeShape(DL_Dxf& dxf, DL_WriterA& dw, const CadShape& s) {
  DL_Attributes at(s.layer, 256, -1, lineweight(s.thick), "BYLAYER");
  switch (s.kind) {
    case CadShape::Line:
      dxf.writeLine(dw, DL_LineData(s.x1, s.y1, 0, s.x2, s.y2, 0), at);
      break;
    case CadShape::Arc:
      dxf.writeArc(dw, DL_ArcData(s.x1, s.y1, 0, s.radius, normalised(s.a0), normalised(s.a1)), at);
      break;
    case CadShape::Circle:
      dxf.writeCircle(dw, DL_CircleData(s.x1, s.y1, 0, s.radius), at);
      break;
    case CadShape::Text:
      // A text of a dimension is centred on its point; the others start there.
      dxf.writeText(dw,
                    DL_TextData(s.x1, s.y1, 0, s.x1, s.y1, 0, s.height, 1.0, 0, s.centred ? 1 : 0, 0, dxfText(s.text),
                                "Standard", s.a0 * kPi / 180),
                    at);
      break;
  }
}

// The active viewport: the view a CAD program opens on, centred on the drawing with a margin.
void writeActiveView(DL_WriterA& dw, const CadBox& box) {
  const double w = box.empty ? 297 : std::max(box.x1 - box.x0, 1.0);
  const double h = box.empty ? 210 : std::max(box.y1 - box.y0, 1.0);
  const double cx = box.empty ? 0 : (box.x0 + box.x1) / 2, cy = box.empty ? 0 : (box.y0 + box.y1) / 2;
  const double aspect = 1.5;  // a usual window is wider than high
  const double viewHeight = std::max(h, w / aspect) * 1.1;
  dw.dxfString(0, "TABLE");
  dw.dxfString(2, "VPORT");
  dw.dxfHex(5, 0x8);
  dw.dxfString(100, "AcDbSymbolTable");
  dw.dxfInt(70, 1);
  dw.dxfString(0, "VPORT");
  dw.handle();
  dw.dxfString(100, "AcDbSymbolTableRecord");
  dw.dxfString(100, "AcDbViewportTableRecord");
  dw.dxfString(2, "*Active");
  dw.dxfInt(70, 0);
  dw.coord(10, 0, 0);  // the viewport fills the window
  dw.coord(11, 1, 1);
  dw.coord(12, cx, cy);  // view centre
  dw.coord(13, 0, 0);    // snap base
  dw.coord(14, 10, 10);  // snap spacing
  dw.coord(15, 10, 10);  // grid spacing
  dw.dxfReal(16, 0);     // view direction: looking down z
  dw.dxfReal(26, 0);
  dw.dxfReal(36, 1);
  dw.coord(17, 0, 0);  // view target
  dw.dxfReal(40, viewHeight);
  dw.dxfReal(41, aspect);
  dw.dxfReal(42, 50);  // lens length
  dw.dxfReal(43, 0);
  dw.dxfReal(44, 0);
  dw.dxfReal(50, 0);
  dw.dxfReal(51, 0);
  dw.dxfInt(71, 0);
  dw.dxfInt(72, 100);
  dw.dxfInt(73, 1);
  dw.dxfInt(74, 3);
  dw.dxfInt(75, 0);
  dw.dxfInt(76, 0);
  dw.dxfInt(77, 0);
  dw.dxfInt(78, 0);
  dw.dxfInt(281, 0);
  dw.dxfInt(65, 1);
  dw.coord(110, 0, 0);
  dw.coord(111, 1, 0);
  dw.coord(112, 0, 1);
  dw.dxfInt(79, 0);
  dw.dxfReal(146, 0);
  dw.dxfString(0, "ENDTAB");
}

// The OBJECTS section: the root dictionary and what a CAD program looks up from it (layouts, the
// standard multiline style, plot styles, the drawing's variables). dxflib writes these without their
// owners, which a CAD program's audit then repairs; here every object names its owner. The handles
// of the block records the layouts belong to are those dxflib gives model and paper space.
void writeObjects(DL_WriterA& dw) {
  constexpr int kRoot = 0xC, kGroups = 0xD, kPlotStyles = 0xE, kNormal = 0xF, kMlineStyles = 0x17,
                kMlineStandard = 0x18, kPlotSettings = 0x19, kLayouts = 0x1A, kLayout1 = 0x1E, kModel = 0x22,
                kLayout2 = 0x26, kPaperSpace = 0x1B, kModelSpace = 0x1F, kPaperSpace0 = 0x23;
  const int variables = static_cast<int>(dw.getNextHandle());
  const int dimassoc = variables + 1, hidetext = variables + 2;
  const auto object = [&](const char* type, int handle, int owner) {
    dw.dxfString(0, type);
    dw.dxfHex(5, handle);
    dw.dxfHex(330, owner);
  };
  const auto dictionary = [&](int handle, int owner, std::initializer_list<std::pair<const char*, int>> entries,
                              bool hardOwner = true) {
    object("DICTIONARY", handle, owner);
    dw.dxfString(100, "AcDbDictionary");
    if (hardOwner) dw.dxfInt(280, 0);
    dw.dxfInt(281, 1);
    for (const auto& [name, entry] : entries) {
      dw.dxfString(3, name);
      dw.dxfHex(350, entry);
    }
  };
  dw.dxfString(0, "SECTION");
  dw.dxfString(2, "OBJECTS");
  dictionary(kRoot, 0,
             {{"ACAD_GROUP", kGroups},
              {"ACAD_LAYOUT", kLayouts},
              {"ACAD_MLINESTYLE", kMlineStyles},
              {"ACAD_PLOTSETTINGS", kPlotSettings},
              {"ACAD_PLOTSTYLENAME", kPlotStyles},
              {"AcDbVariableDictionary", variables}});
  dictionary(kGroups, kRoot, {});
  object("ACDBDICTIONARYWDFLT", kPlotStyles, kRoot);
  dw.dxfString(100, "AcDbDictionary");
  dw.dxfInt(281, 1);
  dw.dxfString(3, "Normal");
  dw.dxfHex(350, kNormal);
  dw.dxfString(100, "AcDbDictionaryWithDefault");
  dw.dxfHex(340, kNormal);
  object("ACDBPLACEHOLDER", kNormal, kPlotStyles);
  dictionary(kMlineStyles, kRoot, {{"Standard", kMlineStandard}});
  object("MLINESTYLE", kMlineStandard, kMlineStyles);
  dw.dxfString(100, "AcDbMlineStyle");
  dw.dxfString(2, "STANDARD");
  dw.dxfInt(70, 0);
  dw.dxfString(3, "");
  dw.dxfInt(62, 256);
  dw.dxfReal(51, 90.0);
  dw.dxfReal(52, 90.0);
  dw.dxfInt(71, 2);
  for (double offset : {0.5, -0.5}) {
    dw.dxfReal(49, offset);
    dw.dxfInt(62, 256);
    dw.dxfString(6, "BYLAYER");
  }
  dictionary(kPlotSettings, kRoot, {});
  dictionary(kLayouts, kRoot, {{"Layout1", kLayout1}, {"Layout2", kLayout2}, {"Model", kModel}}, false);
  // A layout: its plot settings (none), its limits and extents, and the block record it shows.
  struct Layout {
    int handle;
    const char* name;
    int flags, tab;
    double width, height;
    bool paper;
    int block;
  };
  for (const Layout& l : {Layout{kLayout1, "Layout1", 688, 1, 420, 297, true, kPaperSpace},
                          Layout{kModel, "Model", 1712, 0, 12, 9, false, kModelSpace},
                          Layout{kLayout2, "Layout2", 688, 2, 12, 9, true, kPaperSpace0}}) {
    object("LAYOUT", l.handle, kLayouts);
    dw.dxfString(100, "AcDbPlotSettings");
    dw.dxfString(1, "");
    dw.dxfString(2, "none_device");
    dw.dxfString(4, "");
    dw.dxfString(6, "");
    for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141}) dw.dxfReal(code, 0.0);
    dw.dxfReal(142, 1.0);
    dw.dxfReal(143, 1.0);
    dw.dxfInt(70, l.flags);
    dw.dxfInt(72, 0);
    dw.dxfInt(73, 0);
    dw.dxfInt(74, l.paper ? 5 : 0);
    dw.dxfString(7, "");
    dw.dxfInt(75, l.paper ? 16 : 0);
    dw.dxfReal(147, 1.0);
    dw.dxfReal(148, 0.0);
    dw.dxfReal(149, 0.0);
    dw.dxfString(100, "AcDbLayout");
    dw.dxfString(1, l.name);
    dw.dxfInt(70, 1);
    dw.dxfInt(71, l.tab);
    dw.dxfReal(10, 0.0);
    dw.dxfReal(20, 0.0);
    dw.dxfReal(11, l.width);
    dw.dxfReal(21, l.height);
    dw.coord(12, 0, 0, 0);
    // The first paper layout's extents are those of an empty layout.
    const double emptyMin = l.handle == kLayout1 ? 1e20 : 0, emptyMax = l.handle == kLayout1 ? -1e20 : 0;
    dw.coord(14, emptyMin, emptyMin, emptyMin);
    dw.coord(15, emptyMax, emptyMax, emptyMax);
    dw.dxfReal(146, 0.0);
    dw.coord(13, 0, 0, 0);
    dw.coord(16, 1, 0, 0);
    dw.coord(17, 0, 1, 0);
    dw.dxfInt(76, 0);
    dw.dxfHex(330, l.block);
  }
  dictionary(variables, kRoot, {{"DIMASSOC", dimassoc}, {"HIDETEXT", hidetext}}, false);
  for (auto [handle, value] : {std::pair{dimassoc, "2"}, std::pair{hidetext, "1"}}) {
    object("DICTIONARYVAR", handle, variables);
    dw.dxfString(100, "DictionaryVariables");
    dw.dxfInt(280, 0);
    dw.dxfString(1, value);
  }
  dw.dxfString(0, "ENDSEC");
}

// The measurement a dimension shows: whole millimetres as they are, a fraction to a tenth after a
// decimal comma, as the dimension style writes it.
std::string measurement(double length) {
  char buf[32];
  const double tenth = std::round(length * 10) / 10;
  if (tenth == std::round(tenth))
    std::snprintf(buf, sizeof buf, "%.0f", tenth);
  else
    std::snprintf(buf, sizeof buf, "%.1f", tenth);
  std::string text = buf;
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// What a CAD program shows of a dimension and keeps in its anonymous block: the extension lines
// from the object to just past the dimension line, the dimension line with a joiner's oblique tick
// at each end, and the measurement above it.
std::vector<CadShape> dimensionPicture(const CadDimension& d, double textHeight) {
  std::vector<CadShape> out;
  const double gap = textHeight / 4, tick = textHeight / 3;
  const auto line = [&](double x1, double y1, double x2, double y2) {
    CadShape s;
    s.layer = d.layer;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
    out.push_back(s);
  };
  CadShape text;
  text.kind = CadShape::Text;
  text.layer = d.layer;
  text.height = textHeight;
  if (d.vertical) {
    text.text = measurement(std::fabs(d.y2 - d.y1));
    for (auto [x, y] : {std::pair{d.x1, d.y1}, std::pair{d.x2, d.y2}}) {
      const double side = d.at < x ? -1 : 1;
      line(x + side * gap, y, d.at + side * gap, y);
      line(d.at - tick, y - tick, d.at + tick, y + tick);
    }
    line(d.at, d.y1, d.at, d.y2);
    text.x1 = d.at - gap;
    text.y1 = (d.y1 + d.y2) / 2;
    text.a0 = 90;  // the text's rotation
  } else {
    text.text = measurement(std::fabs(d.x2 - d.x1));
    for (auto [x, y] : {std::pair{d.x1, d.y1}, std::pair{d.x2, d.y2}}) {
      const double side = d.at < y ? -1 : 1;
      line(x, y + side * gap, x, d.at + side * gap);
      line(x - tick, d.at - tick, x + tick, d.at + tick);
    }
    line(d.x1, d.at, d.x2, d.at);
    text.x1 = (d.x1 + d.x2) / 2;
    text.y1 = d.at + gap;
  }
  out.push_back(text);
  return out;
}

void writeDimension(DL_WriterA& dw, const CadDimension& d, const std::string& block, double textHeight) {
  dw.entity("DIMENSION");
  dw.subClass("AcDbEntity");
  dw.entityAttributes(DL_Attributes(d.layer, 256, -1, lineweight(false), "BYLAYER"));
  dw.subClass("AcDbDimension");
  dw.dxfString(2, block);
  // The definition point lies on the dimension line, level with the second point. The text's
  // middle stands the gap and half its height above the line, where the block draws it: a program
  // that draws the dimension itself puts it there too, clear of the line.
  dw.coord(10, d.vertical ? d.at : d.x2, d.vertical ? d.y2 : d.at);
  const double above = textHeight / 4 + textHeight / 2;
  dw.coord(11, d.vertical ? d.at - above : (d.x1 + d.x2) / 2, d.vertical ? (d.y1 + d.y2) / 2 : d.at + above);
  dw.dxfInt(70, 32);  // rotated linear, its block drawn for it alone
  dw.dxfInt(71, 5);   // text attached at its middle
  dw.dxfString(3, "Standard");
  dw.subClass("AcDbAlignedDimension");
  dw.coord(13, d.x1, d.y1);
  dw.coord(14, d.x2, d.y2);
  dw.dxfReal(50, d.vertical ? 90.0 : 0.0);
  dw.subClass("AcDbRotatedDimension");
}

}  // namespace

void CadBox::add(double x, double y) {
  if (empty) {
    x0 = x1 = x;
    y0 = y1 = y;
    empty = false;
    return;
  }
  x0 = std::min(x0, x);
  x1 = std::max(x1, x);
  y0 = std::min(y0, y);
  y1 = std::max(y1, y);
}

void CadBox::add(const CadBox& b) {
  if (b.empty) return;
  add(b.x0, b.y0);
  add(b.x1, b.y1);
}

CadBox extentOf(const CadShape& s) {
  CadBox box;
  switch (s.kind) {
    case CadShape::Line:
      box.add(s.x1, s.y1);
      box.add(s.x2, s.y2);
      break;
    case CadShape::Circle:
      box.add(s.x1 - s.radius, s.y1 - s.radius);
      box.add(s.x1 + s.radius, s.y1 + s.radius);
      break;
    case CadShape::Arc: {
      const double w = sweep(s);
      const auto at = [&](double deg) { box.add(s.x1 + s.radius * std::cos(deg / kDeg), s.y1 + s.radius * std::sin(deg / kDeg)); };
      at(s.a0);
      at(s.a0 + w);
      for (int q = 0; q < 4; ++q)
        if (normalised(q * 90.0 - s.a0) < w) {
          // A quadrant point exactly, not through cos and sin, which miss zero by a hair.
          const double dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
          box.add(s.x1 + dx[q] * s.radius, s.y1 + dy[q] * s.radius);
        }
      break;
    }
    case CadShape::Text:
      box.add(s.x1, s.y1);
      box.add(s.x1 + 0.9 * s.height * codePoints(s.text), s.y1 + s.height);
      break;
  }
  return box;
}

void tidyShapes(std::vector<CadShape>& shapes) {
  // Merging, until no two shapes of one layer overlap.
  for (size_t i = 0; i < shapes.size(); ++i) {
    for (size_t j = i + 1; j < shapes.size();) {
      CadShape& a = shapes[i];
      const CadShape& b = shapes[j];
      bool merged = false;
      if (a.layer == b.layer && a.kind == b.kind) {
        if (a.kind == CadShape::Line) merged = mergeLines(a, b);
        if (a.kind == CadShape::Arc || a.kind == CadShape::Circle) merged = mergeArcs(a, b);
      }
      if (merged) {
        shapes.erase(shapes.begin() + static_cast<std::ptrdiff_t>(j));
        j = i + 1;  // the longer shape may now overlap one passed over
      } else {
        ++j;
      }
    }
  }

  // Arc ends onto the line ends they meet.
  for (CadShape& arc : shapes) {
    if (arc.kind != CadShape::Arc) continue;
    for (double* angle : {&arc.a0, &arc.a1}) {
      const double ex = arc.x1 + arc.radius * std::cos(*angle / kDeg);
      const double ey = arc.y1 + arc.radius * std::sin(*angle / kDeg);
      double best = kJoin, qx = 0, qy = 0;
      for (const CadShape& l : shapes) {
        if (l.kind != CadShape::Line) continue;
        for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}})
          if (double d = std::hypot(x - ex, y - ey); d < best) best = d, qx = x, qy = y;
      }
      if (best >= kJoin) continue;
      *angle = std::atan2(qy - arc.y1, qx - arc.x1) * kDeg;
      const double px = arc.x1 + arc.radius * std::cos(*angle / kDeg);
      const double py = arc.y1 + arc.radius * std::sin(*angle / kDeg);
      for (CadShape& l : shapes) {
        if (l.kind != CadShape::Line) continue;
        if (std::hypot(l.x1 - qx, l.y1 - qy) < kSame) l.x1 = px, l.y1 = py;
        if (std::hypot(l.x2 - qx, l.y2 - qy) < kSame) l.x2 = px, l.y2 = py;
      }
    }
  }
  std::erase_if(shapes, [](const CadShape& s) {
    return (s.kind == CadShape::Line && s.x1 == s.x2 && s.y1 == s.y2) || (s.kind == CadShape::Arc && s.a0 == s.a1);
  });
}

void dropCoveredLines(std::vector<CadShape>& shapes, const std::vector<std::string>& layers) {
  const auto rank = [&](const std::string& layer) {
    return static_cast<size_t>(std::find(layers.begin(), layers.end(), layer) - layers.begin());
  };
  // What is left of `p` outside `c`, when `c` lies on it: nothing, one piece or two.
  const auto uncovered = [](const CadShape& p, const CadShape& c, std::vector<CadShape>& out) {
    const double dx = p.x2 - p.x1, dy = p.y2 - p.y1, len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len;
    const auto off = [&](double x, double y) { return std::fabs((x - p.x1) * uy - (y - p.y1) * ux); };
    const auto along = [&](double x, double y) { return (x - p.x1) * ux + (y - p.y1) * uy; };
    if (off(c.x1, c.y1) > kSame || off(c.x2, c.y2) > kSame) return out.push_back(p);
    double t1 = along(c.x1, c.y1), t2 = along(c.x2, c.y2);
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    if (t1 > t2) std::swap(t1, t2), std::swap(x1, x2), std::swap(y1, y2);
    if (std::min(len, t2) - std::max(0.0, t1) <= kSame) return out.push_back(p);
    // The pieces end exactly on the covering line's ends.
    if (t1 > kSame) {
      CadShape a = p;
      a.x2 = x1, a.y2 = y1;
      out.push_back(a);
    }
    if (len - t2 > kSame) {
      CadShape b = p;
      b.x1 = x2, b.y1 = y2;
      out.push_back(b);
    }
  };
  std::vector<CadShape> kept;
  for (const CadShape& s : shapes) {
    if (s.kind != CadShape::Line) {
      kept.push_back(s);
      continue;
    }
    std::vector<CadShape> pieces{s};
    for (const CadShape& c : shapes) {
      if (c.kind != CadShape::Line || rank(c.layer) >= rank(s.layer) || c.layer == s.layer) continue;
      std::vector<CadShape> left;
      for (const CadShape& p : pieces) uncovered(p, c, left);
      pieces = std::move(left);
    }
    kept.insert(kept.end(), pieces.begin(), pieces.end());
  }
  shapes = std::move(kept);
}

CadBox DxfDocument::extents() const {
  CadBox box;
  for (const CadShape& s : shapes) box.add(extentOf(s));
  for (const CadInsert& i : inserts)
    for (const CadBlock& b : blocks)
      if (b.name == i.block)
        for (const CadShape& s : b.shapes) {
          CadBox e = extentOf(s);
          if (!e.empty) box.add(e.x0 + i.x, e.y0 + i.y), box.add(e.x1 + i.x, e.y1 + i.y);
        }
  for (const CadDimension& d : dimensions) {
    box.add(d.x1, d.y1);
    box.add(d.x2, d.y2);
    // The dimension line, and its text set on it.
    const double t = dimensionTextHeight * 1.5;
    if (d.vertical) {
      box.add(d.at - t, std::min(d.y1, d.y2));
      box.add(d.at + t, std::max(d.y1, d.y2));
    } else {
      box.add(std::min(d.x1, d.x2), d.at - t);
      box.add(std::max(d.x1, d.x2), d.at + t);
    }
  }
  return box;
}

bool DxfDocument::write(const std::string& path) const {
  const CadBox box = extents();
  DL_Dxf dxf;
  std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1015));
  if (!dw || dw->openFailed()) return false;
  dxf.writeHeader(*dw);
  dw->dxfString(9, "$INSUNITS");
  dw->dxfInt(70, 4);  // millimetres
  dw->dxfString(9, "$MEASUREMENT");
  dw->dxfInt(70, 1);  // metric
  dw->dxfString(9, "$EXTMIN");
  dw->coord(10, box.x0, box.y0, 0);
  dw->dxfString(9, "$EXTMAX");
  dw->coord(10, box.x1, box.y1, 0);
  // The dimension style, for the programs that draw dimensions from the header's variables rather
  // than from the style: the same sizes and the same text as the style dxflib writes, the
  // measurement above its line, in the line's direction, without trailing zeros, with a decimal
  // comma.
  const double t = dimensionTextHeight;
  for (auto [name, value] : {std::pair{"$DIMSCALE", 1.0}, std::pair{"$DIMTXT", t}, std::pair{"$DIMASZ", t / 2},
                             std::pair{"$DIMEXE", t / 4}, std::pair{"$DIMEXO", t / 4}, std::pair{"$DIMGAP", t / 4},
                             std::pair{"$DIMDLI", 3.75}, std::pair{"$DIMCEN", 2.5}}) {
    dw->dxfString(9, name);
    dw->dxfReal(40, value);
  }
  for (auto [name, value] : {std::pair{"$DIMTAD", 1}, std::pair{"$DIMTIH", 0}, std::pair{"$DIMTOH", 0},
                             std::pair{"$DIMZIN", 8}, std::pair{"$DIMDEC", 2}, std::pair{"$DIMDSEP", int{','}},
                             std::pair{"$DIMTOFL", 1}, std::pair{"$DIMLUNIT", 2}, std::pair{"$DIMTDEC", 2},
                             std::pair{"$DIMTZIN", 8}}) {
    dw->dxfString(9, name);
    dw->dxfInt(70, value);
  }
  dw->dxfString(9, "$DIMSTYLE");
  dw->dxfString(2, "Standard");
  dw->dxfString(9, "$LIMMIN");
  dw->coord(10, box.x0, box.y0);
  dw->dxfString(9, "$LIMMAX");
  dw->coord(10, box.x1, box.y1);
  dw->sectionEnd();

  dw->sectionTables();
  writeActiveView(*dw, box);
  dw->tableLinetypes(3);
  dxf.writeLinetype(*dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(*dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(*dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
  dw->tableEnd();
  dw->tableLayers(static_cast<int>(layers.size()) + 1);
  dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", DL_Codes::black, 25, "CONTINUOUS", 1.0));
  for (const Layer& l : layers)
    dxf.writeLayer(*dw, DL_LayerData(l.name, 0), DL_Attributes("", l.colour, 25, "CONTINUOUS", 1.0));
  dw->tableEnd();
  dw->tableStyle(1);
  dxf.writeStyle(*dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
  dw->tableEnd();
  dxf.writeView(*dw);
  dxf.writeUcs(*dw);
  dw->tableAppid(1);
  dxf.writeAppid(*dw, "ACAD");
  dw->tableEnd();
  // Arrow, extension beyond the dimension line, gap at the object, text gap, text height: sizes
  // read at the scale a door is looked at.
  dxf.writeDimStyle(*dw, t / 2, t / 4, t / 4, t / 4, t);
  // Each dimension's picture is an anonymous block of its own.
  std::vector<CadBlock> pictures;
  for (size_t i = 0; i < dimensions.size(); ++i) {
    pictures.push_back({"*D" + std::to_string(i + 1), dimensionPicture(dimensions[i], dimensionTextHeight)});
    for (CadShape& s : pictures.back().shapes) s.centred = s.kind == CadShape::Text;
  }
  dxf.writeBlockRecord(*dw);
  for (const CadBlock& b : blocks) dxf.writeBlockRecord(*dw, b.name);
  for (const CadBlock& b : pictures) dxf.writeBlockRecord(*dw, b.name);
  dw->tableEnd();
  dw->sectionEnd();

  dw->sectionBlocks();
  dxf.writeBlock(*dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(*dw, "*Model_Space");
  dxf.writeBlock(*dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(*dw, "*Paper_Space");
  dxf.writeBlock(*dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(*dw, "*Paper_Space0");
  for (const CadBlock& b : blocks) {
    dxf.writeBlock(*dw, DL_BlockData(b.name, 0, 0.0, 0.0, 0.0));
    for (const CadShape& s : b.shapes) writeShape(dxf, *dw, s);
    dxf.writeEndBlock(*dw, b.name);
  }
  for (const CadBlock& b : pictures) {
    dxf.writeBlock(*dw, DL_BlockData(b.name, 1, 0.0, 0.0, 0.0));
    for (const CadShape& s : b.shapes) writeShape(dxf, *dw, s);
    dxf.writeEndBlock(*dw, b.name);
  }
  dw->sectionEnd();

  dw->sectionEntities();
  for (const CadShape& s : shapes) writeShape(dxf, *dw, s);
  for (size_t i = 0; i < dimensions.size(); ++i)
    writeDimension(*dw, dimensions[i], pictures[i].name, dimensionTextHeight);
  for (const CadInsert& i : inserts)
    dxf.writeInsert(*dw, DL_InsertData(i.block, i.x, i.y, 0, 1, 1, 1, 0, 1, 1, 0, 0),
                    DL_Attributes(i.layer, 256, -1, -1, "BYLAYER"));
  dw->sectionEnd();
  writeObjects(*dw);
  dw->dxfEOF();
  dw->close();

  // dxflib does not report a failed write: the file must end with the end-of-file marker.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::streamoff size = in.tellg();
  if (size < 8) return false;
  in.seekg(size - 8);
  std::string tail(8, '\0');
  in.read(tail.data(), 8);
  return tail.find("EOF") != std::string::npos;
}

std::string dxfText(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    unsigned code = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    i += extra + 1;
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\U+%04X", code);
    out += buf;
  }
  return out;
}
