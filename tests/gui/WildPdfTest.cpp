// A sample of generated designs, plausible and absurd, printed as PDF pages: qpdf accepts each.
#include <gtest/gtest.h>

#include <QPageSize>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "core/WildDesigns.h"
#include "qt/PrinterSurface.h"
#include "report/Export.h"
#include "sheets/SheetFormat.h"

namespace {

TEST(WildPdf, EveryPageOfASampleIsAValidPdf) {
  // Without qpdf the test skips rather than fails, since qpdf's check is what judges each page.
  if (std::system("qpdf --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is not installed";
  QTemporaryDir dir;
  const std::string sheet = dir.filePath("porte.des").toStdString();
  const std::string pdf = dir.filePath("porte.pdf").toStdString();
  const std::string log = dir.filePath("qpdf.txt").toStdString();

  // A fixed seed gives the same sequence of designs on every run, so a failing design comes back
  // each time.
  std::mt19937_64 random(1312);
  DoorModel base;
  applySheet(parseSheet(builtInDefaultSheet()), base);
  // The loop ends after 60 designs or 20 seconds, whichever comes first.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int printed = 0;
  for (int i = 0; i < 60 && std::chrono::steady_clock::now() < deadline; ++i) {
    DoorModel m = wildDesign(base, random);
    // The design goes to a sheet file because exportPage reads it from a path; the trace below
    // repeats its text.
    std::ofstream(sheet, std::ios::binary) << formatSheet(m);
    SCOPED_TRACE("design " + std::to_string(i) + ":\n" + formatSheet(m));
    PrinterSurface page;
    page.printer().setOutputFormat(QPrinter::PdfFormat);
    page.printer().setPageSize(QPageSize(QPageSize::A4));
    // The PDF is kept in memory, and page.document() returns it after the export.
    page.printToMemory();
    std::ostringstream err;
    if (exportPage(sheet, ExportSettings{VANTORA_DATA_DIR, NumberLocale{'.'}, "13/12/2026"}, page, err) != 0)
      continue;  // refused: nothing to check
    ++printed;
    ASSERT_FALSE(page.document().isEmpty());
    std::ofstream(pdf, std::ios::binary) << page.document().toStdString();
    // qpdf's output goes to the log so that a failed check reports what qpdf said.
    int status = std::system(("qpdf --check '" + pdf + "' >'" + log + "' 2>&1").c_str());
    std::ifstream in(log);
    std::stringstream said;
    said << in.rdbuf();
    ASSERT_EQ(status, 0) << said.str();
  }
  // Refused designs are not counted; at least six must have been printed and checked.
  EXPECT_GT(printed, 5);
}

}  // namespace
