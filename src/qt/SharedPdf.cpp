// One PDF in memory that several printed documents fill.
#include "qt/SharedPdf.h"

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
