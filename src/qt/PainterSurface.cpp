// The drawing surface on Qt paint devices.
#include "qt/PainterSurface.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <cmath>

#include "qt/Fonts.h"

namespace {

QColor qc(Rgb c) { return QColor(c.r, c.g, c.b); }

QPen qpen(const Pen& p) {
  QPen pen(qc(p.colour));
  pen.setWidth(p.width);
  pen.setStyle(p.style == 3 ? Qt::DashDotLine : p.style == 0 ? Qt::SolidLine : Qt::DashLine);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// The band a thick solid arc covers: between its circle shrunk and grown by half the pen, cut square
// across at both ends as a flat cap ends it, as a polygon whose chords stray less than a tenth of a
// pixel from the circles. Filled, it gives the pixels of the stroke without the painter's offsetting
// and flattening of each Bézier piece of the arc, which took a fifth of a window's redraw.
QPolygonF arcBand(const QRectF& box, double width, bool full, int start16, int span16) {
  const double h = width / 2;
  const double rOuter = box.width() / 2 + h, rInner = std::max(0.0, box.width() / 2 - h);
  const QPointF c = box.center();
  const double start = start16 / 16.0 * M_PI / 180, sweep = full ? 2 * M_PI : span16 / 16.0 * M_PI / 180;
  // A chord of angle t strays r (1 - cos(t / 2)) ~ r t^2 / 8 from its arc.
  const double step = std::sqrt(8 * 0.1 / std::max(rOuter, 1.0));
  const int n = std::clamp(int(std::ceil(std::fabs(sweep) / step)), 1, 2048);
  QPolygonF band;
  band.reserve(2 * n + 3);
  const auto at = [&](double r, double a) { return QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a)); };
  for (int k = 0; k <= n; ++k) band << at(rOuter, start + sweep * k / n);
  if (rInner > 0) {
    // Back along the inner circle: a whole ring closes through its seam, which the fill cancels.
    for (int k = n; k >= 0; --k) band << at(rInner, start + sweep * k / n);
  } else if (!full) {
    band << c;
  }
  return band;
}

// The same band for a circle of a few pixels, as the painter's own circles: there a polygon's
// corners would show.
QPainterPath smallArcBand(const QRectF& box, double width, bool full, int start16, int span16) {
  const double h = width / 2;
  const QRectF outer = box.adjusted(-h, -h, h, h), inner = box.adjusted(h, h, -h, -h);
  QPainterPath band;
  if (full) {
    // The inner circle is a hole under the path's odd-even rule.
    band.addEllipse(outer);
    if (inner.width() > 0) band.addEllipse(inner);
    return band;
  }
  const double start = start16 / 16.0, sweep = span16 / 16.0;
  band.arcMoveTo(outer, start);
  band.arcTo(outer, start, sweep);
  if (inner.width() > 0) band.arcTo(inner, start + sweep, -sweep);
  else band.lineTo(box.center());
  band.closeSubpath();
  return band;
}

}  // namespace

std::string quotedName(const QString& name) { return "« " + name.toStdString() + " »"; }

PainterSurface::~PainterSurface() = default;

QPainter* PainterSurface::painter() {
  if (borrowed_) return borrowed_->isActive() ? borrowed_ : nullptr;
  if (!painter_) {
    painter_ = std::make_unique<QPainter>();
    if (painter_->begin(device())) {
      painter_->setRenderHint(QPainter::Antialiasing, false);
      painter_->setRenderHint(QPainter::TextAntialiasing, true);
    }
  }
  // A device that refused to open stays refused until the painting ends: what is drawn meanwhile
  // goes nowhere, without a warning for every stroke.
  return painter_->isActive() ? painter_.get() : nullptr;
}

bool PainterSurface::endPainting() {
  if (!painter_) return true;
  bool ended = !painter_->isActive() || painter_->end();
  painter_.reset();
  return ended;
}

void PainterSurface::segment(PointTw a, PointTw b, const Pen& pen) {
  if (QPainter* p = painter()) paintSegment(*p, a, b, pen);
}

void PainterSurface::rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) {
  if (QPainter* p = painter()) paintRectangle(*p, a, b, pen, filled);
}

void PainterSurface::arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) {
  if (QPainter* p = painter()) paintArc(*p, centre, radiusTw, a0, a1, full, pen);
}

void PainterSurface::text(PointTw topLeft, const std::string& s, const FontSpec& font, Rgb colour) {
  if (QPainter* p = painter()) paintText(*p, topLeft, s, font, colour);
}

void PainterSurface::paintSegment(QPainter& p, PointTw a, PointTw b, const Pen& pen) const {
  QPointF from = px(a), to = px(b);
  double cap = 0;  // how far the pen goes past each end
  if (pen.width > 1) {
    if (pen.colour == Rgb{255, 255, 255}) {
      // A white stroke blanks a joint between two outlines and ends on their centre lines: it stops
      // half its width short at each end, so it takes the joint away and leaves the outlines whole.
      QPointF d = to - from;
      double length = std::hypot(d.x(), d.y());
      if (length <= pen.width) return;
      QPointF step = d * (pen.width / 2.0 / length);
      from += step;
      to -= step;
    } else {
      // Thick lines that meet at a corner fill its outer square.
      cap = pen.width / 2.0;
    }
  }
  const bool straight = (from.x() == to.x()) != (from.y() == to.y());
  if (fillsSolidStrokes_ && pen.style == 0 && straight) {
    // A level or plumb stroke covers the pixels of its rectangle, which the stroker would find the
    // long way round, pixel by pixel for a thin one.
    const bool level = from.y() == to.y();
    const double along = cap, across = std::max(1, pen.width) / 2.0;
    const double dx = level ? along : across, dy = level ? across : along;
    p.fillRect(QRectF(from, to).normalized().adjusted(-dx, -dy, dx, dy), qc(pen.colour));
    return;
  }
  QPen qp = qpen(pen);
  if (cap > 0) qp.setCapStyle(Qt::SquareCap);
  p.setPen(qp);
  p.drawLine(from, to);
}

void PainterSurface::paintRectangle(QPainter& p, PointTw a, PointTw b, const Pen& pen, bool filled) const {
  QRectF r(px(a), px(b));
  if (filled) {
    // Border included: the fill covers the outline's pixels too.
    p.fillRect(r.adjusted(0, 0, 1, 1), qc(pen.colour));
    return;
  }
  if (fillsSolidStrokes_ && pen.style == 0) {
    // A solid outline is the ring between the rectangle widened and narrowed by half the pen: four
    // bands, the top and bottom ones across the corners.
    const QRectF n = r.normalized();
    const int width = std::max(1, pen.width);
    const double h = width / 2.0;
    const QRectF outer = n.adjusted(-h, -h, h, h);
    const QColor colour = qc(pen.colour);
    if (n.width() <= width || n.height() <= width) {
      p.fillRect(outer, colour);
      return;
    }
    p.fillRect(QRectF(outer.left(), outer.top(), outer.width(), width), colour);
    p.fillRect(QRectF(outer.left(), n.bottom() - h, outer.width(), width), colour);
    p.fillRect(QRectF(outer.left(), n.top() + h, width, n.height() - width), colour);
    p.fillRect(QRectF(n.right() - h, n.top() + h, width, n.height() - width), colour);
    return;
  }
  p.setPen(qpen(pen));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
}

void PainterSurface::paintArc(QPainter& p, PointTw centre, double radiusTw, double a0, double a1, bool full,
                              const Pen& pen) const {
  double r = radiusTw / twipsPerPixel();
  QPointF c = px(centre);
  QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
  // Counter-clockwise from a0 to a1; an end below the start passes through angle 0. In sixteenths of
  // a degree, as the painter takes them.
  double span = a1 - a0;
  if (span < 0) span += 2 * M_PI;
  const int start16 = int(std::lround(a0 * 180 / M_PI * 16)), span16 = int(std::lround(span * 180 / M_PI * 16));
  if (fillsSolidStrokes_ && pen.width > 1 && pen.style == 0) {
    if (r < 4) {
      p.fillPath(smallArcBand(box, pen.width, full, start16, span16), qc(pen.colour));
      return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(qc(pen.colour));
    p.drawPolygon(arcBand(box, pen.width, full, start16, span16), Qt::WindingFill);
    p.setBrush(Qt::NoBrush);
    return;
  }
  p.setPen(qpen(pen));
  p.setBrush(Qt::NoBrush);
  if (full) {
    p.drawEllipse(box);
    return;
  }
  p.drawArc(box, start16, span16);
}

void PainterSurface::paintText(QPainter& p, PointTw topLeft, const std::string& s, const FontSpec& wanted,
                               Rgb colour) const {
  QFont f = qtFont(wanted);
  QPaintDevice* device = p.device();
  QFontMetricsF fm(f, device);
  QPointF base = px(topLeft) + QPointF(0, fm.ascent());
  QString t = QString::fromStdString(s);
  if (isOutlineFace(wanted.face)) {
    // A path knows nothing of the device: its letters are sized in the device's pixels here.
    QFont pf = f;
    pf.setPixelSize(std::max(1, int(std::lround(f.pointSizeF() * device->logicalDpiY() / 72.0))));
    QPainterPath path;
    path.addText(base, pf, t);
    QPen pen(qc(colour));
    pen.setWidthF(std::max(1.0, fm.height() / 28));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.strokePath(path, pen);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A document keeps the heading as text too, unseen under its outline, for a reader's search. It
    // is set in the page's serif face, which the document embeds anyway (each more face embedded
    // costs the PDF writer a pass over its whole character map), stretched to the outline's width.
    if (const QPaintEngine* engine = p.paintEngine();
        engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::SVG)) {
      QFont serif = qtFont({"Times New Roman", wanted.size, false, false});
      serif.setPixelSize(pf.pixelSize());
      const double natural = QFontMetricsF(serif, device).horizontalAdvance(t);
      const double outlined = QFontMetricsF(pf, device).horizontalAdvance(t);
      if (natural > 0) serif.setStretch(std::clamp(int(std::lround(100 * outlined / natural)), 1, 4000));
      p.setFont(serif);
      p.setPen(QColor(0, 0, 0, 0));
      p.drawText(base, t);
    }
    return;
  }
  p.setFont(f);
  p.setPen(qc(colour));
  p.drawText(base, t);
}

double PainterSurface::lineHeightTw(const FontSpec& wanted) const {
  QFontMetricsF fm(qtFont(wanted), const_cast<PainterSurface*>(this)->device());
  return fm.height() * twipsPerPixel();
}

double PainterSurface::textWidthTw(const FontSpec& wanted, const std::string& text) const {
  QFontMetricsF fm(qtFont(wanted), const_cast<PainterSurface*>(this)->device());
  return fm.horizontalAdvance(QString::fromStdString(text)) * twipsPerPixel();
}
