// A PDF holding several documents one after the other, split into one PDF per document (qpdf).
//
// The qpdf library is opened when a batch first splits a document, not when the program starts:
// linked in, it and the libraries it pulls (gnutls, libjpeg) would slow every start of the program
// for the sake of its batches. Its C interface, stable across versions, is looked up by name.
#include "qt/PdfSplit.h"

#include <dlfcn.h>
#include <qpdf/qpdf-c.h>

#include <QString>
#include <memory>

#include "qt/PdfInformation.h"

// The library's functions, found when it is opened.
struct PdfSplitter::Qpdf {
  decltype(&qpdf_init) init;
  decltype(&qpdf_cleanup) cleanup;
  decltype(&qpdf_silence_errors) silenceErrors;
  decltype(&qpdf_set_suppress_warnings) suppressWarnings;
  decltype(&qpdf_has_error) hasError;
  decltype(&qpdf_get_error) getError;
  decltype(&qpdf_get_error_full_text) errorText;
  decltype(&qpdf_read_memory) readMemory;
  decltype(&qpdf_empty_pdf) emptyPdf;
  decltype(&qpdf_get_pdf_version) pdfVersion;
  decltype(&qpdf_get_num_pages) pageCount;
  decltype(&qpdf_get_page_n) page;
  decltype(&qpdf_add_page) addPage;
  decltype(&qpdf_get_trailer) trailer;
  decltype(&qpdf_make_indirect_object) makeIndirect;
  decltype(&qpdf_oh_new_dictionary) newDictionary;
  decltype(&qpdf_oh_new_binary_string) newString;
  decltype(&qpdf_oh_replace_key) replaceKey;
  decltype(&qpdf_oh_get_key) getKey;
  decltype(&qpdf_oh_is_dictionary) isDictionary;
  decltype(&qpdf_oh_is_string) isString;
  decltype(&qpdf_oh_get_binary_string_value) stringValue;
  decltype(&qpdf_oh_begin_dict_key_iter) beginKeys;
  decltype(&qpdf_oh_dict_more_keys) moreKeys;
  decltype(&qpdf_oh_dict_next_key) nextKey;
  decltype(&qpdf_init_write_memory) writeToMemory;
  decltype(&qpdf_set_decode_level) decodeLevel;
  decltype(&qpdf_set_compress_streams) compressStreams;
  decltype(&qpdf_set_object_stream_mode) objectStreams;
  decltype(&qpdf_set_minimum_pdf_version) minimumVersion;
  decltype(&qpdf_set_deterministic_ID) deterministicId;
  decltype(&qpdf_write) write;
  decltype(&qpdf_get_buffer_length) bufferLength;
  decltype(&qpdf_get_buffer) buffer;
};

namespace {

using Qpdf = PdfSplitter::Qpdf;

// The library's functions; none when it is not installed or lacks one.
std::unique_ptr<Qpdf> openQpdf() {
  void* library = dlopen(VANTORA_QPDF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  auto q = std::make_unique<Qpdf>();
  bool found = true;
  const auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    found = found && function;
  };
  find(q->init, "qpdf_init");
  find(q->cleanup, "qpdf_cleanup");
  find(q->silenceErrors, "qpdf_silence_errors");
  find(q->suppressWarnings, "qpdf_set_suppress_warnings");
  find(q->hasError, "qpdf_has_error");
  find(q->getError, "qpdf_get_error");
  find(q->errorText, "qpdf_get_error_full_text");
  find(q->readMemory, "qpdf_read_memory");
  find(q->emptyPdf, "qpdf_empty_pdf");
  find(q->pdfVersion, "qpdf_get_pdf_version");
  find(q->pageCount, "qpdf_get_num_pages");
  find(q->page, "qpdf_get_page_n");
  find(q->addPage, "qpdf_add_page");
  find(q->trailer, "qpdf_get_trailer");
  find(q->makeIndirect, "qpdf_make_indirect_object");
  find(q->newDictionary, "qpdf_oh_new_dictionary");
  find(q->newString, "qpdf_oh_new_binary_string");
  find(q->replaceKey, "qpdf_oh_replace_key");
  find(q->getKey, "qpdf_oh_get_key");
  find(q->isDictionary, "qpdf_oh_is_dictionary");
  find(q->isString, "qpdf_oh_is_string");
  find(q->stringValue, "qpdf_oh_get_binary_string_value");
  find(q->beginKeys, "qpdf_oh_begin_dict_key_iter");
  find(q->moreKeys, "qpdf_oh_dict_more_keys");
  find(q->nextKey, "qpdf_oh_dict_next_key");
  find(q->writeToMemory, "qpdf_init_write_memory");
  find(q->decodeLevel, "qpdf_set_decode_level");
  find(q->compressStreams, "qpdf_set_compress_streams");
  find(q->objectStreams, "qpdf_set_object_stream_mode");
  find(q->minimumVersion, "qpdf_set_minimum_pdf_version");
  find(q->deterministicId, "qpdf_set_deterministic_ID");
  find(q->write, "qpdf_write");
  find(q->bufferLength, "qpdf_get_buffer_length");
  find(q->buffer, "qpdf_get_buffer");
  // The library stays open for the program's life: it is not made to be unloaded.
  return found ? std::move(q) : nullptr;
}

// One qpdf document, freed with its objects when it goes; its errors are ours to tell.
class Document {
 public:
  explicit Document(const Qpdf& q) : q_(q), data_(q.init()) {
    q_.silenceErrors(data_);
    q_.suppressWarnings(data_, QPDF_TRUE);
  }
  ~Document() { q_.cleanup(&data_); }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  qpdf_data operator*() const { return data_; }
  // Why the last call failed, in qpdf's words; empty when none did.
  std::string error() const {
    if (!q_.hasError(data_)) return {};
    const char* text = q_.errorText(data_, q_.getError(data_));
    return text ? text : "erreur inconnue";
  }

 private:
  const Qpdf& q_;
  qpdf_data data_;
};

// The information of a document of its own (PrinterSurface::EndDoc): ours when it was named,
// otherwise the writer's with the document's own title.
qpdf_oh information(const Qpdf& q, const Document& one, const PdfPart& part, const Document& whole) {
  const qpdf_oh info = q.newDictionary(*one);
  const auto set = [&](const char* key, const std::string& value) {
    q.replaceKey(*one, info, key, q.newString(*one, value.data(), value.size()));
  };
  if (part.named) {
    for (const PdfInformationEntry& entry : pdfInformation(part.title, part.author, part.subject))
      set(entry.key.c_str(), entry.value);
    return info;
  }
  const qpdf_oh writers = q.getKey(*whole, q.trailer(*whole), "/Info");
  if (q.isDictionary(*whole, writers)) {
    std::vector<std::string> keys;
    for (q.beginKeys(*whole, writers); q.moreKeys(*whole);) keys.emplace_back(q.nextKey(*whole));
    for (const std::string& key : keys) {
      const qpdf_oh value = q.getKey(*whole, writers, key.c_str());
      size_t length = 0;
      if (!q.isString(*whole, value)) continue;
      const char* text = q.stringValue(*whole, value, &length);
      set(key.c_str(), std::string(text, length));
    }
  }
  set("/Title", pdfTextString(part.name));
  return info;
}

std::string couldNotSplit(const std::string& why) {
  return "le document PDF n'a pas pu être découpé (" + why + ")";
}

}  // namespace

PdfSplitter::PdfSplitter() : qpdf_(openQpdf()) {}
PdfSplitter::~PdfSplitter() = default;

std::vector<SplitPdf> PdfSplitter::split(const QByteArray& pdf, const std::vector<PdfPart>& parts) const {
  std::vector<SplitPdf> out(parts.size());
  const Qpdf* q = qpdf_.get();
  if (!q) {
    for (SplitPdf& one : out) one.error = couldNotSplit("la bibliothèque qpdf est introuvable");
    return out;
  }
  Document whole(*q);
  if (q->readMemory(*whole, "lot", pdf.constData(), static_cast<unsigned long long>(pdf.size()), nullptr) &
      QPDF_ERRORS) {
    const std::string why = whole.error();
    for (SplitPdf& one : out) one.error = couldNotSplit(why);
    return out;
  }
  const int pages = q->pageCount(*whole);
  for (size_t k = 0; k < parts.size(); ++k) {
    const PdfPart& part = parts[k];
    if (!part.ended || part.firstPage < 0 || part.pageCount <= 0 || part.firstPage + part.pageCount > pages) {
      out[k].error = "le document PDF est incomplet";
      continue;
    }
    Document one(*q);
    bool failed = q->emptyPdf(*one) & QPDF_ERRORS;
    for (int p = part.firstPage; !failed && p < part.firstPage + part.pageCount; ++p)
      failed = q->addPage(*one, *whole, q->page(*whole, static_cast<size_t>(p)), QPDF_FALSE) & QPDF_ERRORS;
    if (!failed) {
      const qpdf_oh info = q->makeIndirect(*one, information(*q, one, part, whole));
      q->replaceKey(*one, q->trailer(*one), "/Info", info);
      failed = q->writeToMemory(*one) & QPDF_ERRORS;
    }
    if (!failed) {
      // The page contents and the fonts go over as the writer made them; the same parts give the
      // same bytes.
      q->decodeLevel(*one, qpdf_dl_none);
      q->compressStreams(*one, QPDF_FALSE);
      q->objectStreams(*one, qpdf_o_disable);
      q->minimumVersion(*one, q->pdfVersion(*whole));
      q->deterministicId(*one, QPDF_TRUE);
      failed = q->write(*one) & QPDF_ERRORS;
    }
    if (failed || one.error().size()) {
      const std::string why = one.error().empty() ? whole.error() : one.error();
      out[k].error = couldNotSplit(why.empty() ? "erreur inconnue" : why);
      continue;
    }
    const unsigned char* bytes = q->buffer(*one);
    out[k].bytes.assign(reinterpret_cast<const char*>(bytes), q->bufferLength(*one));
  }
  return out;
}
