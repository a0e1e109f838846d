// The command-line export of the printed page.
#include "qt/Export.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <iostream>

#include "qt/PainterSurface.h"
#include "qt/QtPlatform.h"
#include "report/Export.h"
#include "sheets/AtomicFile.h"

namespace {

QtMessageHandler qtDefaultHandler = nullptr;

// A file that cannot be opened is explained in French by the page itself; Qt's own line about
// the painter that could not begin adds nothing but noise.
void quietPainterBegin(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith("QPainter::begin")) return;
  if (qtDefaultHandler) qtDefaultHandler(type, context, text);
}

}  // namespace

int runExport(int& argc, char** argv, const std::string& sheet, const std::string& pdf,
              const std::string& programData, ExportedPage what) {
  // Nothing is shown: the offscreen platform is enough for the fonts, and needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName("vantora");
  QGuiApplication::setApplicationVersion(VANTORA_VERSION);
  installFontSubstitutes();
  qtDefaultHandler = qInstallMessageHandler(quietPainterBegin);

  // An output that would destroy the sheet or a device is refused before anything is drawn.
  if (std::string problem = outputProblem(pdf, {sheet}); !problem.empty()) {
    std::cerr << "vantora export : « " << pdf << " » ne peut pas être écrit : " << problem << ".\n";
    return 2;
  }

  PrinterSurface page;
  QPrinter& printer = page.printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  page.printToMemory();
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setCreator("VANTORA " VANTORA_VERSION);
  printer.setDocName(QFileInfo(QString::fromStdString(sheet)).completeBaseName());

  ExportSettings settings{programData, systemNumberLocale(), systemShortDate()};
  int code = exportPage(sheet, settings, page, std::cerr, what);
  if (code != 0) {
    // A page begun before the failure is dropped; nothing was written.
    page.EndDoc();
    return code;
  }
  return writeOutput("vantora export", pdf, page.document().toStdString(), {sheet});
}

int writeOutput(const char* command, const std::string& path, const std::string& bytes,
                const std::vector<std::string>& inputs) {
  std::string error;
  if (bytes.empty()) error = "rien n'a été produit";
  if (error.empty() && writeOutputFile(path, bytes, inputs, error)) return 0;
  std::cerr << command << " : « " << path << " » n'a pas pu être écrit : " << error
            << ". Le fichier qui portait ce nom, s'il existait, est inchangé.\n";
  return 2;
}
