// A whole printed page as a picture (PNG) or as SVG.
#include "qt/PageSurface.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "qt/Png.h"
#include "sheets/AtomicFile.h"

namespace {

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

PageSurface::PageSurface(Format format, QString file) : format_(format), file_(std::move(file)) {
  // A picture's level and plumb strokes and outlines are filled as the rectangles they cover, as on
  // the window's canvas: the same pixels, without the stroker's span by span work (which the
  // painter shares out among threads for every long edge of every band).
  fillsSolidStrokes_ = format_ == Format::Png;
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
    image_ = QImage(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(kDpi / 0.0254));
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    drawn_.clear();
    coloured_ = false;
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

void PageSurface::keep(QRectF pixels, Rgb colour, std::function<void(QPainter&)> paint) {
  coloured_ = coloured_ || colour.r != colour.g || colour.g != colour.b;
  drawn_.push_back({pixels, std::move(paint)});
}

void PageSurface::segment(PointTw a, PointTw b, const Pen& pen) {
  if (format_ != Format::Png) return PainterSurface::segment(a, b, pen);
  const double m = pen.width + 2;  // the pen, its square ends and the pixel a stroke may round to
  keep(QRectF(px(a), px(b)).normalized().adjusted(-m, -m, m, m), pen.colour,
       [=, this](QPainter& p) { paintSegment(p, a, b, pen); });
}

void PageSurface::rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) {
  if (format_ != Format::Png) return PainterSurface::rectangle(a, b, pen, filled);
  const double m = pen.width + 2;
  keep(QRectF(px(a), px(b)).normalized().adjusted(-m, -m, m, m), pen.colour,
       [=, this](QPainter& p) { paintRectangle(p, a, b, pen, filled); });
}

void PageSurface::arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) {
  if (format_ != Format::Png) return PainterSurface::arc(centre, radiusTw, a0, a1, full, pen);
  const double m = radiusTw / twipsPerPixel() + pen.width + 2;
  const QPointF c = px(centre);
  keep(QRectF(c.x() - m, c.y() - m, 2 * m, 2 * m), pen.colour,
       [=, this](QPainter& p) { paintArc(p, centre, radiusTw, a0, a1, full, pen); });
}

void PageSurface::text(PointTw topLeft, const std::string& s, const FontSpec& font, Rgb colour) {
  if (format_ != Format::Png) return PainterSurface::text(topLeft, s, font, colour);
  // The line's box, and a line's height around it for the slant of italics and outlined letters.
  const double h = lineHeightTw(font) / twipsPerPixel(), w = textWidthTw(font, s) / twipsPerPixel();
  const QPointF at = px(topLeft);
  keep(QRectF(at.x() - h, at.y() - h, w + 2 * h, 3 * h), colour,
       [=, this](QPainter& p) { paintText(p, topLeft, s, font, colour); });
}

// The page painted band after band, each band written as soon as it is painted: what each band
// paints is what its pixels show of the strokes and texts that reach it.
QByteArray PageSurface::pictureBands(const std::string& title) {
  const bool grey = greyWhenPossible && !coloured_;
  const int width = paper_.width(), height = paper_.height(), rows = std::clamp(bandRows, 1, height);
  PngBands png(width, height, grey, image_.dotsPerMeterX(), true, title);
  QImage band(width, rows, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  band.setDotsPerMeterX(image_.dotsPerMeterX());
  band.setDotsPerMeterY(image_.dotsPerMeterY());
  for (int top = 0; top < height; top += rows) {
    const int n = std::min(rows, height - top);
    // White, set byte by byte: QImage::fill shares a large picture out among threads, which costs
    // more than it saves for a band.
    std::memset(band.bits(), 0xFF, size_t(band.sizeInBytes()));
    QPainter p;
    if (!p.begin(&band)) return {};
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.translate(0, -top);
    const QRectF area(0, top, width, n);
    for (const Drawn& d : drawn_)
      if (d.pixels.intersects(area)) d.paint(p);
    if (!p.end() || !png.add(band, n)) return {};
  }
  drawn_.clear();
  return png.finish();
}

QByteArray PageSurface::finishPage(const std::string& title) {
  const bool ended = endPainting();
  started_ = false;
  if (!ended) return {};
  if (format_ == Format::Png) return pictureBands(title);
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
  const std::string title = documentTitle;
  if (started_ || pages.empty()) pages.push_back(finishPage(title + (pages.empty() ? "" : " (suite)")));
  documentTitle.clear();
  documentAuthor.clear();
  documentSubject.clear();
  following_.clear();
  followingOut_.clear();
  failure_.clear();
  const QString shown = shownFileName.isEmpty() ? file_ : shownFileName;
  // The name as the user gave it, byte for byte: a name that is no text keeps its bytes.
  shownPath_ = shownBytes.empty() ? QFile::encodeName(shown).toStdString() : shownBytes;
  followingTitle_ = title + " (suite)";
  for (const QByteArray& page : pages)
    if (page.isEmpty()) {
      failure_ = "Impossible d'écrire le fichier " + quotedName(shown) + " : l'image n'a pas pu être produite.";
      return;
    }
  // The following pages go to temporary files of their own, put in place with the first page by
  // publishFollowing: a sheet's pages are written together or not at all.
  for (size_t k = 1; k < pages.size(); ++k) {
    const std::string path = followingPageFile(shownPath_, int(k) + 1);
    const std::string named = "« " + path + " »";
    std::string problem = outputProblem(path, inputs);
    if (problem.empty() && refuseProtected && writeProtected(path)) problem = kWriteProtected;
    if (!problem.empty()) {
      failure_ = "Impossible d'écrire la page suivante " + named + " : " + problem + ".";
      followingOut_.clear();
      return;
    }
    auto out = std::make_unique<OutputFile>(path);
    if (!out->write(pages[k].toStdString())) {
      failure_ = out->error();
      followingOut_.clear();
      return;
    }
    followingOut_.push_back(std::move(out));
  }
  std::string error;
  if (!writeFileAtomically(QFile::encodeName(file_).toStdString(), pages[0].toStdString(), error)) {
    failure_ = "Impossible d'écrire le fichier " + quotedName(shown) + " : " + error + ".";
    followingOut_.clear();
  }
}

namespace {

// True when `path` is a following page this program wrote for a document of `title`: an SVG or a
// PNG that says so. Any other file of that name is the user's and stays.
bool ownFollowingPage(const std::string& path, const std::string& title) {
  QFile file(QFile::decodeName(path.c_str()));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // The title comes before the drawing in both formats.
  const QByteArray head = file.read(1 << 16);
  const QByteArray svg = "<title>" + QString::fromStdString(title).toHtmlEscaped().toUtf8() + "</title>";
  if (head.startsWith("<?xml") && head.contains(svg) && head.contains("<desc>VANTORA ")) return true;
  const QByteArray png = QByteArray("iTXtTitle", 9) + QByteArray(5, '\0') + QByteArray::fromStdString(title);
  return head.startsWith("\x89PNG") && head.contains(png);
}

}  // namespace

bool PageSurface::publishFollowing() {
  if (!failure_.empty()) return false;
  for (const auto& out : followingOut_)
    if (!out->ready()) {
      failure_ = out->error();
      followingOut_.clear();
      return false;
    }
  for (const auto& out : followingOut_) {
    if (!out->commit()) {
      failure_ = out->error();
      followingOut_.clear();
      return false;
    }
    following_.push_back(out->target());
  }
  // The pages of a longer document written before under this name no longer belong to it.
  const size_t pages = followingOut_.size() + 1;
  followingOut_.clear();
  for (size_t page = pages + 1;; ++page) {
    const std::string stale = followingPageFile(shownPath_, int(page));
    if (!outputProblem(stale, inputs).empty() || !ownFollowingPage(stale, followingTitle_)) break;
    QFile::remove(QFile::decodeName(stale.c_str()));
  }
  return true;
}
