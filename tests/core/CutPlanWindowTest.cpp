// The window PLAN DE DEBIT on the scripted platform: opened from the menus, sheets added, its
// settings checked and kept, its exports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DoorBench.h"
#include "cutplan_window/PlanWindow.h"
#include "fabrication_window/Cotations.h"

namespace {

std::string contenu(const std::filesystem::path& f) {
  std::ifstream in(f);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int pieces(const PlanDebit& plan) {
  int n = 0;
  for (const SectionPlan& s : plan.sections)
    for (const BarrePlan& b : s.barres) n += static_cast<int>(b.pieces.size());
  return n;
}

int piecesDeLaListe(const std::vector<FichePlan>& fiches) {
  int n = 0;
  for (const FichePlan& f : fiches)
    for (const LigneDebit& l : f.lignes)
      if (l.nature == LigneDebit::Nature::Bois) n += l.nb;
  return n;
}

}  // namespace

TEST(PlanDebitWindow, OpensOnTheCurrentSheetAndPlansTheSheetsAdded) {
  DoorBench b;
  b.f.click("Mnu_PlanDebit");
  ASSERT_NE(b.p.planDebit, nullptr);
  PlanDebitFenetre& w = *b.p.planDebit;
  ASSERT_EQ(w.fiches.size(), 1u);
  EXPECT_EQ(pieces(w.plan), piecesDeLaListe(w.fiches));
  EXPECT_TRUE(w.plan.erreurs.empty());
  EXPECT_FALSE(b.fp.canvasOf(w.PLAN).ops.empty());
  EXPECT_EQ(w.PLAN.at("LblPage").caption.rfind("Page 1 / ", 0), 0u);

  b.fp.openAnswers.push_back(FileChoice{std::string(VANTORA_DATA_DIR) + "/demo10.des", "demo10.des"});
  w.PLAN.click("CmdAjouter");
  ASSERT_EQ(w.fiches.size(), 2u);
  EXPECT_EQ(w.fiches[1].nom, "demo10.des");
  EXPECT_EQ(pieces(w.plan), piecesDeLaListe(w.fiches));
  // The design on screen is still the one it was.
  EXPECT_EQ(b.p.m.Haut, 2280);

  // A sheet that cannot be read is named, and the plan keeps what it had.
  b.fp.openAnswers.push_back(FileChoice{"/nulle/part/absente.des", "absente.des"});
  w.PLAN.click("CmdAjouter");
  EXPECT_EQ(w.fiches.size(), 2u);
  EXPECT_FALSE(b.fp.messages.empty());

  // Opened again from the fabrication sheet's menu: the same window, its sheets kept.
  AfficheCotations(b.p);
  b.p.COTATIONS->click("Mnu_PlanDebit");
  EXPECT_EQ(b.p.planDebit->fiches.size(), 2u);
  b.p.planDebit->PLAN.click("CmdFermer");
  EXPECT_EQ(b.p.planDebit, nullptr);
}

TEST(PlanDebitWindow, SettingsAreCheckedKeptAndApplied) {
  DoorBench b;
  AffichePlanDebit(b.p);
  PlanDebitFenetre& w = *b.p.planDebit;
  w.PLAN.click("CmdReglages");
  ASSERT_NE(w.dialogue, nullptr);
  Form& d = *w.dialogue;
  EXPECT_EQ(d.text("TxtLongueurs"), "2000; 2500; 3000; 3500; 4000; 4500; 5000; 5500; 6000");
  EXPECT_EQ(d.text("TxtTrait"), "4");
  // A zero kerf is refused, in French, and nothing is kept.
  const size_t avant = b.fp.messages.size();
  d.setText("TxtTrait", "0");
  d.click("CmdOK");
  ASSERT_EQ(b.fp.messages.size(), avant + 1);
  EXPECT_EQ(b.fp.messages.back().text, "Le trait de scie doit être positif (0 mm).");
  EXPECT_NE(w.dialogue, nullptr);
  EXPECT_TRUE(b.fp.setting("planDebit/trait").empty());

  d.setText("TxtTrait", "3.5");
  d.setText("TxtLongueurs", "2400; 3000");
  d.setText("TxtPrixBois", "Chêne=1500");
  d.setText("TxtPrixVitrage", "80");
  d.click("CmdOK");
  EXPECT_EQ(w.dialogue, nullptr);
  EXPECT_EQ(w.reglages.trait, 3.5);
  EXPECT_EQ(b.fp.setting("planDebit/trait"), "3.5");
  EXPECT_EQ(b.fp.setting("planDebit/longueurs"), "2400,3000");
  EXPECT_EQ(b.fp.setting("planDebit/prixBois"), "Chêne=1500");
  for (const SectionPlan& s : w.plan.sections)
    for (const BarrePlan& bar : s.barres) EXPECT_TRUE(bar.longueur == 2400 || bar.longueur == 3000);
  // A plan opened later starts from what was kept.
  FermePlanDebit(b.p);
  AffichePlanDebit(b.p);
  EXPECT_EQ(b.p.planDebit->reglages.longueurs, (std::vector<double>{2400, 3000}));
}

TEST(PlanDebitWindow, ExportsThePlanAndTheGlassOrder) {
  DoorBench b;
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "vantora-plan-export";
  std::filesystem::create_directories(dossier);
  AffichePlanDebit(b.p);
  Form& f = b.p.planDebit->PLAN;
  b.fp.saveAnswers.push_back(FileChoice{(dossier / "plan.csv").string(), "plan.csv"});
  f.click("Mnu_ExportCsv");
  // For a spreadsheet of the user's locale, as the cut list's export.
  const std::string fiche = b.p.planDebit->fiches.at(0).nom;
  EXPECT_EQ(contenu(dossier / "plan.csv"), planTableur(b.p.planDebit->plan, {fiche, "13/12/2026"}, '.'));
  b.fp.saveAnswers.push_back(FileChoice{(dossier / "vitrages.csv").string(), "vitrages.csv"});
  f.click("Mnu_ExportVitrages");
  EXPECT_EQ(contenu(dossier / "vitrages.csv").rfind("\xEF\xBB\xBF\"Commande de vitrages\",\"Fiches : " + fiche, 0), 0u);
  // A folder that does not exist: told, nothing reported written.
  const size_t avant = b.fp.messages.size();
  b.fp.saveAnswers.push_back(FileChoice{(dossier / "absent" / "plan.csv").string(), "plan.csv"});
  f.click("Mnu_ExportCsv");
  EXPECT_EQ(b.fp.messages.size(), avant + 1);
  EXPECT_FALSE(std::filesystem::exists(dossier / "absent"));
  std::filesystem::remove_all(dossier);
}

// Several sheets at once, from the folder last used; the same sheet again is asked about (one door
// more, or nothing); a door chosen in the list is taken out; the print job and the preview.
TEST(PlanDebitWindow, SheetsAddedAskedAboutRemovedAndPrinted) {
  DoorBench b;
  AffichePlanDebit(b.p);
  PlanDebitFenetre& w = *b.p.planDebit;
  const size_t courante = w.fiches.size();
  const std::string data = VANTORA_DATA_DIR;
  FileChoice deux{data + "/demo01.des", "demo01.des"};
  deux.paths = {data + "/demo01.des", data + "/demo10.des"};
  b.fp.openAnswers.push_back(deux);
  w.PLAN.click("CmdAjouter");
  ASSERT_EQ(w.fiches.size(), courante + 2);
  EXPECT_TRUE(b.fp.openDialogs.back().several);
  EXPECT_EQ(b.fp.setting("planDebit/dossierFiches"), data);
  const int seule = pieces(w.plan);

  // Again, through another spelling of its path: asked; "Non" leaves the plan as it was, "Oui" makes
  // it one door more, whose pieces count twice.
  b.fp.openAnswers.push_back(FileChoice{data + "/../data/demo10.des", "demo10.des"});
  b.fp.answers.push_back(Answer::No);
  w.PLAN.click("Mnu_Ajouter");
  EXPECT_EQ(b.fp.openDialogs.back().InitDir, data);
  ASSERT_FALSE(b.fp.questions.empty());
  EXPECT_NE(b.fp.questions.back().text.find("« demo10.des » est déjà dans le plan"), std::string::npos);
  EXPECT_EQ(pieces(w.plan), seule);
  b.fp.openAnswers.push_back(FileChoice{data + "/demo10.des", "demo10.des"});
  b.fp.answers.push_back(Answer::Yes);
  w.PLAN.click("CmdAjouter");
  ASSERT_EQ(w.fiches.size(), courante + 2);
  EXPECT_EQ(w.fiches.back().quantite, 2);
  EXPECT_GT(pieces(w.plan), seule);
  EXPECT_EQ(w.PLAN.at("LstFiches").items.back(), std::to_string(courante + 2) + "  demo10.des × 2");

  // Nothing chosen: said. Chosen: one door fewer, then the sheet gone.
  w.PLAN.setListIndex("LstFiches", -1);
  const size_t messages = b.fp.messages.size();
  w.PLAN.click("CmdRetirer");
  EXPECT_EQ(b.fp.messages.size(), messages + 1);
  w.PLAN.setListIndex("LstFiches", static_cast<int>(courante + 1));
  w.PLAN.click("CmdRetirer");
  EXPECT_EQ(w.fiches.back().quantite, 1);
  EXPECT_EQ(pieces(w.plan), seule);
  w.PLAN.click("Mnu_Retirer");
  ASSERT_EQ(w.fiches.size(), courante + 1);
  EXPECT_EQ(w.fiches.back().nom, "demo01.des");
  EXPECT_EQ(pieces(w.plan), piecesDeLaListe(w.fiches));

  // Printing names the job after the plan; Ctrl+P prints; the preview draws the plan's pages.
  EXPECT_EQ(w.PLAN.at("Mnu_Imprimer").shortcut, "Ctrl+P");
  w.PLAN.click("Mnu_Imprimer");
  ASSERT_FALSE(b.fp.printDialogs.empty());
  EXPECT_NE(b.fp.printDialogs.back().DocName.find("Plan de débit"), std::string::npos);
  EXPECT_NE(b.fp.printDialogs.back().DocName.find("demo01"), std::string::npos);
  w.PLAN.click("Mnu_Apercu");
  ASSERT_EQ(b.fp.previewPages.size(), 1u);
  EXPECT_FALSE(b.fp.previewPages.back()->ops.empty());

  // The settings name the end trim as the joiner does, and take the offcuts in stock.
  w.PLAN.click("CmdReglages");
  Form& d = *w.dialogue;
  EXPECT_EQ(d.at("LblDelignage").caption, "Éboutage à chaque bout (mm) :");
  d.setText("TxtChutes", "Chêne;58;110;2400;1 / Chêne;58;110;huit;2");
  d.click("CmdOK");
  EXPECT_NE(b.fp.messages.back().text.find("Ligne 2 des chutes"), std::string::npos);
  d.setText("TxtChutes", "Chêne;58;110;2400;1 / Chêne;58;110;1000;2");
  d.click("CmdOK");
  EXPECT_EQ(w.dialogue, nullptr);
  EXPECT_EQ(w.reglages.chutes.size(), 2u);
  EXPECT_EQ(b.fp.setting("planDebit/chutes"), "Chêne;58;110;2400;1\nChêne;58;110;1000;2\n");
  w.PLAN.click("CmdReglages");
  EXPECT_EQ(w.dialogue->text("TxtChutes"), "Chêne;58;110;2400;1 / Chêne;58;110;1000;2");

  // Bar prices make the plan the cheapest; an objective asked for is kept, one unknown refused.
  w.dialogue->setText("TxtPrixBarres", ";;;;10;m / ;;;6000;40;barre");
  w.dialogue->setText("TxtObjectif", "moins cher");
  w.dialogue->click("CmdOK");
  EXPECT_EQ(b.fp.messages.back().text, "« moins cher » n'est pas un objectif : écrivez prix, longueur ou barres.");
  w.dialogue->setText("TxtObjectif", "");
  w.dialogue->click("CmdOK");
  EXPECT_EQ(w.dialogue, nullptr);
  ASSERT_EQ(w.reglages.prixBarres.size(), 2u);
  for (const SectionPlan& s : w.plan.sections) EXPECT_EQ(s.objectif, Objectif::Prix) << s.larg;
  EXPECT_EQ(b.fp.setting("planDebit/prixBarres"), "*;*;*;*;10;m\n*;*;*;6000;40;barre\n");
  w.PLAN.click("CmdReglages");
  EXPECT_EQ(w.dialogue->text("TxtPrixBarres"), ";;;;10;m / ;;;6000;40;barre");
  w.dialogue->setText("TxtObjectif", "barres");
  w.dialogue->click("CmdOK");
  for (const SectionPlan& s : w.plan.sections) EXPECT_EQ(s.objectif, Objectif::Barres) << s.larg;
  EXPECT_EQ(b.fp.setting("planDebit/objectif"), "barres");
}
