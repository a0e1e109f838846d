// The printer page and the printed document as a PDF.
#include "qt/PrinterSurface.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <fstream>

#include "qt/PdfInformation.h"
#include "sheets/AtomicFile.h"

namespace {

bool toFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// Why a file cannot be written, as far as its folder and rights tell.
std::string fileProblem(const QString& path) {
  QFileInfo file(path);
  QFileInfo folder(file.absolutePath());
  if (!folder.isDir()) return "le dossier " + quotedName(QDir::toNativeSeparators(folder.filePath())) + " n'existe pas.";
  if (file.isDir()) return "c'est un dossier.";
  if (file.exists() && !file.isFile()) return "ce n'est pas un fichier ordinaire.";
  if (file.exists() && !file.isWritable()) return "le fichier est protégé en écriture.";
  if (!file.exists() && !folder.isWritable())
    return "vous n'avez pas le droit d'écrire dans le dossier " + quotedName(QDir::toNativeSeparators(folder.filePath())) +
           ".";
  return "le fichier n'a pas pu être créé.";
}

bool setPdfInformation(const std::string& path, const std::string& title, const std::string& author,
                       const std::string& subject) {
  std::ifstream in(path, std::ios::binary);
  std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return false;
  const size_t before = pdf.size();
  if (!appendPdfInformation(pdf, pdfInformation(title, author, subject))) return false;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << pdf.substr(before);
  out.flush();
  return out.good();
}

}  // namespace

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
      if (appendPdfInformation(pdf, pdfInformation(title, author, subject)))
        document_ = QByteArray::fromStdString(pdf);
    }
    if (failure_.empty() && toFile(printer_)) {
      std::string error;
      if (!writeFileAtomically(printer_.outputFileName().toStdString(), document_.toStdString(), error))
        failure_ = "Impossible d'écrire le fichier " + quotedName(shownFileName.isEmpty() ? printer_.outputFileName() : shownFileName) + " : " + error +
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
    return "Impossible d'écrire le fichier " + quotedName(shownFileName.isEmpty() ? printer_.outputFileName() : shownFileName) + " : " +
           fileProblem(printer_.outputFileName());
  if (printer_.printerName().isEmpty()) return "Aucune imprimante n'est disponible.";
  return "L'imprimante " + quotedName(printer_.printerName()) + " n'est pas disponible.";
}

std::string PrinterSurface::finishFailure() const {
  if (printer_.printerState() == QPrinter::Aborted) return "L'impression a été annulée.";
  if (toFile(printer_))
    return "Impossible d'écrire le fichier " + quotedName(shownFileName.isEmpty() ? printer_.outputFileName() : shownFileName) +
           " : l'écriture n'a pas pu être terminée.";
  if (printer_.printerName().isEmpty()) return "L'impression n'a pas pu être terminée.";
  return "L'impression sur " + quotedName(printer_.printerName()) + " n'a pas pu être terminée.";
}
