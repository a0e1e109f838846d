// The drawing surface on Qt paint devices.
#include "qt/PainterSurface.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainterPath>
#include <cmath>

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

}  // namespace

void installFontSubstitutes() {
  QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
  QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("Rockwell", {"Roboto Slab", "Liberation Serif"});
  QFont::insertSubstitutions("Swis721 BlkOul BT", {"Liberation Sans", "DejaVu Sans"});
}

bool isOutlineFace(const std::string& face) { return face.rfind("Swis721", 0) == 0; }

QFont qtFont(const FontSpec& wanted) {
  QFont f(QString::fromStdString(wanted.face));
  f.setPointSizeF(wanted.size > 0 ? wanted.size : 8);
  f.setBold(wanted.bold || isOutlineFace(wanted.face));
  f.setItalic(wanted.italic);
  return f;
}

PainterSurface::~PainterSurface() = default;

QPainter& PainterSurface::painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(device());
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
  }
  return *painter_;
}

void PainterSurface::endPainting() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

void PainterSurface::segment(PointTw a, PointTw b, const Pen& pen) {
  QPainter& p = painter();
  p.setPen(qpen(pen));
  p.drawLine(px(a), px(b));
}

void PainterSurface::rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) {
  QPainter& p = painter();
  QRectF r(px(a), px(b));
  if (filled) {
    // Border included: the fill covers the outline's pixels too.
    p.fillRect(r.adjusted(0, 0, 1, 1), qc(pen.colour));
    return;
  }
  p.setPen(qpen(pen));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
}

void PainterSurface::arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) {
  QPainter& p = painter();
  p.setPen(qpen(pen));
  p.setBrush(Qt::NoBrush);
  double r = radiusTw / twipsPerPixel();
  QPointF c = px(centre);
  QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
  if (full) {
    p.drawEllipse(box);
    return;
  }
  // Counter-clockwise from a0 to a1; an end below the start passes through angle 0.
  double span = a1 - a0;
  if (span < 0) span += 2 * M_PI;
  p.drawArc(box, int(std::lround(a0 * 180 / M_PI * 16)), int(std::lround(span * 180 / M_PI * 16)));
}

void PainterSurface::text(PointTw topLeft, const std::string& s, const FontSpec& wanted, Rgb colour) {
  QPainter& p = painter();
  QFont f = qtFont(wanted);
  QFontMetricsF fm(f, device());
  QPointF base = px(topLeft) + QPointF(0, fm.ascent());
  QString t = QString::fromStdString(s);
  if (isOutlineFace(wanted.face)) {
    QPainterPath path;
    path.addText(base, f, t);
    QPen pen(qc(colour));
    pen.setWidthF(std::max(1.0, fm.height() / 28));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.strokePath(path, pen);
    p.setRenderHint(QPainter::Antialiasing, false);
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

CanvasSurface::CanvasSurface(int widthPx, int heightPx, double tpp, QColor background)
    : image_(std::max(1, widthPx), std::max(1, heightPx), QImage::Format_RGB32), tpp_(tpp), background_(background) {
  image_.fill(background_);
}

const QImage& CanvasSurface::image() {
  endPainting();
  return image_;
}

void CanvasSurface::clear() {
  endPainting();
  image_.fill(background_);
  if (changed) changed();
}

void CanvasSurface::beginOutput() {
  if (changed) changed();
}

PrinterSurface::PrinterSurface() : printer_(QPrinter::HighResolution) {
  printer_.setResolution(300);
  printer_.setPageSize(QPageSize(QPageSize::A4));
}

double PrinterSurface::twipsPerPixel() const { return 1440.0 / const_cast<QPrinter&>(printer_).resolution(); }

double PrinterSurface::canvasWidthTw() const {
  return const_cast<QPrinter&>(printer_).pageRect(QPrinter::Inch).width() * 1440;
}

double PrinterSurface::canvasHeightTw() const {
  return const_cast<QPrinter&>(printer_).pageRect(QPrinter::Inch).height() * 1440;
}

void PrinterSurface::beginOutput() {
  if (painter_) return;
  // The quality and paper asked for by the drawing take effect when the job starts.
  if (PrintQuality > 0) printer_.setResolution(PrintQuality);
  if (PaperSize == 9) printer_.setPageSize(QPageSize(QPageSize::A4));
  painter();
}

void PrinterSurface::EndDoc() { endPainting(); }
