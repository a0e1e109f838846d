// The information dictionary of the program's PDF documents.
#include "qt/PdfInformation.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <sstream>

// Each UTF-16 code unit goes in high byte first after the FE FF mark: "é" (U+00E9) gives 00 E9,
// and a character beyond U+FFFF gives its two surrogate units.
std::string pdfTextString(const std::string& utf8) {
  std::string bytes = "\xFE\xFF";
  for (char16_t c : QString::fromStdString(utf8).toStdU16String()) {
    bytes += static_cast<char>(c >> 8);
    bytes += static_cast<char>(c & 0xFF);
  }
  return bytes;
}

std::vector<PdfInformationEntry> pdfInformation(const std::string& title, const std::string& author,
                                                const std::string& subject) {
  std::vector<PdfInformationEntry> entries{{"/Title", pdfTextString(title)}, {"/Author", pdfTextString(author)}};
  if (!subject.empty()) entries.push_back({"/Subject", pdfTextString(subject)});
  // The creator and producer stay plain ASCII, not text strings, so pdfStringToken writes them
  // between parentheses.
  entries.push_back({"/Creator", "VANTORA " VANTORA_VERSION});
  entries.push_back({"/Producer", "VANTORA " VANTORA_VERSION});
  return entries;
}

namespace {

// A string as it is written in the file: a text (after its byte-order mark) in hexadecimal, which
// no byte of it can upset; plain ASCII between parentheses, its delimiters escaped.
std::string pdfStringToken(const std::string& bytes) {
  std::string out;
  // A value that starts with the FE FF mark is a text; the mark itself is written too, so its
  // hexadecimal begins with FEFF.
  if (bytes.rfind("\xFE\xFF", 0) == 0) {
    out = "<";
    char hex[4];
    for (unsigned char c : bytes) {
      std::snprintf(hex, sizeof hex, "%02X", unsigned(c));
      out += hex;
    }
    return out + ">";
  }
  out = "(";
  for (char c : bytes) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

}  // namespace

bool appendPdfInformation(std::string& pdf, const std::vector<PdfInformationEntry>& information) {
  // The last trailer and startxref belong to the latest section, which the new one must point back
  // to.
  const size_t trailer = pdf.rfind("trailer");
  const size_t startxref = pdf.rfind("startxref");
  if (trailer == std::string::npos || startxref == std::string::npos || startxref < trailer) return false;
  const std::string dict = pdf.substr(trailer, startxref - trailer);
  // Reads the integer that follows a key in that trailer dictionary; -1 when the key is absent.
  const auto number = [&](const std::string& key) -> long {
    size_t at = dict.find(key);
    if (at == std::string::npos) return -1;
    return std::strtol(dict.c_str() + at + key.size(), nullptr, 10);
  };
  const long size = number("/Size"), root = number("/Root");
  // Skipping the nine letters of "startxref" leaves the offset of the previous cross-reference
  // section; strtol skips the line break before it.
  const long previous = std::strtol(pdf.c_str() + startxref + 9, nullptr, 10);
  if (size <= 0 || root <= 0 || previous <= 0) return false;

  std::ostringstream update;
  if (!pdf.empty() && pdf.back() != '\n') update << "\n";
  const size_t offset = pdf.size() + update.str().size();
  // The new object takes the number /Size, one past the highest in use: with /Size 12 it is object
  // 12 and the new trailer says /Size 13.
  update << size << " 0 obj\n<<\n";
  for (const PdfInformationEntry& entry : information) update << entry.key << " " << pdfStringToken(entry.value) << "\n";
  update << ">>\nendobj\n";
  const size_t xref = pdf.size() + update.str().size();
  char entry[32];
  // A cross-reference entry is exactly 20 bytes: a ten-digit offset, a space, the five-digit
  // generation, a space, "n", a space and a newline.
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
  update << "xref\n" << size << " 1\n" << entry << "trailer\n<<\n/Size " << size + 1 << "\n/Root " << root
         << " 0 R\n/Info " << size << " 0 R\n/Prev " << previous << "\n>>\nstartxref\n" << xref << "\n%%EOF\n";
  pdf += update.str();
  return true;
}
