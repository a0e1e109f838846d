// The window DEVIS and the dialog "Tarifs…" on the scripted platform: the door priced, lines
// adjusted and totalled, the rate's refusal, the number taken once at export, the grid checked
// and kept.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DoorBench.h"
#include "core/TempDir.h"
#include "quote_window/DevisWindow.h"

namespace {

// The quotes' settings and numbers in a folder of the test's own.
struct ConfigPrivee {
  TempDir dir{"vantora-devis"};
  std::string avant;
  bool avait = false;
  ConfigPrivee() {
    if (const char* v = getenv("XDG_CONFIG_HOME")) avant = v, avait = true;
    setenv("XDG_CONFIG_HOME", dir.path.c_str(), 1);
  }
  ~ConfigPrivee() {
    if (avait) setenv("XDG_CONFIG_HOME", avant.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
};

Centimes somme(const Devis& d) {
  Centimes s = 0;
  for (const LigneDevis& l : d.lignes) s += l.total;
  return s;
}

}  // namespace

TEST(DevisWindow, LinesAreAdjustedAndTheNumberIsTakenOnceAtExport) {
  ConfigPrivee config;
  DoorBench b;
  b.f.setText("Essencew", "Chêne");
  b.f.click("Mnu_Devis");
  ASSERT_NE(b.p.devis, nullptr);
  DevisFenetre& w = *b.p.devis;
  ASSERT_TRUE(w.doc.devis.chiffre()) << w.DEVIS.at("LblEtat").caption;
  EXPECT_FALSE(b.fp.canvasOf(w.DEVIS).ops.empty());
  const size_t n = w.doc.devis.lignes.size();
  ASSERT_EQ(w.DEVIS.at("LstLignes").items.size(), n);

  // The first line chosen, its quantity doubled.
  w.DEVIS.setListIndex("LstLignes", 0);
  const LigneDevis premiere = w.doc.devis.lignes[0];
  w.DEVIS.setText("TxtQuantite", formatNumber(premiere.quantite * 2));
  w.DEVIS.click("CmdModifier");
  EXPECT_EQ(w.doc.devis.lignes[0].total, enCentimes(premiere.quantite * 2 * enEuros(premiere.prixUnitaire)));
  // A free line, then a discount of 10 % of all before it.
  w.DEVIS.setText("TxtDesignation", "Dépose de l'ancienne porte");
  w.DEVIS.setText("TxtQuantite", "1");
  w.DEVIS.setText("TxtUnite", "forfait");
  w.DEVIS.setText("TxtPrix", "150");
  w.DEVIS.click("CmdAjouter");
  ASSERT_EQ(w.doc.devis.lignes.size(), n + 1);
  const Centimes avantRemise = w.doc.devis.totalHt;
  w.DEVIS.setText("TxtRemise", "10");
  w.DEVIS.click("CmdRemise");
  EXPECT_EQ(w.doc.devis.lignes.back().total, -enCentimes(enEuros(avantRemise) * 0.1));
  EXPECT_EQ(w.doc.devis.totalHt, somme(w.doc.devis));
  EXPECT_EQ(w.doc.devis.totalTtc, w.doc.devis.totalHt + w.doc.devis.tvaParTaux.at(20));
  // A quantity that is no number changes nothing.
  w.DEVIS.setListIndex("LstLignes", 0);
  w.DEVIS.setText("TxtQuantite", "deux");
  const size_t messages = b.fp.messages.size();
  w.DEVIS.click("CmdModifier");
  EXPECT_EQ(b.fp.messages.size(), messages + 1);

  // 5.5 % is refused without the door's Ud: nothing leaves the window.
  w.DEVIS.choose("OptTva55");
  EXPECT_FALSE(w.doc.devis.refusTva.empty());
  b.fp.saveAnswers.push_back(FileChoice{config.dir / "devis.pdf", "devis.pdf"});
  w.DEVIS.click("Mnu_ExportPdf");
  EXPECT_TRUE(b.fp.pageFiles.empty());
  w.DEVIS.choose("OptTva10");
  EXPECT_EQ(w.doc.devis.tvaParTaux.count(10), 1u);
  EXPECT_FALSE(w.doc.devis.attestation.empty());

  b.fp.saveAnswers.clear();
  b.fp.saveAnswers.push_back(FileChoice{config.dir / "devis.pdf", "devis.pdf"});
  w.DEVIS.click("Mnu_ExportPdf");
  const std::string numero = w.doc.numero;
  EXPECT_EQ(numero.rfind("DEV-", 0), 0u) << numero;
  ASSERT_FALSE(b.fp.pageFiles.empty());
  EXPECT_EQ(b.fp.pageFiles.back().title, "Devis " + numero);
  // Exported again: the same quote, the same number.
  b.fp.saveAnswers.push_back(FileChoice{config.dir / "devis2.pdf", "devis2.pdf"});
  w.DEVIS.click("Mnu_ExportPdf");
  EXPECT_EQ(w.doc.numero, numero);
  w.DEVIS.click("CmdFermer");
  EXPECT_EQ(b.p.devis, nullptr);
}

TEST(DevisWindow, TheGridIsCheckedThenKeptAndPricesTheQuoteAgain) {
  ConfigPrivee config;
  DoorBench b;
  b.f.setText("Essencew", "Chêne");
  b.f.click("Mnu_Devis");
  DevisFenetre& w = *b.p.devis;
  w.DEVIS.click("CmdTarifs");
  ASSERT_NE(b.p.tarifs, nullptr);
  Form& d = *b.p.tarifs;
  EXPECT_EQ(d.text("TxtSiret"), "732 829 320 00074");
  // A SIRET whose key fails is refused, and nothing is written.
  d.setText("TxtSiret", "732 829 320 00075");
  const size_t messages = b.fp.messages.size();
  d.click("CmdOK");
  ASSERT_EQ(b.fp.messages.size(), messages + 1);
  EXPECT_NE(b.fp.messages.back().text.find("SIRET"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(fichierReglagesDevis()));
  // Corrected, with the hourly rate raised: kept, and the quote priced again.
  d.setText("TxtSiret", "73282932000074");
  d.setText("TxtNom", "Menuiserie Martin");
  const Centimes avant = w.doc.devis.totalHt;
  d.setText("TxtTaux", "60");
  d.click("CmdOK");
  EXPECT_EQ(b.p.tarifs, nullptr);
  ASSERT_TRUE(std::filesystem::exists(fichierReglagesDevis()));
  ReglagesDevis relu;
  std::vector<std::string> erreurs;
  ASSERT_TRUE(chargeReglagesDevis(relu, erreurs)) << erreurs[0];
  EXPECT_EQ(relu.entreprise.nom, "Menuiserie Martin");
  EXPECT_FALSE(relu.tarifs.exemple);
  EXPECT_EQ(relu.tarifs.tauxHoraire, 60);
  EXPECT_GT(w.doc.devis.totalHt, avant);
  EXPECT_EQ(w.doc.entreprise.nom, "Menuiserie Martin");
}

TEST(DevisWindow, ASettingsFileWithAValueRefusedIsShownToBeCorrectedNotReplaced) {
  ConfigPrivee config;
  std::filesystem::create_directories(dossierDevis());
  std::ofstream(fichierReglagesDevis()) << "[entreprise]\nnom = Menuiserie Roux\nsiret = 732 829 320 00075\n"
                                           "[bois]\nChêne = 1200\n";
  DoorBench b;
  b.f.click("Mnu_Devis");
  ASSERT_FALSE(b.fp.messages.empty());
  EXPECT_NE(b.fp.messages.back().text.find("SIRET"), std::string::npos) << b.fp.messages.back().text;
  b.p.devis->DEVIS.click("CmdTarifs");
  ASSERT_NE(b.p.tarifs, nullptr);
  EXPECT_EQ(b.p.tarifs->text("TxtNom"), "Menuiserie Roux");
  EXPECT_EQ(b.p.tarifs->text("TxtBois"), "Chêne=1200");
}
