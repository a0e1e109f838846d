// The command-line export of the printed page.
#include "qt/Export.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <iostream>

#include "qt/PainterSurface.h"
#include "qt/QtPlatform.h"
#include "report/Export.h"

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

  PrinterSurface page;
  QPrinter& printer = page.printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setCreator("VANTORA " VANTORA_VERSION);
  printer.setDocName(QFileInfo(QString::fromStdString(sheet)).completeBaseName());

  ExportSettings settings{programData, systemNumberLocale(), systemShortDate()};
  int code = exportPage(sheet, settings, page, std::cerr, what);
  if (code != 0) {
    // A page begun before the failure is closed and its file removed rather than left half-made.
    page.EndDoc();
    if (page.jobStarted()) QFile::remove(QString::fromStdString(pdf));
  }
  return code;
}
