// The printer page, and the printed document made as a PDF (a file, memory, a shared document).
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>
#include <QPrinter>
#include <QString>
#include <memory>
#include <string>

#include "qt/PainterSurface.h"
#include "qt/SharedPdf.h"

// The printer page: A4 at the quality asked; the job starts at the first output. A job printed to
// a PDF file is made in memory and written atomically when it ends: a failed write is the job's
// failure, and the file it would have replaced stays as it was.
class PrinterSurface : public PainterSurface {
 public:
  PrinterSurface();
  // A job still open when the page goes is abandoned, not sent half drawn.
  ~PrinterSurface() override;
  QPrinter& printer() { return printer_; }
  // Each job is made as a PDF in memory, with the printer's page, margins and resolution, instead
  // of going to the printer: Qt's PDF engine does not tell when a write to its file fails, so the
  // caller writes `document()` itself, checking every step.
  void printToMemory() { toMemory_ = true; }
  // The last job's PDF, whole once EndDoc returned without a failure.
  const QByteArray& document() const { return document_; }
  // Sends the next job to a PDF file instead: A4, 300 dpi, with that title.
  void writeToPdf(const QString& path, const QString& title);
  // Draws the next job, set up by writeToPdf, into `shared` instead of its file, as the part
  // `shared.parts()[returned index]`; the file is written by whoever splits it.
  size_t drawInto(SharedPdf& shared);
  void EndDoc() override;
  bool turnsPages() const override { return true; }
  void NewPage() override;
  std::string printFailure() const override { return failure_; }
  bool jobOpen() const { return painter_ != nullptr; }
  // True once the last job opened its printer or file, even if it failed later.
  bool jobStarted() const { return started_; }
  // How many more passes continue the document on new pages: their EndDoc turns the page
  // instead of ending the job (several printed pages in one PDF).
  int pagesToFollow = 0;
  // The file the user asked for, named in the messages when the job writes a temporary file.
  QString shownFileName;

  double canvasWidthTw() const override;
  double canvasHeightTw() const override;

 protected:
  QPaintDevice* device() override {
    if (borrowed_) return borrowed_->device();
    return pdf_ ? static_cast<QPaintDevice*>(pdf_.get()) : &printer_;
  }
  double twipsPerPixel() const override;
  void clear() override {}
  void beginOutput() override;

 private:
  // Why the printer or the file refused to start or to finish the job, in the user's words.
  std::string openFailure() const;
  std::string finishFailure() const;

  QPrinter printer_;
  std::string failure_;
  bool started_ = false;
  bool toMemory_ = false;
  QByteArray document_;
  // The memory job: the writer goes before its buffer.
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QPdfWriter> pdf_;
  // The job drawn into a shared document, and how far it went.
  SharedPdf* shared_ = nullptr;
  size_t part_ = 0;
  enum class Part { Waiting, Drawing, Ended } partState_ = Part::Waiting;
};
