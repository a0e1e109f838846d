// One PDF in memory that several printed documents fill, to be split into their files.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <vector>

#include "qt/PdfSplit.h"

// One PDF in memory that printed documents fill one after the other, each from a page of its own
// (PrinterSurface::drawInto), to be split into files of their own once it ends (splitPdf). Qt
// embeds a PDF's fonts when the document ends, which is most of what a page of ours costs: a
// batch of sheets drawn into one document pays for it once.
class SharedPdf {
 public:
  SharedPdf();
  ~SharedPdf();
  SharedPdf(const SharedPdf&) = delete;
  SharedPdf& operator=(const SharedPdf&) = delete;
  // Ends the document; false when the writer could not finish it.
  bool finish();
  const QByteArray& document() const { return document_; }
  // The documents drawn into it, in the order they began.
  const std::vector<PdfPart>& parts() const { return parts_; }

 private:
  friend class PrinterSurface;
  // The painter for a part's first page, set as a new painter starts: the writer opened on the
  // first part, with the printer's page and resolution; a fresh page when the current one belongs
  // to an earlier part. Null when the writer refused to begin, or differs from `printer`.
  QPainter* beginPart(PdfPart& part, const QPrinter& printer);
  bool turnPage();

  QByteArray document_;
  // The writer goes before its buffer, the painter before its writer.
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  int page_ = 0;           // the page being drawn, from 0
  bool pageTaken_ = false; // true once a part has begun on it
  std::vector<PdfPart> parts_;
};
