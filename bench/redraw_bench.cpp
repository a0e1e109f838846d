// How long a redraw takes while the joiner types: the whole pass (transfer, rules, geometry,
// drawing, price) on a recording surface, and on the window's real canvas image; and how long the
// fabrication sheet's window takes to compute and draw its sheet when it opens.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>
#include <string>

#include "main_window/MainWindow.h"
#include "fabrication/Fiche.h"
#include "main_window/Redessin.h"
#include "program/Program.h"
#include "platform/ScriptedPlatform.h"
#include "qt/CanvasPlatform.h"
#include "qt/PainterSurface.h"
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

BENCHMARK(recorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(painted)->Unit(benchmark::kMicrosecond);
BENCHMARK(paintedArched)->Unit(benchmark::kMicrosecond);
BENCHMARK(fabricationSheet)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  installFontSubstitutes();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
