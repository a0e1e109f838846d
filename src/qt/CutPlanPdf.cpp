// The cutting plan's pages and the pieces' labels as PDF from the command line.
#include "qt/CutPlanPdf.h"

#include <QGuiApplication>
#include <functional>
#include <iostream>

#include "cutplan/Etiquettes.h"
#include "qt/Fonts.h"
#include "qt/PrinterSurface.h"
#include "qt/QtPlatform.h"
#include "qt/QuietQt.h"
#include "sheets/AtomicFile.h"

namespace {

constexpr const char* kPrefix = "vantora cutplan : ";

// One document drawn by `draw` (which says how many pages follow the first) on A4 pages, written
// to `path` through its temporary file.
int writeDocument(const std::string& path, const std::string& title, bool fullPage,
                  const std::function<void(PrinterSurface&)>& draw) {
  OutputFile out(path);
  if (!out.ok()) {
    std::cerr << kPrefix << out.error() << "\n";
    return 2;
  }
  std::string failure;
  {
    PrinterSurface printed;
    printed.shownFileName = QString::fromStdString(path);
    printed.writeToPdf(QString::fromStdString(out.temporary()), QString::fromStdString(title));
    // Labels are placed on the sheet's die-cuts: from the paper's corner.
    if (fullPage) printed.printer().setFullPage(true);
    printed.documentTitle = title;
    printed.locale = systemNumberLocale();
    draw(printed);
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

}  // namespace

int writeCutPlanPdf(int& argc, char** argv, const PlanDebit& plan, const std::string& fiches, const std::string& path,
                    const std::vector<std::string>& inputs, bool force, const std::string& labels) {
  for (const std::string& target : {path, labels}) {
    if (target.empty()) continue;
    std::string problem = outputProblem(target, inputs);
    if (problem.empty() && !force && writeProtected(target)) problem = kWriteProtected;
    if (!problem.empty()) {
      std::cerr << kPrefix << "« " << target << " » ne peut pas être écrit : " << problem << ".\n";
      return 2;
    }
  }
  // Nothing is shown: the offscreen platform is enough for the fonts, and needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  quietQtMessages();
  QGuiApplication app(argc, argv);
  installFontSubstitutes();
  int code = 0;
  if (!path.empty()) {
    const EnTetePlan entete{fiches, "", systemShortDate()};
    code = writeDocument(path, "Plan de débit", false, [&](PrinterSurface& printed) {
      // Turned where the bars read better so.
      const bool paysage = planEnPaysage(plan);
      if (paysage) printed.printer().setPageOrientation(QPageLayout::Landscape);
      printed.pagesToFollow = pagesPlan(plan, printed.canvasHeightTw(), 0, paysage) - 1;
      imprimePlan(plan, printed, entete);
    });
  }
  if (!labels.empty())
    code = std::max(code, writeDocument(labels, "Étiquettes - Plan de débit", true, [&](PrinterSurface& printed) {
                      printed.pagesToFollow = pagesEtiquettes(plan) - 1;
                      imprimeEtiquettes(plan, printed);
                    }));
  return code;
}
