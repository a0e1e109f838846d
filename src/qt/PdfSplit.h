// A PDF holding several documents one after the other, split into one PDF per document (qpdf).
#pragma once

#include <QByteArray>
#include <memory>
#include <string>
#include <vector>

// One document's pages in the whole (from 0) and the information its own file carries.
struct PdfPart {
  int firstPage = -1, pageCount = 0;
  std::string title, author, subject;
  // True when someone named the document (title, author or subject): its information is then
  // ours alone, as a document of its own writes it; otherwise the writer's, titled `name`.
  bool named = false;
  std::string name;
  // True once its last page is done: a part cut short by a failure is never split off.
  bool ended = false;
};

// A document split off: its bytes, or why it could not be made (in French).
struct SplitPdf {
  std::string bytes;
  std::string error;
};

// The qpdf library that splits documents, opened by whoever splits them (a batch), not when the
// program starts.
class PdfSplitter {
 public:
  PdfSplitter();
  ~PdfSplitter();
  // True when the library is installed.
  bool ok() const { return qpdf_ != nullptr; }
  // Each part of `pdf` as a PDF of its own: its pages, with the fonts, pictures and resources they
  // use, copied as they are (nothing decoded, nothing compressed again), and its own information
  // dictionary. The same parts give the same bytes.
  std::vector<SplitPdf> split(const QByteArray& pdf, const std::vector<PdfPart>& parts) const;

  struct Qpdf;

 private:
  std::unique_ptr<Qpdf> qpdf_;
};
