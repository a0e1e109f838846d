// The door is read once into its model and everything else is a function of it: a sheet read with
// no window is the design the window reads, its pieces come without drawing anything, and a pass
// leaves the model in millimetres.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "design/SheetLoad.h"
#include "elevation/Elevation.h"
#include "fabrication/Debits.h"
#include "fabrication/Fiche.h"
#include "fabrication/ListeDebit.h"
#include "fabrication_window/Cotations.h"
#include "commands/CustomerSheet.h"
#include "desktop/Vantora.h"
#include "commands/Redessin.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"
#include "sheets/SheetFormat.h"

namespace fs = std::filesystem;

namespace {

// Every sheet shipped and every odd one of the fixtures.
std::vector<std::string> sheets() {
  std::vector<std::string> out;
  for (const char* folder : {VANTORA_DATA_DIR, VANTORA_SOURCE_DIR "/tests/fixtures/sheets"})
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".des") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The values a sheet holds, as text, for a readable difference.
std::vector<std::string> values(const DoorModel& m) {
  std::vector<std::string> out;
  for (const SheetField& f : sheetFields()) {
    SheetValue v = fieldValue(m, f);
    std::string t = f.name + std::string("=");
    if (auto* s = std::get_if<std::string>(&v)) t += *s;
    else if (auto* d = std::get_if<double>(&v)) t += std::to_string(*d);
    else t += std::to_string(std::get<int16_t>(v));
    out.push_back(t);
  }
  return out;
}

struct Headless {
  ScriptedPlatform platform{VANTORA_DATA_DIR};
  Program p{platform};
  bool read = false;
  explicit Headless(const std::string& file) {
    platform.dirs.userData.clear();
    loadStartingDesign(p);
    std::string why;
    read = loadSheet(p, file, why);
    VerifieLaPorte(p);
  }
};

}  // namespace

TEST(OneModel, ASheetReadWithNoWindowIsTheDesignTheWindowDrawsAndLists) {
  for (const std::string& file : sheets()) {
    SCOPED_TRACE(file);
    ScriptedPlatform fp(VANTORA_DATA_DIR);
    fp.dirs.userData.clear();
    Vantora w(fp);
    w.start();
    const bool opened = OuvrirFichier(w, file);
    Headless h(file);
    ASSERT_EQ(h.read, opened);
    if (!opened) continue;
    EXPECT_EQ(values(h.p.m), values(w.m));
    EXPECT_EQ(h.p.m.EtatDessin, w.m.EtatDessin);
    EXPECT_EQ(texteCodeModele(h.p.codes), texteCodeModele(w.codes));
    // The fabrication sheet's window lists the pieces the model gives.
    const Debits pieces = piecesDeLaPorte(h.p);
    AfficheCotations(w);
    EXPECT_EQ(pieces.lignes, w.debits.lignes);
    EXPECT_EQ(pieces.refus, refusFiche(w));
  }
}

TEST(OneModel, ThePiecesComeFromTheModelAloneAndLeaveItAsItWas) {
  Headless h(std::string(VANTORA_DATA_DIR) + "/demo10.des");
  ASSERT_TRUE(h.read);
  const DoorModel before = h.p.m;
  const Debits pieces = piecesDeLaPorte(h.p);
  // No window, no canvas, no message: the program has none to give.
  EXPECT_TRUE(h.platform.canvases.empty());
  EXPECT_TRUE(h.platform.messages.empty());
  EXPECT_EQ(h.p.m, before);
  ASSERT_FALSE(pieces.lignes.empty());
  // An arched door: its jambs stop under the arch, its head is curved, every timber row has a section.
  EXPECT_EQ(pieces.lignes.front().designation, "MONTANTS DORMANTS");
  bool cintre = false;
  for (const LigneDebit& l : pieces.lignes) {
    cintre = cintre || l.cintre.cintre;
    EXPECT_GT(l.larg, 0) << l.designation;
  }
  EXPECT_TRUE(cintre);
}

TEST(OneModel, EveryPassLeavesTheModelInMillimetres) {
  // The screen, the printer page and the fabrication sheet each draw the door at their own scale.
  ScriptedPlatform fp(VANTORA_DATA_DIR);
  Vantora w(fp);
  w.start();
  ASSERT_TRUE(OuvrirFichier(w, std::string(VANTORA_DATA_DIR) + "/demo05.des"));
  const DoorModel mm = w.m;
  const auto same = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(values(w.m), values(mm));
    EXPECT_EQ(w.m.EP, mm.EP);
    EXPECT_EQ(w.m.FV, mm.FV);
  };
  fp.printAnswers = {true, true};
  Impression(w);
  same("print");
  Routine_Dessin_Ecran(w);
  same("redraw");
  FicheImpression(w);
  same("sheet printed");
  AfficheCotations(w);
  same("sheet shown");
}
