// The thermal estimate in the windows: the line under the price, the window PERFORMANCE THERMIQUE,
// its settings dialog and the draft declaration exported from the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "DoorBench.h"
#include "TempDir.h"
#include "thermal_window/FenetreThermique.h"

namespace {

struct Bureau : DoorBench {
  Bureau() { f.choose("MOD_1P1Vx"); }
  std::string ligne() const { return f.at("LblUd").caption; }
  bool dit(const RecordingSurface& s, const std::string& debut) const {
    for (const DrawOp& op : s.ops)
      if (op.kind == DrawOp::Text && op.text.rfind(debut, 0) == 0) return true;
    return false;
  }
};

}  // namespace

TEST(ThermiqueFenetre, TheLineUnderThePriceFollowsEachRedrawAndStaysBlankForARefusedDesign) {
  Bureau b;
  const std::string avant = b.ligne();
  EXPECT_EQ(avant.rfind("Ud ≈ ", 0), 0u) << avant;
  // A door the drawing refuses (an arch narrower than the door) shows no figure, never the last one.
  b.f.setText("Rayonw", "400");
  b.f.setCheck("MOD_CINTREw", 1);
  b.f.click("Cmd_Redessine");
  EXPECT_EQ(b.p.m.EtatDessin, 2);
  EXPECT_EQ(b.ligne(), "");
  b.f.setCheck("MOD_CINTREw", 0);
  b.f.click("Cmd_Redessine");
  EXPECT_EQ(b.ligne(), avant);
  // A wider glass changes it at the next redraw.
  b.f.setText("TOMw", "100");
  b.f.click("Cmd_Redessine");
  EXPECT_NE(b.ligne(), avant);
}

TEST(ThermiqueFenetre, TheDialogRefusesAValueOutOfRangeByNameThenKeepsTheSettings) {
  Bureau b;
  const std::string avant = b.ligne();
  b.f.click("Mnu_ReglagesThermiques");
  ASSERT_TRUE(b.p.thermique && b.p.thermique->dialogue);
  Form& d = *b.p.thermique->dialogue;
  EXPECT_EQ(d.text("TxtUg"), "1.1");
  EXPECT_EQ(d.text("TxtPanneau"), "27");
  d.setText("TxtUg", "-1");
  d.click("CmdOK");
  ASSERT_FALSE(b.fp.messages.empty());
  EXPECT_NE(b.fp.messages.back().text.find("Ug"), std::string::npos) << b.fp.messages.back().text;
  EXPECT_TRUE(b.p.thermique->dialogue);
  EXPECT_EQ(b.fp.setting("thermique/ug"), "");
  d.setText("TxtPanneau", "6;24/0;6");
  d.setText("TxtUg", "0.6");
  d.click("CmdOK");
  EXPECT_NE(b.fp.messages.back().text.find("λ"), std::string::npos) << b.fp.messages.back().text;
  d.setText("TxtPanneau", "6;24/0.035;6");
  d.click("CmdOK");
  EXPECT_FALSE(b.p.thermique->dialogue);
  EXPECT_EQ(b.fp.setting("thermique/ug"), "0.6");
  EXPECT_EQ(b.fp.setting("thermique/panneau"), "6;24/0.035;6");
  // Better glass and an insulated panel: a lower figure, shown at once.
  EXPECT_LT(b.ligne(), avant);
}

TEST(ThermiqueFenetre, TheWindowShowsTheFigureTheTableAndTheDoorColouredByPart) {
  Bureau b;
  b.f.click("Mnu_Thermique");
  ASSERT_TRUE(b.p.thermique && b.p.thermique->fenetre);
  const RecordingSurface& page = b.fp.canvasOf(*b.p.thermique->fenetre);
  EXPECT_TRUE(b.dit(page, "PERFORMANCE THERMIQUE"));
  EXPECT_TRUE(b.dit(page, b.ligne()));
  EXPECT_TRUE(b.dit(page, "Vitrages (Ag·Ug)"));
  EXPECT_TRUE(b.dit(page, "Ud ≤ 1"));
  // What the leaf weighs, by which its hinges are chosen, and the frame.
  EXPECT_TRUE(b.dit(page, "Poids : vantail "));
  bool dormant = false;
  for (const DrawOp& op : page.ops) dormant |= op.kind == DrawOp::Text && op.text.find("dormant") != std::string::npos;
  EXPECT_TRUE(dormant);
  int verre = 0, panneau = 0;
  for (const DrawOp& op : page.ops) {
    if (op.kind != DrawOp::FilledRectangle) continue;
    verre += op.pen.colour == Rgb{150, 205, 240};
    panneau += op.pen.colour == Rgb{236, 200, 130};
  }
  EXPECT_GT(verre, 0);
  EXPECT_GT(panneau, 0);
  // Settings written out of range by hand: no figure, and the window says which value.
  b.fp.settings["thermique/psiG"] = "2";
  b.f.click("Cmd_Redessine");
  EXPECT_EQ(b.ligne(), "");
  EXPECT_TRUE(b.dit(page, "Aucune estimation : Ψg"));
  b.p.thermique->fenetre->click("CmdFermer");
  EXPECT_FALSE(b.p.thermique->fenetre);
}

TEST(ThermiqueFenetre, TheDeclarationIsExportedThroughATemporaryFile) {
  Bureau b;
  TempDir dir;
  const std::string chemin = dir / "declaration.pdf";
  b.fp.saveAnswers.push_back(FileChoice{chemin, "declaration.pdf"});
  b.f.click("Mnu_ExportDop");
  ASSERT_EQ(b.fp.pageFiles.size(), 1u);
  EXPECT_NE(b.fp.pageFiles[0].path, chemin);  // drawn into a temporary file, then renamed
  EXPECT_NE(b.fp.pageFiles[0].title.find("déclaration des performances"), std::string::npos);
  std::ifstream in(chemin);
  std::stringstream texte;
  texte << in.rdbuf();
  EXPECT_NE(texte.str().find("DÉCLARATION DES PERFORMANCES"), std::string::npos);
  // The figure of the main window's line, with its decimal comma as the page writes it.
  std::string chiffre = b.ligne().substr(b.ligne().find("≈"));
  chiffre = chiffre.substr(0, chiffre.find(" W"));
  std::replace(chiffre.begin(), chiffre.end(), '.', ',');
  EXPECT_NE(texte.str().find(chiffre + " W/m²·K (estimation"), std::string::npos) << chiffre;
}

TEST(ThermiqueFenetre, TheDossiersSheetCarriesTheEstimateAndTheSheetAloneDoesNot) {
  Bureau b;
  TempDir dir;
  const auto exporte = [&](const char* menu, const std::string& nom) {
    b.fp.saveAnswers.push_back(FileChoice{dir / nom, nom});
    b.f.click(menu);
    std::ifstream in(dir / nom);
    std::stringstream texte;
    texte << in.rdbuf();
    return texte.str();
  };
  const std::string dossier = exporte("Mnu_ExportDossier", "dossier.pdf");
  const size_t fiche = dossier.find("FICHE DE FABRICATION");
  const size_t bloc = dossier.find("PERFORMANCE THERMIQUE : Ud ≈ ");
  ASSERT_NE(fiche, std::string::npos);
  ASSERT_NE(bloc, std::string::npos);
  EXPECT_GT(bloc, fiche);  // on the sheet's page, not the elevation's
  EXPECT_NE(dossier.find("Estimation par la méthode simplifiée pour les portes"), std::string::npos);
  EXPECT_NE(dossier.find("Ud ≤ 1,7 W/m²·K"), std::string::npos);
  // Printed on its own, the elevation has no such block; nor does a design refused on screen.
  EXPECT_EQ(exporte("Mnu_ExportPdf", "elevation.pdf").find("PERFORMANCE THERMIQUE"), std::string::npos);
  EXPECT_FALSE(b.p.blocFiche);
}
