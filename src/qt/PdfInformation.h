// The information dictionary of the program's PDF documents (title, author, subject, creator,
// producer): what it holds, and how a finished document gets it.
#pragma once

#include <string>
#include <vector>

// One entry: its key ("/Title") and its value as the bytes of a PDF string. A text is UTF-16BE
// after its byte-order mark, so that accents survive; the program's name is plain ASCII.
struct PdfInformationEntry {
  std::string key;
  std::string value;
};

// The information of a document the program names, in the order written: title and author always,
// the subject only when there is one, the program as creator and producer. A printed document and
// a document split off a batch both take it from here, so that they carry the same.
std::vector<PdfInformationEntry> pdfInformation(const std::string& title, const std::string& author,
                                                const std::string& subject);

// A text as the bytes of a PDF string: UTF-16BE after its byte-order mark.
std::string pdfTextString(const std::string& utf8);

// Replaces the information of a whole PDF by an incremental update at its end (a new information
// dictionary, a cross-reference section for it and a trailer pointing back to the previous one),
// which every reader applies: Qt's PDF writer sets the title but has no author. False, the PDF
// unchanged, when its trailer cannot be read.
bool appendPdfInformation(std::string& pdf, const std::vector<PdfInformationEntry>& information);
