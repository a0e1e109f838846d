// The window DEVIS and the dialog "Tarifs…" on the desktop: the quote's page drawn beside its band
// of controls, the dialog shown whole, the quote exported as a PDF by the real printer page.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <optional>

#include "Desktop.h"
#include "qt/FormWindow.h"
#include "qt/QtPlatform.h"
#include "quote_window/DevisWindow.h"

namespace {

// The quotes' settings and numbers in a folder of the test's own, beside its pictures.
void configPrivee() {
  const std::filesystem::path dossier = std::filesystem::path(VANTORA_PICTURES_DIR) / "devis-config";
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  setenv("XDG_CONFIG_HOME", dossier.c_str(), 1);
}

}  // namespace

TEST(DevisWindow, ShowsTheQuotePageAndTheGridDialog) {
  configPrivee();
  Desktop d;
  d.program->DESSIN.click("Mnu_Devis");
  ASSERT_NE(d.program->devis, nullptr);
  FormWindow* w = d.platform.window(d.program->devis->DEVIS);
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_TRUE(w->isVisible());
  const QImage shot = w->grab().toImage();
  shot.save(QString(VANTORA_PICTURES_DIR) + "/devis.png");
  // The page's table heading is drawn on its grey band, left of the controls.
  int gris = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width() / 2; x += 2) gris += shot.pixelColor(x, y) == QColor(225, 225, 225);
  EXPECT_GT(gris, 200);

  d.program->devis->DEVIS.click("CmdTarifs");
  ASSERT_NE(d.program->tarifs, nullptr);
  FormWindow* t = d.platform.window(*d.program->tarifs);
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  t->grab().save(QString(VANTORA_PICTURES_DIR) + "/tarifs.png");
  d.program->tarifs->click("CmdAnnuler");
  EXPECT_EQ(d.program->tarifs, nullptr);
  d.program->devis->DEVIS.click("CmdFermer");
  EXPECT_EQ(d.program->devis, nullptr);
}

TEST(DevisWindow, ExportsTheQuoteAsPdf) {
  configPrivee();
  struct Enregistre : QtPlatform {
    std::string chemin;
    std::optional<FileChoice> saveDialog(const FileDialogSettings&) override {
      return FileChoice{chemin, std::filesystem::path(chemin).filename().string()};
    }
  } platform;
  platform.silentMessages = true;
  auto program = std::make_unique<Vantora>(platform);
  program->start();
  program->DESSIN.click("Mnu_Devis");
  ASSERT_NE(program->devis, nullptr);
  platform.chemin = (std::filesystem::path(VANTORA_PICTURES_DIR) / "devis.pdf").string();
  std::filesystem::remove(platform.chemin);
  program->devis->DEVIS.click("Mnu_ExportPdf");
  std::ifstream in(platform.chemin, std::ios::binary);
  std::string debut(5, '\0');
  in.read(debut.data(), 5);
  EXPECT_EQ(debut, "%PDF-");
  EXPECT_EQ(program->devis->doc.numero.rfind("DEV-", 0), 0u);
  program->devis->DEVIS.click("CmdFermer");
  delete platform.window(program->DESSIN);
  program.reset();
}
