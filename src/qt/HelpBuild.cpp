// Writes the help as it is shipped: pages filled from the program's tables, and the models drawn by
// the program's own drawing path, so that neither can drift from what the program does.
#include "qt/HelpBuild.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <vector>

#include "commands/Aide.h"
#include "help/PagesAide.h"
#include "desktop/Vantora.h"
#include "qt/CanvasPlatform.h"
#include "qt/Fonts.h"
#include "sheets/AtomicFile.h"

namespace {

// Written whole or not at all, as every file of the program is.
bool save(const QString& path, const QByteArray& bytes) {
  // On failure `error` receives the reason; the French message goes to standard error and the
  // caller gives up by returning false.
  std::string error;
  if (!writeFileAtomically(QFile::encodeName(path).toStdString(), bytes.toStdString(), error)) {
    std::cerr << "Aide : impossible d'écrire « " << path.toStdString() << " » : " << error << "\n";
    return false;
  }
  return true;
}

// The part of the canvas the door covers, with a small margin.
QImage door(const QImage& canvas) {
  // The bounds start inverted (left and top at the far edge, right and bottom at -1), so the first
  // pixel that is not white sets all four, and `right` stays -1 only when none is found.
  int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
  for (int y = 0; y < canvas.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x)
      if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  }
  // An all-white canvas gives a null image, which drawModel reports as an empty drawing.
  if (right < 0) return {};
  const int m = 6;
  // With drawn pixels from (10, 20) to (100, 80), the rectangle runs from (4, 14) to (106, 86);
  // the intersection clips the margin where the drawing touches a canvas edge, so a left of 3
  // gives -3 and then 0.
  QRect r(QPoint(left - m, top - m), QPoint(right + m, bottom + m));
  return canvas.copy(r.intersected(canvas.rect()));
}

// Each model gets a whole program of its own, started on the platform's default sheet; its control
// is selected in DESSIN and the first surface is taken as the drawing.
bool drawModel(const ImageAide& image, const std::string& programData, const QString& dest) {
  CanvasPlatform platform(programData);
  Vantora program(platform);
  program.start();
  program.DESSIN.select(image.control);
  // An EtatDessin other than 0, or no surface at all, is taken as a drawing that failed.
  if (program.m.EtatDessin != 0 || platform.surfaces.empty()) {
    std::cerr << "Aide : le modèle « " << image.titre << " » n'a pas pu être dessiné.\n";
    return false;
  }
  QImage picture = door(platform.surfaces.front()->image().convertToFormat(QImage::Format_RGB32));
  if (picture.isNull()) {
    std::cerr << "Aide : le dessin du modèle « " << image.titre << " » est vide.\n";
    return false;
  }
  // The picture only ever shrinks: one 600 pixels high becomes 300 and keeps its proportions,
  // while one 200 high is scaled to its own height.
  picture = picture.scaledToHeight(std::min(picture.height(), 300), Qt::SmoothTransformation);
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
  }
  return save(dest + "/" + QString::fromStdString(image.fichier), png);
}

}  // namespace

int buildHelp(int& argc, char** argv, const std::string& source, const std::string& dest,
              const std::string& programData) {
  // The platform must be set before the QGuiApplication is built, so that the models are drawn
  // with no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  installFontSubstitutes();

  const QString from = QString::fromStdString(source), to = QString::fromStdString(dest);
  // mkpath also creates `dest` itself when it is missing.
  if (!QDir().mkpath(to + "/images")) {
    std::cerr << "Aide : impossible de créer le dossier « " << dest << "/images ».\n";
    return 1;
  }
  std::vector<std::string> files = pagesAide();
  files.push_back("aide.css");
  for (const std::string& name : files) {
    QFile in(from + "/" + QString::fromStdString(name));
    if (!in.open(QIODevice::ReadOnly)) {
      std::cerr << "Aide : la page « " << name << " » manque dans « " << source << " ».\n";
      return 1;
    }
    std::vector<std::string> unknown;
    const std::string page = completePage(in.readAll().toStdString(), &unknown);
    // The loop returns on the first unknown mark, so only one is reported even when a page has
    // several.
    for (const std::string& mark : unknown) {
      std::cerr << "Aide : « {{" << mark << "}} » inconnu dans la page « " << name << " ».\n";
      return 1;
    }
    // The pages and the style sheet are written before any model is drawn; a failure stops the
    // build and leaves the files already written in place.
    if (!save(to + "/" + QString::fromStdString(name), QByteArray::fromStdString(page))) return 1;
  }
  for (const ImageAide& image : imagesAide())
    if (!drawModel(image, programData, to)) return 1;
  return 0;
}
