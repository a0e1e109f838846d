// The persistent canvas of a window.
#include "qt/CanvasSurface.h"

#include <QFontMetricsF>
#include <cmath>

#include "qt/Fonts.h"

CanvasSurface::CanvasSurface(int widthPx, int heightPx, double tpp, QColor background)
    : widthPx_(std::max(1, widthPx)),
      heightPx_(std::max(1, heightPx)),
      keptHeightPx_(heightPx_),
      tpp_(tpp),
      background_(background),
      mesure_(1, 1, QImage::Format_RGB32) {
  fillsSolidStrokes_ = true;
  // 1440 twips to the inch: the window's own resolution, not the image default of 72 dots.
  const int pointsParMetre = static_cast<int>(std::lround(1440 / tpp_ / 0.0254));
  mesure_.setDotsPerMeterX(pointsParMetre);
  mesure_.setDotsPerMeterY(pointsParMetre);
}

CanvasSurface::~CanvasSurface() { endPainting(); }

void CanvasSurface::paintPrimitive(QPainter& p, const Primitive& d) const {
  switch (d.kind) {
    case DrawOp::Segment:
      paintSegment(p, d.a, d.b, d.pen);
      break;
    case DrawOp::Rectangle:
    case DrawOp::FilledRectangle:
      paintRectangle(p, d.a, d.b, d.pen, d.kind == DrawOp::FilledRectangle);
      break;
    case DrawOp::Arc:
    case DrawOp::Circle:
      paintArc(p, d.a, d.radius, d.a0, d.a1, d.kind == DrawOp::Circle, d.pen);
      break;
    case DrawOp::Text:
      paintText(p, d.a, d.text, d.font, d.colour);
      break;
    default:
      break;
  }
}

void CanvasSurface::paint(QPainter& p, const QRect& part) {
  if (!image_.isNull()) {
    endPainting();
    p.drawImage(part, image_, part);
    return;
  }
  p.fillRect(part, background_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  for (const Primitive& d : list_)
    if (d.pixels.intersects(part)) paintPrimitive(p, d);
}

const QImage& CanvasSurface::image() {
  if (!image_.isNull()) {
    endPainting();
    return image_;
  }
  if (!pictureCurrent_) {
    if (picture_.isNull()) picture_ = QImage(widthPx_, heightPx_, QImage::Format_RGB32);
    QPainter p(&picture_);
    paint(p, picture_.rect());
    pictureCurrent_ = true;
  }
  return picture_;
}

double CanvasSurface::lineHeightTw(const FontSpec& wanted) const {
  if (!lineHeight_ || !(lineHeight_->first == wanted))
    lineHeight_.emplace(wanted, QFontMetricsF(qtFont(wanted), &mesure_).height() * tpp_);
  return lineHeight_->second;
}

double CanvasSurface::textWidthTw(const FontSpec& wanted, const std::string& text) const {
  return QFontMetricsF(qtFont(wanted), &mesure_).horizontalAdvance(QString::fromStdString(text)) * tpp_;
}

void CanvasSurface::add(Primitive&& d) {
  pictureCurrent_ = false;
  const QRect pixels = d.pixels & QRect(0, 0, widthPx_, keptHeightPx_);
  if (pixels.isEmpty()) return;
  if (image_.isNull() && list_.size() >= kListedPrimitives) {
    // Too long to keep as a list: painted once into an image, which takes the rest.
    // Painted from the list before the image takes over: painting reads the image once it is set.
    QImage image(widthPx_, keptHeightPx_, QImage::Format_RGB32);
    QPainter p(&image);
    paint(p, image.rect());
    p.end();
    image_ = std::move(image);
    list_.clear();
    list_.shrink_to_fit();
    picture_ = QImage();
  }
  if (image_.isNull()) {
    list_.push_back(std::move(d));
  } else if (QPainter* p = painter()) {
    paintPrimitive(*p, d);
  }
  drawn_ |= pixels;
  // The whole part drawn so far, so that the view's pending region stays one rectangle.
  if (changed) changed(drawn_);
}

namespace {

// The pixels a primitive may touch: its box, widened by its pen and a little more.
QRect reach(QRectF r, double pad) { return r.normalized().adjusted(-pad, -pad, pad, pad).toAlignedRect(); }

}  // namespace

void CanvasSurface::segment(PointTw a, PointTw b, const Pen& pen) {
  Primitive d;
  d.kind = DrawOp::Segment;
  d.a = a;
  d.b = b;
  d.pen = pen;
  d.pixels = reach(QRectF(px(a), px(b)), pen.width + 2);
  add(std::move(d));
}

void CanvasSurface::rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) {
  Primitive d;
  d.kind = filled ? DrawOp::FilledRectangle : DrawOp::Rectangle;
  d.a = a;
  d.b = b;
  d.pen = pen;
  d.pixels = reach(QRectF(px(a), px(b)), pen.width + 2);
  add(std::move(d));
}

void CanvasSurface::arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) {
  const double r = radiusTw / tpp_;
  Primitive d;
  d.kind = full ? DrawOp::Circle : DrawOp::Arc;
  d.a = centre;
  d.radius = radiusTw;
  d.a0 = a0;
  d.a1 = a1;
  d.pen = pen;
  // What an arc covers: its ends and the quarter points its span passes (counter-clockwise, y
  // downwards), not the box of its whole circle: a door's head arcs would otherwise ask for their
  // circles' boxes, over the fields beside the door.
  const QPointF c = px(centre);
  QRectF box(c - QPointF(r, r), c + QPointF(r, r));
  if (!full) {
    double span = a1 - a0;
    if (span < 0) span += 2 * M_PI;
    const auto at = [&](double a) { return c + QPointF(r * std::cos(a), -r * std::sin(a)); };
    QPointF lo = at(a0), hi = lo;
    const auto cover = [&](QPointF q) {
      lo = {std::min(lo.x(), q.x()), std::min(lo.y(), q.y())};
      hi = {std::max(hi.x(), q.x()), std::max(hi.y(), q.y())};
    };
    cover(at(a0 + span));
    for (int k = 0; k < 8; ++k) {
      const double q = k * M_PI / 2, offset = std::fmod(q - std::fmod(a0, 2 * M_PI) + 4 * M_PI, 2 * M_PI);
      if (offset <= span) cover(at(q));
    }
    box = QRectF(lo, hi);
  }
  d.pixels = reach(box, pen.width + 2);
  add(std::move(d));
}

void CanvasSurface::text(PointTw topLeft, const std::string& s, const FontSpec& font, Rgb colour) {
  // Measured generously: an outlined face strokes beyond its letters, an italic leans past them.
  QFontMetricsF fm(qtFont(font), &mesure_);
  Primitive d;
  d.kind = DrawOp::Text;
  d.a = topLeft;
  d.text = s;
  d.font = font;
  d.colour = colour;
  d.pixels = reach(QRectF(px(topLeft), QSizeF(fm.horizontalAdvance(QString::fromStdString(s)), fm.height())),
                   fm.height() / 2 + 2);
  add(std::move(d));
}

void CanvasSurface::clear() {
  endPainting();
  list_.clear();
  if (list_.capacity() > kListedPrimitives) list_.shrink_to_fit();
  image_ = QImage();
  pictureCurrent_ = false;
  // Only what was drawn differs from the background: that is what the clear changes on screen.
  QRect erased = drawn_;
  drawn_ = {};
  if (changed && !erased.isEmpty()) changed(erased);
}
