// How long a redraw takes while the joiner types: the whole pass (transfer, rules, geometry,
// drawing, price) on a recording surface, and on the window's real canvas image; how long the
// fabrication sheet's window takes to compute and draw its sheet when it opens; then from a
// changed field to the repainted window on the offscreen desktop, beside the least any redraw
// costs there (a clear and a copy of the canvas), and the ratio of the two.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "main_window/MainWindow.h"
#include "fabrication/Fiche.h"
#include "main_window/Redessin.h"
#include "program/Program.h"
#include "platform/ScriptedPlatform.h"
#include "qt/CanvasPlatform.h"
#include "qt/FormWindow.h"
#include "qt/PainterSurface.h"
#include "qt/QtPlatform.h"
#include "main_window/CustomerSheet.h"

namespace {

template <class P>
void redraw(benchmark::State& state, const char* sheet) {
  P platform(VANTORA_DATA_DIR);
  platform.dirs.userData.clear();
  Vantora p(platform);
  p.start();
  OuvrirFichier(p, std::string(VANTORA_DATA_DIR) + "/" + sheet);
  for (auto _ : state) Routine_Dessin_Ecran(p);
}

// The opening pass of the fabrication sheet (rules, geometry, sketches, cut list, table) on a
// recording canvas.
void sheet(benchmark::State& state, const char* name) {
  ScriptedPlatform platform(VANTORA_DATA_DIR);
  platform.dirs.userData.clear();
  Vantora p(platform);
  p.start();
  OuvrirFichier(p, std::string(VANTORA_DATA_DIR) + "/" + name);
  RecordingSurface feuille;
  p.cotationsCanvas = &feuille;
  for (auto _ : state) FicheEcran(p, {});
}

void recorded(benchmark::State& state) { redraw<ScriptedPlatform>(state, "demo03.des"); }
void painted(benchmark::State& state) { redraw<CanvasPlatform>(state, "demo03.des"); }
void paintedArched(benchmark::State& state) { redraw<CanvasPlatform>(state, "demo10.des"); }
void fabricationSheet(benchmark::State& state) { sheet(state, "demo12.des"); }

// The program on the offscreen desktop, its main window shown with a sheet open.
struct Desktop {
  QtPlatform platform;
  Vantora p{platform};
  FormWindow* main;
  Desktop() {
    platform.silentMessages = true;
    main = platform.window(p.DESSIN);
    main->showMaximized();
    p.start();
    OuvrirFichier(p, std::string(VANTORA_DATA_DIR) + "/demo03.des");
    QApplication::processEvents();
  }
};

// A stile typed one millimetre wider or narrower, until the window shows the door redrawn.
void fieldToRepaintedWindow(benchmark::State& state) {
  Desktop d;
  bool wider = false;
  for (auto _ : state) {
    wider = !wider;
    d.p.DESSIN.setText("Batw", wider ? "131" : "130");
    // What the change marked for repainting is painted, as the event loop would right after.
    QApplication::processEvents();
  }
}

// The floor of any redraw on the same canvas: cleared, and its picture copied once as a repaint does.
void clearAndCopy(benchmark::State& state) {
  Desktop d;
  CanvasSurface& canvas = d.main->canvas();
  for (auto _ : state) {
    canvas.Cls();
    QImage shown = canvas.image().copy();
    benchmark::DoNotOptimize(shown.constBits());
  }
}

BENCHMARK(recorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(painted)->Unit(benchmark::kMicrosecond);
BENCHMARK(paintedArched)->Unit(benchmark::kMicrosecond);
BENCHMARK(fabricationSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(fieldToRepaintedWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(clearAndCopy)->Unit(benchmark::kMicrosecond);

// The console output, and the times kept for the ratio printed after it.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  installFontSubstitutes();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto redraw = reporter.times.find("fieldToRepaintedWindow"), floor = reporter.times.find("clearAndCopy");
  if (redraw != reporter.times.end() && floor != reporter.times.end() && floor->second > 0)
    std::cout << "champ modifié -> fenêtre repeinte : " << redraw->second / floor->second
              << " x un effacement et une copie du canevas (objectif <= 2)\n";
  return 0;
}
