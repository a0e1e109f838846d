// The command-line exports: printed pages as PDF, SVG or PNG, the elevation as DXF, the dossier.
#include "qt/Export.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

#include "qt/PainterSurface.h"
#include "qt/QtPlatform.h"
#include "report/Export.h"
#include "sheets/OutputFile.h"

namespace {

constexpr const char* kPrefix = "vantora export : ";

QtMessageHandler qtDefaultHandler = nullptr;

// A file that cannot be opened is explained in French by the page itself; Qt's own line about
// the painter that could not begin adds nothing but noise.
void quietPainterBegin(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith("QPainter::begin")) return;
  if (qtDefaultHandler) qtDefaultHandler(type, context, text);
}

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal, so that accents survive.
std::string pdfText(const std::string& utf8) {
  std::string out = "<FEFF";
  char buf[8];
  for (char16_t c : QString::fromStdString(utf8).toStdU16String()) {
    std::snprintf(buf, sizeof buf, "%04X", unsigned(c));
    out += buf;
  }
  return out + ">";
}

// Qt's PDF writer sets the title but has no author: the document information is replaced by an
// incremental update at the end of the file (a new information dictionary, a cross-reference
// section for it and a trailer pointing back to the previous one), which every reader applies.
bool setPdfInformation(const std::string& path, const std::string& title, const std::string& author) {
  std::ifstream in(path, std::ios::binary);
  std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return false;
  const size_t trailer = pdf.rfind("trailer");
  const size_t startxref = pdf.rfind("startxref");
  if (trailer == std::string::npos || startxref == std::string::npos || startxref < trailer) return false;
  const std::string dict = pdf.substr(trailer, startxref - trailer);
  const auto number = [&](const std::string& key) -> long {
    size_t at = dict.find(key);
    if (at == std::string::npos) return -1;
    return std::strtol(dict.c_str() + at + key.size(), nullptr, 10);
  };
  const long size = number("/Size"), root = number("/Root");
  const long previous = std::strtol(pdf.c_str() + startxref + 9, nullptr, 10);
  if (size <= 0 || root <= 0 || previous <= 0) return false;

  std::ostringstream update;
  if (!pdf.empty() && pdf.back() != '\n') update << "\n";
  const size_t offset = pdf.size() + update.str().size();
  update << size << " 0 obj\n<<\n/Title " << pdfText(title) << "\n/Author " << pdfText(author)
         << "\n/Creator (VANTORA " VANTORA_VERSION ")\n/Producer (VANTORA " VANTORA_VERSION ")\n>>\nendobj\n";
  const size_t xref = pdf.size() + update.str().size();
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
  update << "xref\n" << size << " 1\n" << entry << "trailer\n<<\n/Size " << size + 1 << "\n/Root " << root
         << " 0 R\n/Info " << size << " 0 R\n/Prev " << previous << "\n>>\nstartxref\n" << xref << "\n%%EOF\n";
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << update.str();
  out.flush();
  return out.good();
}

// One document of one sheet, in the format of its file. 0 when written; otherwise 2 with the
// reason on `err`.
int exportOne(const ExportJob& job, ExportedDocument what, const ExportSettings& settings, std::ostream& err) {
  std::optional<ExportFormat> format = exportFormat(job.output);
  const std::string ext = QFileInfo(QString::fromStdString(job.output)).suffix().toStdString();
  if (!format) {
    err << kPrefix << "format inconnu" << (ext.empty() ? std::string() : " « ." + ext + " »") << " pour « "
        << job.output << " » : choisissez .pdf, .svg, .png ou .dxf.\n";
    return 2;
  }
  if (what == ExportedDocument::Dossier && format != ExportFormat::Pdf) {
    err << kPrefix << "le dossier client s'écrit en PDF (« " << job.output << " »).\n";
    return 2;
  }
  if (what == ExportedDocument::Sheet && format == ExportFormat::Dxf) {
    err << kPrefix << "seule l'élévation s'exporte en DXF ; la fiche de fabrication s'écrit en PDF, SVG ou PNG.\n";
    return 2;
  }
  if (format == ExportFormat::Dxf) return exportDxf(job.sheet, settings, job.output, err);

  OutputFile out(job.output);
  if (!out.ok()) {
    err << kPrefix << out.error() << "\n";
    return 2;
  }
  const ExportedPage page = what == ExportedDocument::Sheet ? ExportedPage::Sheet : ExportedPage::Elevation;
  int code = 0;
  if (format == ExportFormat::Pdf) {
    PrinterSurface printed;
    QPrinter& printer = printed.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(out.temporary()));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setCreator("VANTORA " VANTORA_VERSION);
    printer.setDocName(QFileInfo(QString::fromStdString(job.sheet)).completeBaseName());
    ExportedDoor door;
    if (what == ExportedDocument::Dossier) {
      // The elevation's end of pass turns the page; the fabrication sheet's ends the document.
      printed.pagesToFollow = 1;
      code = exportPage(job.sheet, settings, printed, err, ExportedPage::Elevation, &door);
      if (code == 0) code = exportPage(job.sheet, settings, printed, err, ExportedPage::Sheet);
    } else {
      code = exportPage(job.sheet, settings, printed, err, page);
    }
    // A document begun before a failure is closed here; the temporary file goes with it.
    printed.pagesToFollow = 0;
    printed.EndDoc();
    if (code == 0 && what == ExportedDocument::Dossier) {
      std::string title = door.client.empty() ? "Dossier " + QFileInfo(QString::fromStdString(job.sheet))
                                                                   .completeBaseName()
                                                                   .toStdString()
                                                  : "Dossier " + door.client;
      if (!setPdfInformation(out.temporary(), title, door.company)) {
        out.abandon("les informations du document n'ont pas pu être écrites");
        err << kPrefix << out.error() << "\n";
        return 2;
      }
    }
  } else {
    PageSurface picture(format == ExportFormat::Png ? PageSurface::Format::Png : PageSurface::Format::Svg,
                        QString::fromStdString(out.temporary()));
    code = exportPage(job.sheet, settings, picture, err, page);
  }
  if (code != 0) return code;
  if (!out.commit()) {
    err << kPrefix << out.error() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

std::optional<ExportFormat> exportFormat(const std::string& path) {
  std::string ext = QFileInfo(QString::fromStdString(path)).suffix().toLower().toStdString();
  if (ext == "pdf") return ExportFormat::Pdf;
  if (ext == "svg") return ExportFormat::Svg;
  if (ext == "png") return ExportFormat::Png;
  if (ext == "dxf") return ExportFormat::Dxf;
  return std::nullopt;
}

std::string extensionOf(ExportFormat format) {
  switch (format) {
    case ExportFormat::Pdf: return ".pdf";
    case ExportFormat::Svg: return ".svg";
    case ExportFormat::Png: return ".png";
    case ExportFormat::Dxf: return ".dxf";
  }
  return {};
}

int runExport(int& argc, char** argv, const std::vector<ExportJob>& jobs, const std::string& programData,
              ExportedDocument what, bool linePerSheet) {
  // Nothing is shown: the offscreen platform is enough for the fonts, and needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName("vantora");
  QGuiApplication::setApplicationVersion(VANTORA_VERSION);
  installFontSubstitutes();
  qtDefaultHandler = qInstallMessageHandler(quietPainterBegin);

  ExportSettings settings{programData, systemNumberLocale(), systemShortDate()};
  int failures = 0;
  for (const ExportJob& job : jobs) {
    int code = exportOne(job, what, settings, std::cerr);
    if (code != 0) ++failures;
    if (linePerSheet) {
      if (code == 0)
        std::cout << job.sheet << " → " << job.output << std::endl;
      else
        std::cout << job.sheet << " : échec, rien n'a été écrit" << std::endl;
    }
  }
  return failures == 0 ? 0 : 2;
}
