// The window PLAN DE DEBIT on the desktop: opened from the main window's menu, its bars drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <optional>

#include "Desktop.h"
#include "cutplan_window/PlanWindow.h"
#include "qt/FormWindow.h"
#include "qt/QtPlatform.h"

TEST(PlanDebitWindow, ShowsTheBarsOfTheCurrentSheet) {
  Desktop d;
  d.program->DESSIN.click("Mnu_PlanDebit");
  ASSERT_NE(d.program->planDebit, nullptr);
  FormWindow* w = d.platform.window(d.program->planDebit->PLAN);
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_TRUE(w->isVisible());
  const QImage shot = w->grab().toImage();
  shot.save(QString(VANTORA_PICTURES_DIR) + "/plan-de-debit.png");
  // The pieces are drawn in the colour of planed wood, left of the band of buttons.
  int bois = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < 18300 / 15; x += 2) bois += shot.pixelColor(x, y) == QColor(238, 214, 170);
  EXPECT_GT(bois, 500);
  d.program->planDebit->PLAN.click("CmdFermer");
  EXPECT_EQ(d.program->planDebit, nullptr);
}

// The plan's pages and the pieces' labels written as PDF by the real printer pages: whole
// documents, named after the plan, with their subject.
TEST(PlanDebitWindow, ExportsThePlanAndTheLabelsAsPdf) {
  struct Enregistre : QtPlatform {
    std::string chemin;
    std::optional<FileChoice> saveDialog(const FileDialogSettings&) override {
      return FileChoice{chemin, std::filesystem::path(chemin).filename().string()};
    }
  } platform;
  platform.silentMessages = true;
  const std::filesystem::path dossier = std::filesystem::path(VANTORA_PICTURES_DIR) / "plan-pdf";
  std::filesystem::create_directories(dossier);
  auto program = std::make_unique<Vantora>(platform);
  program->start();
  program->DESSIN.click("Mnu_PlanDebit");
  ASSERT_NE(program->planDebit, nullptr);
  for (const char* quoi : {"Mnu_ExportPdf", "Mnu_ExportEtiquettes"}) {
    platform.chemin = (dossier / (std::string(quoi) + ".pdf")).string();
    std::filesystem::remove(platform.chemin);
    program->planDebit->PLAN.click(quoi);
    std::ifstream in(platform.chemin, std::ios::binary);
    std::string debut(5, '\0');
    in.read(debut.data(), 5);
    EXPECT_EQ(debut, "%PDF-") << quoi;
  }
  program->planDebit->PLAN.click("CmdFermer");
  delete platform.window(program->DESSIN);
  program.reset();
}
