// Runs the program on the desktop.
#include "qt/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <iostream>

#include "commands/CustomerSheet.h"
#include "commands/FileCommands.h"
#include "commands/Redessin.h"
#include "commands/Status.h"
#include "cutplan_window/PlanWindow.h"
#include "desktop/Vantora.h"
#include "fabrication_window/Cotations.h"
#include "program/Program.h"
#include "qt/Export.h"
#include "qt/Fonts.h"
#include "qt/Png.h"
#include "qt/QtPlatform.h"
#include "qt/QuietQt.h"
#include "sheets/AtomicFile.h"

namespace {

// Qt's offscreen screen is 800 x 800 unless told otherwise; a screenshot shows a usual desktop.
void prepareOffscreenScreen(QTemporaryDir& dir) {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
  QString path = dir.filePath("screen.json");
  std::string error;
  if (!writeFileAtomically(QFile::encodeName(path).toStdString(),
                           R"({"screens":[{"name":"S","x":0,"y":0,"width":1920,"height":1080,)"
                           R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})",
                           error))
    return;
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
}

}  // namespace

int runDesktop(int& argc, char** argv, const RunOptions& options) {
  if (!options.screenshot.empty()) {
    std::vector<std::string> inputs = options.planSheets;
    if (!options.sheet.empty()) inputs.push_back(options.sheet);
    std::string problem = outputProblem(options.screenshot, inputs);
    if (problem.empty() && !options.force && writeProtected(options.screenshot)) problem = kWriteProtected;
    if (!problem.empty()) {
      std::cerr << "vantora --screenshot : « " << options.screenshot << " » ne peut pas être écrit : " << problem
                << ".\n";
      return 2;
    }
  }
  QTemporaryDir tmp;
  if (!options.screenshot.empty()) {
    // A picture made on the command line: its output is the program's own lines, not Qt's.
    quietQtMessages();
    prepareOffscreenScreen(tmp);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("vantora");
  QApplication::setApplicationVersion(VANTORA_VERSION);
  installFontSubstitutes();
  QApplication::setWindowIcon(QIcon(":/vantora.svg"));
  // Qt's own dialogs and buttons speak French like the rest of the program, whatever the
  // system's language.
  QTranslator qtFrench;
  if (qtFrench.load(QLocale(QLocale::French, QLocale::France), "qtbase", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtFrench);

  QtPlatform platform;
  platform.silentMessages = !options.screenshot.empty();
  Vantora program(platform);
  FormWindow* main = platform.window(program.DESSIN);
  main->showMaximized();
  program.start();
  // A settings file set aside or not read is said where the user looks, not only on a terminal.
  if (std::string notice = platform.settingsNotice(); !notice.empty() && !program.quitting) setStatus(program, notice);
  if (options.screenshot.empty() && !program.quitting) offerRecovery(program);
  const bool opened = options.sheet.empty() || program.quitting || ouvrirChemin(program, options.sheet);
  // A picture of the window without the sheet asked for is not the picture asked for.
  if (!opened && !options.screenshot.empty()) {
    std::cerr << "vantora --screenshot : la fiche « " << options.sheet
              << " » n'a pas pu être ouverte ; rien n'a été écrit.\n";
    return 2;
  }
  FormWindow* shown = main;
  if (options.fabricationSheet && !program.quitting) {
    AfficheCotations(program);
    if (program.COTATIONS) shown = platform.window(*program.COTATIONS);
  }
  if (options.cutPlan && !program.quitting) {
    AffichePlanDebit(program);
    AjouteFichesPlan(program, options.planSheets);
    if (program.planDebit) shown = platform.window(program.planDebit->PLAN);
  }

  if (!options.screenshot.empty()) {
    // A window follows its drawing's length and lays out again after it: a few rounds of events
    // let the picture settle.
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
    QImage shot = windowPicture(shown);
    // Made in memory and written by us, so that a failed write never leaves a cut-off file.
    const QByteArray png = encodePng(shot);
    std::vector<std::string> inputs = options.planSheets;
    if (!options.sheet.empty()) inputs.push_back(options.sheet);
    return writeOutput("vantora --screenshot", options.screenshot, png.toStdString(), inputs, options.force);
  }
  if (program.quitting) return 0;
  return app.exec();
}
