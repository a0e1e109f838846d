// The drawing surface on Qt paint devices.
#include "qt/PainterSurface.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRegularExpression>
#include <cmath>
#include <fstream>
#include <sstream>

#include "qt/Png.h"
#include "sheets/AtomicFile.h"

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

bool toFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

std::string quoted(const QString& name) { return "« " + name.toStdString() + " »"; }

// Why a file cannot be written, as far as its folder and rights tell.
std::string fileProblem(const QString& path) {
  QFileInfo file(path);
  QFileInfo folder(file.absolutePath());
  if (!folder.isDir()) return "le dossier " + quoted(QDir::toNativeSeparators(folder.filePath())) + " n'existe pas.";
  if (file.isDir()) return "c'est un dossier.";
  if (file.exists() && !file.isFile()) return "ce n'est pas un fichier ordinaire.";
  if (file.exists() && !file.isWritable()) return "le fichier est protégé en écriture.";
  if (!file.exists() && !folder.isWritable())
    return "vous n'avez pas le droit d'écrire dans le dossier " + quoted(QDir::toNativeSeparators(folder.filePath())) +
           ".";
  return "le fichier n'a pas pu être créé.";
}

// The SVG generator escapes the markup characters of a text but writes control characters as they
// are, and XML allows none of them (nor U+FFFE, U+FFFF), even as a reference: a customer name read
// from an odd sheet would make the whole file unreadable. Each one becomes U+FFFD, the mark of a
// character that could not be kept. No byte of a multi-byte UTF-8 sequence is below 0x80, so the
// bytes can be looked at one by one.
QByteArray xmlCharactersOnly(const QByteArray& svg) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  QByteArray out;
  out.reserve(svg.size());
  for (qsizetype i = 0; i < svg.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(svg[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      out += kReplacement;
    } else if (c == 0xEF && i + 2 < svg.size() && static_cast<unsigned char>(svg[i + 1]) == 0xBF &&
               (static_cast<unsigned char>(svg[i + 2]) & 0xFE) == 0xBE) {
      out += kReplacement;
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal, so that accents survive.
std::string pdfText(const std::string& utf8) {
  std::string out = "<FEFF";
  char buf[8];
  for (char16_t c : QString::fromStdString(utf8).toStdU16String()) {
    std::snprintf(buf, sizeof buf, "%04X", unsigned(c));
    out += buf;
  }
  return out + ">";
}

// Qt's PDF writer sets the title but has no author: the document information is replaced by an
// incremental update at the end of the file (a new information dictionary, a cross-reference
// section for it and a trailer pointing back to the previous one), which every reader applies.
bool addPdfInformation(std::string& pdf, const std::string& title, const std::string& author,
                       const std::string& subject) {
  const size_t trailer = pdf.rfind("trailer");
  const size_t startxref = pdf.rfind("startxref");
  if (trailer == std::string::npos || startxref == std::string::npos || startxref < trailer) return false;
  const std::string dict = pdf.substr(trailer, startxref - trailer);
  const auto number = [&](const std::string& key) -> long {
    size_t at = dict.find(key);
    if (at == std::string::npos) return -1;
    return std::strtol(dict.c_str() + at + key.size(), nullptr, 10);
  };
  const long size = number("/Size"), root = number("/Root");
  const long previous = std::strtol(pdf.c_str() + startxref + 9, nullptr, 10);
  if (size <= 0 || root <= 0 || previous <= 0) return false;

  std::ostringstream update;
  if (!pdf.empty() && pdf.back() != '\n') update << "\n";
  const size_t offset = pdf.size() + update.str().size();
  update << size << " 0 obj\n<<\n/Title " << pdfText(title) << "\n/Author " << pdfText(author);
  if (!subject.empty()) update << "\n/Subject " << pdfText(subject);
  update << "\n/Creator (VANTORA " VANTORA_VERSION ")\n/Producer (VANTORA " VANTORA_VERSION ")\n>>\nendobj\n";
  const size_t xref = pdf.size() + update.str().size();
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
  update << "xref\n" << size << " 1\n" << entry << "trailer\n<<\n/Size " << size + 1 << "\n/Root " << root
         << " 0 R\n/Info " << size << " 0 R\n/Prev " << previous << "\n>>\nstartxref\n" << xref << "\n%%EOF\n";
  pdf += update.str();
  return true;
}

bool setPdfInformation(const std::string& path, const std::string& title, const std::string& author,
                       const std::string& subject) {
  std::ifstream in(path, std::ios::binary);
  std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return false;
  const size_t before = pdf.size();
  if (!addPdfInformation(pdf, title, author, subject)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << pdf.substr(before);
  out.flush();
  return out.good();
}

// Qt's SVG as a browser and an archive want it: the document's own title (the generator's is the
// temporary file's), the page exactly A4 (the pixels of 300 dpi round it to 209.973 x 297.011 mm),
// and a generic family after each face, for a reader without the Liberation fonts.
QByteArray finishedSvg(QByteArray svg, const std::string& title) {
  QString text = QString::fromUtf8(svg);
  if (!title.empty()) {
    const qsizetype open = text.indexOf("<title>"), close = text.indexOf("</title>");
    if (open >= 0 && close > open)
      text.replace(open + 7, close - open - 7, QString::fromStdString(title).toHtmlEscaped());
  }
  static const QRegularExpression size(R"re(<svg([^>]*?) width="[0-9.]+mm" height="[0-9.]+mm")re");
  text.replace(size, R"re(<svg\1 width="210mm" height="297mm")re");
  static const QRegularExpression family(R"re(font-family="([^",']+)")re");
  QString out;
  qsizetype from = 0;
  for (auto it = family.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString face = m.captured(1);
    const bool sans = face.contains("Sans", Qt::CaseInsensitive) || face.contains("Arial", Qt::CaseInsensitive) ||
                      face.contains("Swis", Qt::CaseInsensitive) || face.contains("Helvet", Qt::CaseInsensitive);
    out += text.mid(from, m.capturedStart() - from);
    out += "font-family=\"'" + face + "', " + (sans ? "sans-serif" : "serif") + "\"";
    from = m.capturedEnd();
  }
  out += text.mid(from);
  return out.toUtf8();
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
  f.setUnderline(wanted.underline);
  return f;
}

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
  if (fillsStraightStrokes_ && pen.width > 1 && pen.style == 0 && straight) {
    // A thick level or plumb stroke covers the pixels of its rectangle, which the stroker would
    // find the long way round.
    const bool level = from.y() == to.y();
    const double along = cap, across = pen.width / 2.0;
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
  if (fillsStraightStrokes_ && pen.width > 1 && pen.style == 0) {
    // A thick outline is the ring between the rectangle widened and narrowed by half the pen: four
    // bands, the top and bottom ones across the corners.
    const QRectF n = r.normalized();
    const double h = pen.width / 2.0;
    const QRectF outer = n.adjusted(-h, -h, h, h);
    const QColor colour = qc(pen.colour);
    if (n.width() <= pen.width || n.height() <= pen.width) {
      p.fillRect(outer, colour);
      return;
    }
    p.fillRect(QRectF(outer.left(), outer.top(), outer.width(), pen.width), colour);
    p.fillRect(QRectF(outer.left(), n.bottom() - h, outer.width(), pen.width), colour);
    p.fillRect(QRectF(outer.left(), n.top() + h, pen.width, n.height() - pen.width), colour);
    p.fillRect(QRectF(n.right() - h, n.top() + h, pen.width, n.height() - pen.width), colour);
    return;
  }
  p.setPen(qpen(pen));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
}

void PainterSurface::paintArc(QPainter& p, PointTw centre, double radiusTw, double a0, double a1, bool full,
                              const Pen& pen) const {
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

CanvasSurface::CanvasSurface(int widthPx, int heightPx, double tpp, QColor background)
    : widthPx_(std::max(1, widthPx)),
      heightPx_(std::max(1, heightPx)),
      keptHeightPx_(heightPx_),
      tpp_(tpp),
      background_(background),
      mesure_(1, 1, QImage::Format_RGB32) {
  fillsStraightStrokes_ = true;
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
  return QFontMetricsF(qtFont(wanted), &mesure_).height() * tpp_;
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
    image_ = QImage(widthPx_, keptHeightPx_, QImage::Format_RGB32);
    QPainter p(&image_);
    paint(p, image_.rect());
    p.end();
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
  d.pixels = reach(QRectF(px(centre) - QPointF(r, r), px(centre) + QPointF(r, r)), pen.width + 2);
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

PrinterSurface::PrinterSurface() : printer_(QPrinter::HighResolution) {
  printer_.setResolution(300);
  printer_.setPageSize(QPageSize(QPageSize::A4));
}

void PrinterSurface::writeToPdf(const QString& path, const QString& title) {
  printer_.setOutputFormat(QPrinter::PdfFormat);
  printer_.setOutputFileName(path);
  printer_.setResolution(300);
  printer_.setPageSize(QPageSize(QPageSize::A4));
  printer_.setCreator("VANTORA " VANTORA_VERSION);
  printer_.setDocName(title);
}

size_t PrinterSurface::drawInto(SharedPdf& shared) {
  shared_ = &shared;
  part_ = shared.parts_.size();
  partState_ = Part::Waiting;
  PdfPart part;
  part.name = printer_.docName().toStdString();
  shared.parts_.push_back(part);
  return part_;
}

SharedPdf::SharedPdf() = default;

SharedPdf::~SharedPdf() { finish(); }

QPainter* SharedPdf::beginPart(PdfPart& part, const QPrinter& printer) {
  if (!writer_) {
    buffer_ = std::make_unique<QBuffer>(&document_);
    buffer_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(buffer_.get());
    writer_->setPageLayout(printer.pageLayout());
    writer_->setResolution(printer.resolution());
    writer_->setCreator(printer.creator());
    writer_->setTitle(printer.docName());
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) return nullptr;
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    // The state of a new painter, given back to each part.
    painter_->save();
  } else {
    // The pages of every part are alike: a job asking for other ones cannot join the document.
    if (!painter_->isActive() || writer_->resolution() != printer.resolution() ||
        !writer_->pageLayout().isEquivalentTo(printer.pageLayout()))
      return nullptr;
    painter_->restore();
    painter_->save();
    if (pageTaken_ && !turnPage()) return nullptr;
  }
  pageTaken_ = true;
  part.firstPage = page_;
  return painter_.get();
}

bool SharedPdf::turnPage() {
  if (!writer_ || !painter_->isActive() || !writer_->newPage()) return false;
  ++page_;
  return true;
}

bool SharedPdf::finish() {
  if (!writer_) return !document_.isEmpty();
  bool ended = !painter_->isActive();
  if (!ended) {
    painter_->restore();
    ended = painter_->end();
  }
  painter_.reset();
  writer_.reset();
  buffer_.reset();
  return ended && !document_.isEmpty();
}

double PrinterSurface::twipsPerPixel() const { return 1440.0 / const_cast<QPrinter&>(printer_).resolution(); }

double PrinterSurface::canvasWidthTw() const {
  return const_cast<QPrinter&>(printer_).pageRect(QPrinter::Inch).width() * 1440;
}

double PrinterSurface::canvasHeightTw() const {
  return const_cast<QPrinter&>(printer_).pageRect(QPrinter::Inch).height() * 1440;
}

void PrinterSurface::beginOutput() {
  if (shared_) {
    if (partState_ != Part::Waiting) return;
    partState_ = Part::Drawing;
    failure_.clear();
    if (PrintQuality > 0) printer_.setResolution(PrintQuality);
    if (PaperSize == 9) printer_.setPageSize(QPageSize(QPageSize::A4));
    borrowed_ = shared_->beginPart(shared_->parts_[part_], printer_);
    started_ = borrowed_ != nullptr;
    if (!started_) {
      // Refused until the job ends, as a file that cannot be opened.
      painter_ = std::make_unique<QPainter>();
      failure_ = "Le document PDF n'a pas pu être commencé.";
    }
    return;
  }
  if (painter_) return;
  failure_.clear();
  // The quality and paper asked for by the drawing take effect when the job starts.
  if (PrintQuality > 0) printer_.setResolution(PrintQuality);
  if (PaperSize == 9) printer_.setPageSize(QPageSize(QPageSize::A4));
  // A PDF file is made in memory too and written by us at the end of the job: Qt's PDF engine
  // neither reports a failed write nor spares the file it replaces.
  const bool file = toFile(printer_);
  if (file) {
    QString path = printer_.outputFileName();
    QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir() || info.isDir() || !outputProblem(path.toStdString(), {}).empty()) {
      // Refused until the job ends: what is drawn meanwhile goes nowhere.
      painter_ = std::make_unique<QPainter>();
      started_ = false;
      failure_ = openFailure();
      return;
    }
  }
  if (toMemory_ || file) {
    pdf_.reset();
    document_.clear();
    buffer_ = std::make_unique<QBuffer>(&document_);
    buffer_->open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(buffer_.get());
    pdf_->setPageLayout(printer_.pageLayout());
    pdf_->setResolution(printer_.resolution());
    pdf_->setCreator(printer_.creator());
    pdf_->setTitle(printer_.docName());
  }
  started_ = painter() != nullptr;
  if (!started_) failure_ = openFailure();
}

PrinterSurface::~PrinterSurface() {
  if (painter_ && painter_->isActive() && !pdf_) printer_.abort();
  endPainting();
  pdf_.reset();
}

void PrinterSurface::NewPage() {
  if (shared_) {
    if (partState_ == Part::Drawing && borrowed_ && !shared_->turnPage()) failure_ = finishFailure();
    return;
  }
  // A job that did not start has no page to turn; its failure is already known.
  if (!painter_ || !painter_->isActive()) return;
  if (!(pdf_ ? pdf_->newPage() : printer_.newPage())) failure_ = finishFailure();
}

void PrinterSurface::EndDoc() {
  if (shared_) {
    if (partState_ != Part::Drawing) {
      // Nothing was drawn since the last job: no document, nothing that failed.
      failure_.clear();
      return;
    }
    if (!borrowed_) return;
    if (pagesToFollow > 0) {
      --pagesToFollow;
      if (!shared_->turnPage()) failure_ = finishFailure();
      return;
    }
    // The job's pages end here; the next part begins on a page of its own. The document is
    // written when it is split, under the information noted now.
    PdfPart& part = shared_->parts_[part_];
    part.pageCount = shared_->page_ - part.firstPage + 1;
    part.named = !documentTitle.empty() || !documentAuthor.empty() || !documentSubject.empty();
    part.title = documentTitle;
    part.author = documentAuthor;
    part.subject = documentSubject;
    part.ended = true;
    documentTitle.clear();
    documentAuthor.clear();
    documentSubject.clear();
    borrowed_ = nullptr;
    partState_ = Part::Ended;
    // What would follow is no part of the job.
    painter_ = std::make_unique<QPainter>();
    return;
  }
  if (!painter_) {
    // Nothing was drawn since the last job: no document, nothing that failed.
    failure_.clear();
    return;
  }
  if (pagesToFollow > 0 && painter_->isActive()) {
    --pagesToFollow;
    if (!(pdf_ ? pdf_->newPage() : printer_.newPage())) failure_ = finishFailure();
    return;
  }
  bool ended = endPainting();
  // The next document names itself again.
  const std::string title = documentTitle, author = documentAuthor, subject = documentSubject;
  documentTitle.clear();
  documentAuthor.clear();
  documentSubject.clear();
  const bool hasInformation = !title.empty() || !author.empty() || !subject.empty();
  if (pdf_) {
    // The writer finishes the document into the buffer as it goes.
    pdf_.reset();
    buffer_.reset();
    if (failure_.empty() && (!ended || document_.isEmpty())) failure_ = "Le document PDF n'a pas pu être terminé.";
    if (failure_.empty() && hasInformation) {
      std::string pdf = document_.toStdString();
      if (addPdfInformation(pdf, title, author, subject))
        document_ = QByteArray::fromStdString(pdf);
    }
    if (failure_.empty() && toFile(printer_)) {
      std::string error;
      if (!writeFileAtomically(printer_.outputFileName().toStdString(), document_.toStdString(), error))
        failure_ = "Impossible d'écrire le fichier " + quoted(shownFileName.isEmpty() ? printer_.outputFileName() : shownFileName) + " : " + error +
                   ". Le fichier qui portait ce nom, s'il existait, est inchangé.";
    }
    return;
  }
  if (!failure_.empty()) return;
  QPrinter::PrinterState state = printer_.printerState();
  if (!ended || state == QPrinter::Error || state == QPrinter::Aborted) {
    failure_ = finishFailure();
    return;
  }
  if (toFile(printer_) && hasInformation &&
      !setPdfInformation(printer_.outputFileName().toStdString(), title, author, subject))
    failure_ = finishFailure();
}

std::string PrinterSurface::openFailure() const {
  if (toFile(printer_))
    return "Impossible d'écrire le fichier " + quoted(shownFileName.isEmpty() ? printer_.outputFileName() : shownFileName) + " : " +
           fileProblem(printer_.outputFileName());
  if (printer_.printerName().isEmpty()) return "Aucune imprimante n'est disponible.";
  return "L'imprimante " + quoted(printer_.printerName()) + " n'est pas disponible.";
}

std::string PrinterSurface::finishFailure() const {
  if (printer_.printerState() == QPrinter::Aborted) return "L'impression a été annulée.";
  if (toFile(printer_))
    return "Impossible d'écrire le fichier " + quoted(shownFileName.isEmpty() ? printer_.outputFileName() : shownFileName) +
           " : l'écriture n'a pas pu être terminée.";
  if (printer_.printerName().isEmpty()) return "L'impression n'a pas pu être terminée.";
  return "L'impression sur " + quoted(printer_.printerName()) + " n'a pas pu être terminée.";
}

PageSurface::PageSurface(Format format, QString file) : format_(format), file_(std::move(file)) {
  // The printer's own layout of an A4 page, so that the picture shows the page as it prints.
  QPrinter layout(QPrinter::HighResolution);
  layout.setOutputFormat(QPrinter::PdfFormat);
  layout.setResolution(kDpi);
  layout.setPageSize(QPageSize(QPageSize::A4));
  // 210 x 297 mm at 300 dpi is 2480 x 3508 pixels; Qt's A4 in points would give a pixel less.
  const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
  paper_ = QSize(int(std::lround(mm.width() / 25.4 * kDpi)), int(std::lround(mm.height() / 25.4 * kDpi)));
  printable_ = layout.pageRect(QPrinter::DevicePixel);
  startPage();
}

void PageSurface::startPage() {
  if (format_ == Format::Png) {
    image_ = QImage(paper_, QImage::Format_RGB32);
    image_.fill(Qt::white);
    const int dotsPerMetre = int(std::lround(kDpi / 0.0254));
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
  } else {
    svg_.reset();
    svgBytes_.close();
    svgBytes_.setData(QByteArray());
    svg_ = std::make_unique<QSvgGenerator>();
    svg_->setOutputDevice(&svgBytes_);
    svg_->setSize(paper_);
    svg_->setViewBox(QRect(QPoint(0, 0), paper_));
    svg_->setResolution(kDpi);
    svg_->setTitle(QFileInfo(file_).completeBaseName());
    svg_->setDescription("VANTORA " VANTORA_VERSION);
  }
}

PageSurface::~PageSurface() { endPainting(); }

QPaintDevice* PageSurface::device() {
  if (format_ == Format::Png) return &image_;
  return svg_.get();
}

void PageSurface::beginOutput() {
  if (started_) return;
  started_ = true;
  // A picture of a sheet of paper: white under the drawing, not transparent.
  if (QPainter* p = painter(); p && format_ == Format::Svg) p->fillRect(QRect(QPoint(0, 0), paper_), Qt::white);
}

QByteArray PageSurface::finishPage(const std::string& title) {
  const bool ended = endPainting();
  started_ = false;
  if (!ended) return {};
  if (format_ == Format::Png) return encodePng(image_);
  // The title goes in before the control characters go out: a customer's name may hold them too.
  return xmlCharactersOnly(finishedSvg(svgBytes_.data(), title));
}

void PageSurface::NewPage() {
  if (!started_) return;
  pages_.push_back(finishPage(documentTitle));
  startPage();
}

void PageSurface::EndDoc() {
  if (!started_ && pages_.empty()) return;
  std::vector<QByteArray> pages = std::move(pages_);
  pages_.clear();
  if (started_ || pages.empty()) pages.push_back(finishPage(documentTitle + (pages.empty() ? "" : " (suite)")));
  documentTitle.clear();
  documentAuthor.clear();
  documentSubject.clear();
  following_.clear();
  const QString shown = shownFileName.isEmpty() ? file_ : shownFileName;
  const auto write = [this](const QString& path, const QString& named, const QByteArray& bytes) {
    std::string error;
    if (bytes.isEmpty()) {
      failure_ = "Impossible d'écrire le fichier " + quoted(named) + " : l'image n'a pas pu être produite.";
      return false;
    }
    if (!writeFileAtomically(QFile::encodeName(path).toStdString(), bytes.toStdString(), error)) {
      failure_ = "Impossible d'écrire le fichier " + quoted(named) + " : " + error + ".";
      return false;
    }
    return true;
  };
  // The following pages first: the first page's file, published last by the caller, is only
  // there once the whole sheet is.
  for (size_t k = 1; k < pages.size(); ++k) {
    const QString path = QFile::decodeName(followingPageFile(QFile::encodeName(shown).toStdString(), int(k) + 1).c_str());
    if (!write(path, path, pages[k])) return;
    following_.push_back(QFile::encodeName(path).toStdString());
  }
  write(file_, shown, pages[0]);
}
