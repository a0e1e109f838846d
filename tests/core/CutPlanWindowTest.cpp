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
  EXPECT_EQ(contenu(dossier / "plan.csv"), planCsv(b.p.planDebit->plan));
  b.fp.saveAnswers.push_back(FileChoice{(dossier / "vitrages.csv").string(), "vitrages.csv"});
  f.click("Mnu_ExportVitrages");
  EXPECT_EQ(contenu(dossier / "vitrages.csv").rfind("FICHE,DESIGNATION,REPERE,NB,LARGEUR,HAUTEUR", 0), 0u);
  // A folder that does not exist: told, nothing reported written.
  const size_t avant = b.fp.messages.size();
  b.fp.saveAnswers.push_back(FileChoice{(dossier / "absent" / "plan.csv").string(), "plan.csv"});
  f.click("Mnu_ExportCsv");
  EXPECT_EQ(b.fp.messages.size(), avant + 1);
  EXPECT_FALSE(std::filesystem::exists(dossier / "absent"));
  std::filesystem::remove_all(dossier);
}
