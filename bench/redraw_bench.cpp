// How long a redraw takes while the joiner types: the whole pass (transfer, rules, geometry,
// drawing, price, thermal estimate) on a recording surface, the thermal estimate alone, and the
// pass on a window's canvas painted into an image; how long the
// fabrication sheet's window takes to compute and draw its sheet when it opens; then from a
// changed field to the repainted window on the offscreen desktop, beside the least any redraw
// costs there (a clear and a copy of the canvas), and the ratio of the two; a printed page written
// as a 300-dpi PNG beside the same page written as PDF, and the ratio of the two.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "desktop/Vantora.h"
#include "fabrication/Fiche.h"
#include "commands/Redessin.h"
#include "program/Program.h"
#include "platform/ScriptedPlatform.h"
#include "qt/CanvasPlatform.h"
#include "qt/FormWindow.h"
#include "qt/CanvasSurface.h"
#include "qt/Fonts.h"
#include "qt/PageSurface.h"
#include "qt/PrinterSurface.h"
#include "qt/QtPlatform.h"
#include "report/Export.h"
#include "commands/CustomerSheet.h"
#include "cutplan/PlanDebit.h"
#include "cutplan_window/ChargeFiche.h"
#include "thermal/Thermique.h"

namespace {

template <class P>
void redraw(benchmark::State& state, const char* sheet) {
  P platform(VANTORA_DATA_DIR);
  platform.dirs.userData.clear();
  Vantora p(platform);
  p.start();
  OuvrirFichier(p, std::string(VANTORA_DATA_DIR) + "/" + sheet);
  for (auto _ : state) {
    Routine_Dessin_Ecran(p);
    // A canvas keeps what was drawn until a window shows it: here it is shown in an image.
    if constexpr (std::is_same_v<P, CanvasPlatform>)
      benchmark::DoNotOptimize(static_cast<CanvasSurface*>(p.canvas)->image().constBits());
  }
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

// The thermal estimate every screen redraw makes for the line under the price, alone: its own
// pass at scale 1 and its sums, a small part of `recorded`, which includes it.
void thermalEstimate(benchmark::State& state) {
  ScriptedPlatform platform(VANTORA_DATA_DIR);
  platform.dirs.userData.clear();
  Vantora p(platform);
  p.start();
  OuvrirFichier(p, std::string(VANTORA_DATA_DIR) + "/demo10.des");
  const ReglagesThermiques r = lireReglagesThermiques(platform);
  for (auto _ : state) benchmark::DoNotOptimize(estimationThermique(p, r));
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

// The floor of any redraw on the same window: an image the size of its canvas cleared, and copied
// once as a repaint does.
void clearAndCopy(benchmark::State& state) {
  Desktop d;
  const QSize size = d.main->canvasWidget()->size();
  QImage canvas(size, QImage::Format_RGB32);
  for (auto _ : state) {
    canvas.fill(Qt::white);
    QImage shown = canvas.copy();
    benchmark::DoNotOptimize(shown.constBits());
  }
  state.counters["largeur"] = size.width();
  state.counters["hauteur"] = size.height();
}

// The cutting plan of an order: the shipped sheets' cut lists read once, repeated to make
// state.range(0) doors, then planned together (search, column generation, bounds).
void cutPlan(benchmark::State& state) {
  ScriptedPlatform platform(VANTORA_DATA_DIR);
  platform.dirs.userData.clear();
  Vantora p(platform);
  std::vector<FichePlan> shipped;
  for (const char* name : {"ParamQMB01.des", "demo01.des", "demo02.des", "demo03.des", "demo04.des", "demo05.des",
                           "demo06.des", "demo07.des", "demo08.des", "demo09.des", "demo10.des", "demo11.des",
                           "demo12.des", "demo13.des", "demo14.des", "demo15.des"}) {
    FichePlan f;
    std::string why;
    if (chargeFichePlan(p, std::string(VANTORA_DATA_DIR) + "/" + name, f, why)) shipped.push_back(std::move(f));
  }
  std::vector<FichePlan> order;
  for (int64_t i = 0; i < state.range(0); ++i) order.push_back(shipped[i % shipped.size()]);
  const ReglagesPlan settings;
  for (auto _ : state) benchmark::DoNotOptimize(calculePlan(order, settings).barres);
}

// A printed page of a shipped sheet written to a file, as `vantora export` writes it: the elevation
// of an arched door, or the fabrication sheet with its sketches and cut list.
template <bool png, bool whole = false>
void pageFile(benchmark::State& state, ExportedPage page) {
  QTemporaryDir dir;
  const std::string sheet = std::string(VANTORA_DATA_DIR) + "/demo12.des";
  const ExportSettings settings{VANTORA_DATA_DIR, NumberLocale{','}, "13/12/2026"};
  std::ostringstream err;
  for (auto _ : state) {
    if constexpr (png) {
      PageSurface picture(PageSurface::Format::Png, dir.filePath("page.png"));
      if constexpr (whole) {
        picture.bandRows = 1 << 20;
        picture.greyWhenPossible = false;
      }
      exportPage(sheet, settings, picture, err, page);
      picture.EndDoc();
    } else {
      PrinterSurface printed;
      printed.writeToPdf(dir.filePath("page.pdf"), "page");
      exportPage(sheet, settings, printed, err, page);
      printed.EndDoc();
    }
  }
}
void pdfElevation(benchmark::State& state) { pageFile<false>(state, ExportedPage::Elevation); }
void pngElevation(benchmark::State& state) { pageFile<true>(state, ExportedPage::Elevation); }
void pdfSheet(benchmark::State& state) { pageFile<false>(state, ExportedPage::Sheet); }
void pngSheet(benchmark::State& state) { pageFile<true>(state, ExportedPage::Sheet); }
// The yardstick of the bands: the sheet painted whole, in colour.
void pngSheetWhole(benchmark::State& state) { pageFile<true, true>(state, ExportedPage::Sheet); }

BENCHMARK(recorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(thermalEstimate)->Unit(benchmark::kMicrosecond);
BENCHMARK(painted)->Unit(benchmark::kMicrosecond);
BENCHMARK(paintedArched)->Unit(benchmark::kMicrosecond);
BENCHMARK(fabricationSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(fieldToRepaintedWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(clearAndCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(cutPlan)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfElevation)->Unit(benchmark::kMillisecond);
BENCHMARK(pngElevation)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(pngSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(pngSheetWhole)->Unit(benchmark::kMillisecond);

// The console output, and the times kept for the ratio printed after it.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // One time per benchmark: its run, or the median of its repetitions when there are several.
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && !times.count(r.run_name.function_name))
        times[r.run_name.function_name] = r.GetAdjustedRealTime();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

QString screenSize;

}  // namespace

int main(int argc, char** argv) {
  // The desktop of the start-up benchmark and the screenshots: one 1920 x 1080 screen (Qt's bare
  // offscreen screen is 800 x 800); VANTORA_BENCH_SCREEN=800x800 measures on another.
  QTemporaryDir dir;
  screenSize = qEnvironmentVariableIsSet("VANTORA_BENCH_SCREEN") ? qEnvironmentVariable("VANTORA_BENCH_SCREEN")
                                                                           : QStringLiteral("1920x1080");
  const QStringList wh = screenSize.split('x');
  QFile screen(dir.filePath("screen.json"));
  if (wh.size() == 2 && screen.open(QIODevice::WriteOnly)) {
    screen.write(QString(R"({"screens":[{"name":"S","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96,)"
                         R"("logicalBaseDpi":96,"dpr":1}]})")
                     .arg(wh[0].toInt())
                     .arg(wh[1].toInt())
                     .toUtf8());
    screen.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.fileName()).toUtf8());
  } else {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  installFontSubstitutes();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto redraw = reporter.times.find("fieldToRepaintedWindow"), floor = reporter.times.find("clearAndCopy");
  if (redraw != reporter.times.end() && floor != reporter.times.end() && floor->second > 0)
    std::cout << "écran " << screenSize.toStdString() << ", champ modifié -> fenêtre repeinte : "
              << redraw->second / floor->second << " x un effacement et une copie du canevas (objectif <= 2)\n";
  for (const char* page : {"Elevation", "Sheet"}) {
    auto png = reporter.times.find(std::string("png") + page), pdf = reporter.times.find(std::string("pdf") + page);
    if (png != reporter.times.end() && pdf != reporter.times.end() && pdf->second > 0)
      std::cout << (std::string(page) == "Sheet" ? "fiche" : "élévation") << " en PNG à 300 dpi : "
                << png->second / pdf->second << " x la même page en PDF (objectif <= 1,5)\n";
  }
  return 0;
}
