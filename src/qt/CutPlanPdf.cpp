// The cutting plan's pages as a PDF from the command line.
#include "qt/CutPlanPdf.h"

#include <QGuiApplication>
#include <iostream>

#include "qt/Fonts.h"
#include "qt/PrinterSurface.h"
#include "qt/QtPlatform.h"
#include "qt/QuietQt.h"
#include "sheets/AtomicFile.h"

int writeCutPlanPdf(int& argc, char** argv, const PlanDebit& plan, const std::string& fiches, const std::string& path,
                    const std::vector<std::string>& inputs, bool force) {
  constexpr const char* kPrefix = "vantora cutplan : ";
  std::string problem = outputProblem(path, inputs);
  if (problem.empty() && !force && writeProtected(path)) problem = kWriteProtected;
  if (!problem.empty()) {
    std::cerr << kPrefix << "« " << path << " » ne peut pas être écrit : " << problem << ".\n";
    return 2;
  }
  // Nothing is shown: the offscreen platform is enough for the fonts, and needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  quietQtMessages();
  QGuiApplication app(argc, argv);
  installFontSubstitutes();
  OutputFile out(path);
  if (!out.ok()) {
    std::cerr << kPrefix << out.error() << "\n";
    return 2;
  }
  std::string failure;
  {
    PrinterSurface printed;
    printed.shownFileName = QString::fromStdString(path);
    printed.writeToPdf(QString::fromStdString(out.temporary()), "Plan de débit");
    printed.documentTitle = "Plan de débit";
    printed.locale = systemNumberLocale();
    printed.pagesToFollow = pagesPlan(plan, printed.canvasHeightTw()) - 1;
    imprimePlan(plan, printed, {fiches, "", systemShortDate()});
    failure = printed.printFailure();
  }
  if (!failure.empty()) {
    out.abandon(failure);
    std::cerr << kPrefix << failure << "\n";
    return 2;
  }
  if (!out.commit()) {
    std::cerr << kPrefix << out.error() << "\n";
    return 2;
  }
  return 0;
}
