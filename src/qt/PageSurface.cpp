// A whole printed page as a picture (PNG) or as SVG.
#include "qt/PageSurface.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <cmath>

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
      failure_ = "Impossible d'écrire le fichier " + quotedName(named) + " : l'image n'a pas pu être produite.";
      return false;
    }
    if (!writeFileAtomically(QFile::encodeName(path).toStdString(), bytes.toStdString(), error)) {
      failure_ = "Impossible d'écrire le fichier " + quotedName(named) + " : " + error + ".";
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
