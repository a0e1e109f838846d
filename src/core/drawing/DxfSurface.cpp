// The elevation drawn as CAD entities, and their DXF drawing.
#include "drawing/DxfSurface.h"


#include <algorithm>
#include <cmath>

namespace {

constexpr Rgb kWhite{255, 255, 255};

// Two strokes closer than this (in twips, a fiftieth of a millimetre on a 1/10 page) are on the
// same line: the blanking strokes are computed from the same numbers as the joints they blank.
constexpr double kSameLine = 1.0;

double cross(PointTw u, PointTw v) { return u.x * v.y - u.y * v.x; }
double dot(PointTw u, PointTw v) { return u.x * v.x + u.y * v.y; }
PointTw minus(PointTw a, PointTw b) { return {a.x - b.x, a.y - b.y}; }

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

std::vector<CadShape> DxfSurface::shapes(PointTw origin, double twipsPerMm) const {
  const auto X = [&](double x) { return (x - origin.x) / twipsPerMm; };
  const auto Y = [&](double y) { return (origin.y - y) / twipsPerMm; };
  const auto mm = [&](double v) { return v / twipsPerMm; };
  constexpr double kDeg = 180 / M_PI;
  std::vector<CadShape> out;
  for (const Entity& e : entities_) {
    CadShape s;
    s.layer = e.layer;
    s.thick = e.thick;
    s.x1 = X(e.a.x);
    s.y1 = Y(e.a.y);
    switch (e.kind) {
      case Entity::Line:
        s.kind = CadShape::Line;
        s.x2 = X(e.b.x);
        s.y2 = Y(e.b.y);
        break;
      case Entity::Arc:
        // Counter-clockwise as seen on the page stays counter-clockwise once y points up.
        s.kind = CadShape::Arc;
        s.radius = mm(e.radius);
        s.a0 = e.a0 * kDeg;
        s.a1 = e.a1 * kDeg;
        break;
      case Entity::Circle:
        s.kind = CadShape::Circle;
        s.radius = mm(e.radius);
        break;
      case Entity::Text:
        // The page gives the top of the line; the text stands on its baseline, about 0.8 below.
        s.kind = CadShape::Text;
        s.height = mm(e.heightTw);
        s.y1 -= 0.8 * s.height;
        s.text = e.text;
        break;
    }
    out.push_back(std::move(s));
  }
  tidyShapes(out);
  std::vector<std::string> order;
  for (const auto& l : layers()) order.push_back(l.second);
  dropCoveredLines(out, order);
  return out;
}

std::vector<DxfDocument::Layer> DxfSurface::documentLayers() {
  // Black (white on a dark screen), blue, green, magenta, grey, red: none fades on paper.
  const int colours[] = {7, 5, 3, 6, 8, 1};
  std::vector<DxfDocument::Layer> out;
  for (size_t i = 0; i < layers().size(); ++i) out.push_back({layers()[i].second, colours[i % 6]});
  out.push_back({"CARTOUCHE", 7});
  return out;
}

bool DxfSurface::write(const std::string& path, PointTw origin, double twipsPerMm, const Notes& notes) const {
  DxfDocument doc;
  doc.layers = documentLayers();
  doc.shapes = shapes(origin, twipsPerMm);
  doc.shapes.insert(doc.shapes.end(), notes.texts.begin(), notes.texts.end());
  doc.dimensions = notes.dimensions;
  return doc.write(path);
}
