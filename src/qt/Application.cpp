// Runs the program on the desktop.
#include "qt/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QPixmap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <iostream>

#include "main_window/FileCommands.h"
#include "main_window/MainWindow.h"
#include "main_window/Redessin.h"
#include "program/Program.h"
#include "qt/QtPlatform.h"
#include "main_window/CustomerSheet.h"

namespace {

// Qt's offscreen screen is 800 x 800 unless told otherwise; a screenshot shows a usual desktop.
void prepareOffscreenScreen(QTemporaryDir& dir) {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
  QString path = dir.filePath("screen.json");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(R"({"screens":[{"name":"S","x":0,"y":0,"width":1920,"height":1080,)"
          R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
  f.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
}

}  // namespace

int runDesktop(int& argc, char** argv, const RunOptions& options) {
  QTemporaryDir tmp;
  if (!options.screenshot.empty()) prepareOffscreenScreen(tmp);
  QApplication app(argc, argv);
  QApplication::setApplicationName("vantora");
  QApplication::setApplicationVersion(VANTORA_VERSION);
  installFontSubstitutes();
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
  if (options.screenshot.empty() && !program.quitting) offerRecovery(program);
  if (!options.sheet.empty() && !program.quitting) ouvrirChemin(program, options.sheet);

  if (!options.screenshot.empty()) {
    QApplication::processEvents();
    QPixmap shot = main->grab();
    if (!shot.save(QString::fromStdString(options.screenshot), "PNG")) {
      std::cerr << "Impossible d'écrire la capture " << options.screenshot << "\n";
      return 1;
    }
    return 0;
  }
  if (program.quitting) return 0;
  return app.exec();
}
