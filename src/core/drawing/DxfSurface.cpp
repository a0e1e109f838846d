// The DXF drawing, written with dxflib.
#include "drawing/DxfSurface.h"

#include <dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

namespace {

constexpr Rgb kWhite{255, 255, 255};

// Two strokes closer than this (in twips, a fiftieth of a millimetre on a 1/10 page) are on the
// same line: the blanking strokes are computed from the same numbers as the joints they blank.
constexpr double kSameLine = 1.0;

double cross(PointTw u, PointTw v) { return u.x * v.y - u.y * v.x; }
double dot(PointTw u, PointTw v) { return u.x * v.x + u.y * v.y; }
PointTw minus(PointTw a, PointTw b) { return {a.x - b.x, a.y - b.y}; }

// Lineweights in hundredths of a millimetre, as on the printed page: wide pen, thin pen.
int lineweight(bool thick) { return thick ? 35 : 18; }

// A text for a DXF file, which reads its bytes in the Windows code page: letters outside ASCII
// go as \U+XXXX, which every CAD program reads.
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

}  // namespace

const std::vector<std::pair<std::string, std::string>>& DxfSurface::layers() {
  static const std::vector<std::pair<std::string, std::string>> kLayers = {
      {"dormant", "DORMANT"},           {"ouvrant", "OUVRANT"}, {"remplissage", "REMPLISSAGE"},
      {"quincaillerie", "QUINCAILLERIE"}, {"vitrage", "VITRAGE"}, {"cotes", "COTES"}};
  return kLayers;
}

std::string DxfSurface::layer() const {
  for (const auto& [r, name] : layers())
    if (r == role) return name;
  return {};
}

double DxfSurface::lineHeightTw(const FontSpec& font) const { return std::round(font.size * 20 * 1.15); }

void DxfSurface::blank(PointTw a, PointTw b) {
  const PointTw d = minus(b, a);
  const double length = std::hypot(d.x, d.y);
  if (length == 0) return;
  const PointTw u{d.x / length, d.y / length};
  std::vector<Entity> kept;
  for (const Entity& e : entities_) {
    bool onLine = e.kind == Entity::Line && std::fabs(cross(u, minus(e.a, a))) <= kSameLine &&
                  std::fabs(cross(u, minus(e.b, a))) <= kSameLine;
    if (!onLine) {
      kept.push_back(e);
      continue;
    }
    // Positions along the blank; what lies outside [0, length] stays, in one or two pieces.
    double t0 = dot(minus(e.a, a), u), t1 = dot(minus(e.b, a), u);
    bool reversed = t0 > t1;
    if (reversed) std::swap(t0, t1);
    const auto at = [&](double t) { return PointTw{a.x + u.x * t, a.y + u.y * t}; };
    const auto piece = [&](double from, double to) {
      if (to - from <= kSameLine) return;
      Entity p = e;
      p.a = at(reversed ? to : from);
      p.b = at(reversed ? from : to);
      kept.push_back(p);
    };
    if (t1 <= 0 || t0 >= length) {
      kept.push_back(e);
      continue;
    }
    piece(t0, std::min(t1, 0.0));
    piece(std::max(t0, length), t1);
  }
  entities_ = std::move(kept);
}

void DxfSurface::segment(PointTw a, PointTw b, const Pen& pen) {
  if (pen.colour == kWhite) {
    blank(a, b);
    return;
  }
  std::string l = layer();
  if (l.empty() || (a.x == b.x && a.y == b.y)) return;
  Entity e;
  e.kind = Entity::Line;
  e.layer = l;
  e.a = a;
  e.b = b;
  e.thick = pen.width > 1;
  entities_.push_back(e);
}

void DxfSurface::rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) {
  // A filled area is a band of colour on the screen's page, nothing of the object.
  if (filled) return;
  segment(a, {b.x, a.y}, pen);
  segment({b.x, a.y}, b, pen);
  segment(b, {a.x, b.y}, pen);
  segment({a.x, b.y}, a, pen);
}

void DxfSurface::arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) {
  std::string l = layer();
  if (l.empty() || pen.colour == kWhite) return;
  Entity e;
  e.kind = full ? Entity::Circle : Entity::Arc;
  e.layer = l;
  e.a = centre;
  e.radius = radiusTw;
  e.a0 = a0;
  e.a1 = a1;
  e.thick = pen.width > 1;
  entities_.push_back(e);
}

void DxfSurface::text(PointTw topLeft, const std::string& s, const FontSpec& font, Rgb) {
  std::string l = layer();
  if (l.empty()) return;
  Entity e;
  e.kind = Entity::Text;
  e.layer = l;
  e.a = topLeft;
  e.text = s;
  e.heightTw = font.size * 20;
  entities_.push_back(e);
}

bool DxfSurface::write(const std::string& path, PointTw origin, double twipsPerMm) const {
  const auto X = [&](double x) { return (x - origin.x) / twipsPerMm; };
  const auto Y = [&](double y) { return (origin.y - y) / twipsPerMm; };
  const auto mm = [&](double v) { return v / twipsPerMm; };

  // The extents, for the programs that open the drawing zoomed on them.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool first = true;
  const auto extend = [&](double x, double y) {
    if (first) {
      x0 = x1 = x;
      y0 = y1 = y;
      first = false;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  };
  for (const Entity& e : entities_) {
    if (e.kind == Entity::Line) {
      extend(X(e.a.x), Y(e.a.y));
      extend(X(e.b.x), Y(e.b.y));
    } else if (e.kind != Entity::Text) {
      extend(X(e.a.x) - mm(e.radius), Y(e.a.y) - mm(e.radius));
      extend(X(e.a.x) + mm(e.radius), Y(e.a.y) + mm(e.radius));
    }
  }

  DL_Dxf dxf;
  std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1015));
  if (!dw || dw->openFailed()) return false;
  dxf.writeHeader(*dw);
  dw->dxfString(9, "$INSUNITS");
  dw->dxfInt(70, 4);  // millimetres
  dw->dxfString(9, "$MEASUREMENT");
  dw->dxfInt(70, 1);  // metric
  dw->dxfString(9, "$EXTMIN");
  dw->coord(10, x0, y0, 0);
  dw->dxfString(9, "$EXTMAX");
  dw->coord(10, x1, y1, 0);
  dw->sectionEnd();

  dw->sectionTables();
  dxf.writeVPort(*dw);
  dw->tableLinetypes(3);
  dxf.writeLinetype(*dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(*dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(*dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
  dw->tableEnd();
  dw->tableLayers(static_cast<int>(layers().size()) + 1);
  dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", DL_Codes::white, 25, "CONTINUOUS", 1.0));
  // Colours that tell the parts apart on a black CAD screen.
  const int colours[] = {DL_Codes::white, DL_Codes::yellow, DL_Codes::green, DL_Codes::red, DL_Codes::cyan,
                         DL_Codes::magenta};
  for (size_t i = 0; i < layers().size(); ++i)
    dxf.writeLayer(*dw, DL_LayerData(layers()[i].second, 0),
                   DL_Attributes("", colours[i % 6], 25, "CONTINUOUS", 1.0));
  dw->tableEnd();
  dw->tableStyle(1);
  dxf.writeStyle(*dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
  dw->tableEnd();
  dxf.writeView(*dw);
  dxf.writeUcs(*dw);
  dw->tableAppid(1);
  dxf.writeAppid(*dw, "ACAD");
  dw->tableEnd();
  dxf.writeDimStyle(*dw, 2.5, 1.25, 0.625, 0.625, 2.5);
  dxf.writeBlockRecord(*dw);
  dw->tableEnd();
  dw->sectionEnd();

  dw->sectionBlocks();
  dxf.writeBlock(*dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(*dw, "*Model_Space");
  dxf.writeBlock(*dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(*dw, "*Paper_Space");
  dxf.writeBlock(*dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(*dw, "*Paper_Space0");
  dw->sectionEnd();

  dw->sectionEntities();
  for (const Entity& e : entities_) {
    DL_Attributes at(e.layer, 256, -1, lineweight(e.thick), "BYLAYER");
    constexpr double kDeg = 180 / M_PI;
    switch (e.kind) {
      case Entity::Line:
        dxf.writeLine(*dw, DL_LineData(X(e.a.x), Y(e.a.y), 0, X(e.b.x), Y(e.b.y), 0), at);
        break;
      case Entity::Arc:
        // Counter-clockwise as seen on the page stays counter-clockwise once y points up.
        dxf.writeArc(*dw, DL_ArcData(X(e.a.x), Y(e.a.y), 0, mm(e.radius), e.a0 * kDeg, e.a1 * kDeg), at);
        break;
      case Entity::Circle:
        dxf.writeCircle(*dw, DL_CircleData(X(e.a.x), Y(e.a.y), 0, mm(e.radius)), at);
        break;
      case Entity::Text: {
        // The page gives the top of the line; the text stands on its baseline, about 0.8 below.
        double h = mm(e.heightTw);
        dxf.writeText(*dw,
                      DL_TextData(X(e.a.x), Y(e.a.y) - 0.8 * h, 0, X(e.a.x), Y(e.a.y) - 0.8 * h, 0, h, 1.0, 0, 0,
                                  0, dxfText(e.text), "Standard", 0.0),
                      at);
        break;
      }
    }
  }
  dw->sectionEnd();
  dxf.writeObjects(*dw);
  dxf.writeObjectsEnd(*dw);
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
