// The drawing surface's shared behaviour: flags, scale mapping, current point and printing.
#include "drawing/DrawingSurface.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFar = DrawingSurface::kFarTw;

bool far(PointTw p) { return !(std::fabs(p.x) <= kFar) || !(std::fabs(p.y) <= kFar); }

// Cuts the segment [a, b] to the square of side 2 kFar round the canvas's corner (Liang-Barsky);
// false when no part of it lies inside.
bool clipSegment(PointTw& a, PointTw& b) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  // Each edge as p * t <= q.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x + kFar, kFar - a.x, a.y + kFar, kFar - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  PointTw from = a;
  if (t0 > 0) a = {from.x + t0 * dx, from.y + t0 * dy};
  if (t1 < 1) b = {from.x + t1 * dx, from.y + t1 * dy};
  // Rounding may leave an end a hair beyond the edge.
  for (PointTw* e : {&a, &b}) {
    e->x = std::clamp(e->x, -kFar, kFar);
    e->y = std::clamp(e->y, -kFar, kFar);
  }
  return true;
}

}  // namespace

void DrawingSurface::ensureScale() {
  // A fresh surface is in twips over its whole canvas.
  if (scaleKnown_) return;
  scaleKnown_ = true;
  if (scaleMode_ == 1) {
    scaleLeft_ = scaleTop_ = 0;
    scaleWidth_ = canvasWidthTw();
    scaleHeight_ = canvasHeightTw();
  }
}

void DrawingSurface::setScaleMode(int16_t mode) {
  ensureScale();
  scaleModeSetting(mode);
  scaleMode_ = mode;
  if (mode == 1) {
    scaleLeft_ = scaleTop_ = 0;
    scaleWidth_ = canvasWidthTw();
    scaleHeight_ = canvasHeightTw();
  }
}

void DrawingSurface::setScaleLeft(double v) { ensureScale(); scaleMode_ = 0; scaleLeft_ = v; }
void DrawingSurface::setScaleTop(double v) { ensureScale(); scaleMode_ = 0; scaleTop_ = v; }
void DrawingSurface::setScaleWidth(double v) { ensureScale(); scaleMode_ = 0; scaleWidth_ = v; }
void DrawingSurface::setScaleHeight(double v) { ensureScale(); scaleMode_ = 0; scaleHeight_ = v; }

PointTw DrawingSurface::toTwips(double x, double y) const {
  if (scaleMode_ == 1 || !scaleKnown_) return {x, y};
  double sx = scaleWidth_ != 0 ? canvasWidthTw() / scaleWidth_ : 1;
  double sy = scaleHeight_ != 0 ? canvasHeightTw() / scaleHeight_ : 1;
  return {(x - scaleLeft_) * sx, (y - scaleTop_) * sy};
}

void DrawingSurface::setShownSize(double widthTw, double heightTw) {
  shownWidth_ = widthTw;
  shownHeight_ = heightTw;
}

double DrawingSurface::lengthToTwipsX(double v) const {
  if (scaleMode_ == 1 || !scaleKnown_ || scaleWidth_ == 0) return v;
  return v * canvasWidthTw() / std::fabs(scaleWidth_);
}

Pen DrawingSurface::currentPen(Rgb colour) const {
  Pen p;
  p.width = std::max<int>(1, DrawWidth);
  // A pattern only shows with a one-pixel pen; wider pens draw solid.
  p.style = p.width == 1 ? DrawStyle : 0;
  p.colour = colour;
  return p;
}

void DrawingSurface::Line(int flags, double x1, double y1, double x2, double y2, Rgb colour) {
  ensureScale();
  double sx = (flags & Given) ? x1 : CurrentX;
  double sy = (flags & Given) ? y1 : CurrentY;
  double ex = (flags & Relative) ? sx + x2 : x2;
  double ey = (flags & Relative) ? sy + y2 : y2;
  CurrentX = ex;
  CurrentY = ey;
  // Nothing unbounded ever reaches a device.
  if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(ex) || !std::isfinite(ey)) return;
  Rgb c = (flags & Colour) ? colour : ForeColor;
  beginOutput();
  PointTw a = toTwips(sx, sy), b = toTwips(ex, ey);
  // Finite lengths in a tiny user scale may still overflow once in twips.
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
    beyondCanvas_ = true;
    return;
  }
  if (flags & (Box | Filled)) {
    PointTw lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    noteExtent(lo, hi);
    if (hi.x < -kFar || hi.y < -kFar || lo.x > kFar || lo.y > kFar) return;
    lo = {std::max(lo.x, -kFar), std::max(lo.y, -kFar)};
    hi = {std::min(hi.x, kFar), std::min(hi.y, kFar)};
    rectangle(lo, hi, currentPen(c), (flags & Filled) != 0);
  } else {
    noteExtent({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    if (!clipSegment(a, b)) return;
    segment(a, b, currentPen(c));
  }
}

void DrawingSurface::Circle(int flags, double x, double y, double radius, double a0, double a1) {
  ensureScale();
  CurrentX = x;
  CurrentY = y;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius) || !(radius > 0)) return;
  bool isArc = (flags & 192) == 192;
  if (isArc && (!std::isfinite(a0) || !std::isfinite(a1))) return;
  PointTw centre = toTwips(x, y);
  double r = lengthToTwipsX(radius);
  double from = isArc ? a0 : 0, to = isArc ? a1 : 2 * M_PI;
  // What the arc covers: its ends and the quarter points its span passes (counter-clockwise,
  // y downwards).
  double span = to - from;
  if (span < 0) span += 2 * M_PI;
  if (!isArc) span = 2 * M_PI;
  auto at = [&](double a) { return PointTw{centre.x + r * std::cos(a), centre.y - r * std::sin(a)}; };
  PointTw lo = at(from), hi = lo;
  auto cover = [&](PointTw p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  };
  cover(at(from + span));
  for (int k = 0; k < 8; ++k) {
    double q = k * M_PI / 2, offset = std::fmod(q - std::fmod(from, 2 * M_PI) + 4 * M_PI, 2 * M_PI);
    if (offset <= span) cover(at(q));
  }
  noteExtent(lo, hi);
  // A circle reaching that far is a straight line on any page: left out rather than handed over.
  if (far(centre) || !(r <= kFar)) {
    beyondCanvas_ = true;
    return;
  }
  beginOutput();
  arc(centre, r, from, to, !isArc, currentPen(ForeColor));
}

void DrawingSurface::noteExtent(PointTw lo, PointTw hi) {
  // A few pixels of a pen's width past the edge are not a drawing that runs off the page.
  const double margin = 60;
  if (lo.x < -margin || lo.y < -margin || hi.x > canvasWidthTw() + margin || hi.y > canvasHeightTw() + margin)
    beyondCanvas_ = true;
}

std::string DrawingSurface::numberText(double value, char decimal) {
  std::string digits = formatNumber(value, decimal);
  return (digits[0] == '-' ? "" : " ") + digits + " ";
}

void DrawingSurface::Print(const std::string& s) {
  ensureScale();
  beginOutput();
  FontSpec f = currentFont();
  if (!s.empty() && std::isfinite(CurrentX) && std::isfinite(CurrentY)) {
    PointTw at = toTwips(CurrentX, CurrentY);
    noteExtent(at, at);
    // A text is never cut: beyond reach it is left out.
    if (!far(at))
      text(at, s, f, ForeColor);
    else
      beyondCanvas_ = true;
  }
  // The line end: back to the left edge, one text line down (in scale units).
  double lineTw = lineHeightTw(f);
  double perTwipY = 1;
  if (scaleMode_ != 1 && scaleHeight_ != 0) perTwipY = scaleHeight_ / canvasHeightTw();
  CurrentX = scaleMode_ == 1 ? 0 : scaleLeft_;
  CurrentY += lineTw * perTwipY;
}

void DrawingSurface::Print(double number) { Print(numberText(number, locale.decimal)); }
void DrawingSurface::Print() { Print(std::string()); }

void DrawingSurface::Cls() {
  clear();
  CurrentX = CurrentY = 0;
}

double DrawingSurface::textWidthTw(const FontSpec& font, const std::string& text) const {
  // Advance widths of the printable ASCII letters of a Times face, in thousandths of an em.
  static constexpr short kLargeurs[95] = {
      250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278, 500, 500, 500,
      500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, 921, 722, 667, 667, 722, 611,
      556, 722, 722, 333, 389, 722, 611, 889, 722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722,
      722, 611, 333, 278, 333, 469, 500, 333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500,
      278, 778, 500, 500, 500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541};
  double milliemes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;  // the rest of a UTF-8 letter
    milliemes += c >= 32 && c < 127 ? kLargeurs[c - 32] : 500;
  }
  const double size = font.size > 0 ? font.size : 8;
  // Twenty twips to the point; bold letters are a little wider.
  return milliemes / 1000 * size * 20 * (font.bold ? 1.08 : 1.0);
}

std::string followingPageFile(const std::string& first, int page) {
  // The extension is what follows the last dot of the name, not of a folder.
  const size_t slash = first.find_last_of('/');
  const size_t dot = first.find_last_of('.');
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const std::string stem = extension ? first.substr(0, dot) : first;
  const std::string ext = extension ? first.substr(dot) : std::string();
  return stem + "-suite" + (page > 2 ? "-" + std::to_string(page) : std::string()) + ext;
}
