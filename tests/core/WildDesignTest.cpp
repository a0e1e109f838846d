// Thousands of generated designs, plausible and absurd, through every picture the program draws:
// whatever a sheet holds, no primitive reaches a device with a coordinate it cannot hold.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "core/WildDesigns.h"
#include "drawing/RecordingSurface.h"
#include "fabrication/Fiche.h"
#include "commands/CustomerSheet.h"
#include "desktop/Vantora.h"
#include "commands/Redessin.h"
#include "platform/ScriptedPlatform.h"
#include "program/Program.h"
#include "sheets/SheetFormat.h"

namespace fs = std::filesystem;

namespace {

// The first primitive of `s` that a device could not take, described; empty when there is none.
std::string farPrimitive(const RecordingSurface& s) {
  const double far = DrawingSurface::kFarTw;
  auto bad = [far](double v) { return !(std::fabs(v) <= far); };
  for (const DrawOp& op : s.ops) {
    bool wrong = false;
    switch (op.kind) {
      case DrawOp::Segment:
      case DrawOp::Rectangle:
      case DrawOp::FilledRectangle:
        wrong = bad(op.a.x) || bad(op.a.y) || bad(op.b.x) || bad(op.b.y);
        break;
      case DrawOp::Arc:
      case DrawOp::Circle:
        wrong = bad(op.a.x) || bad(op.a.y) || bad(op.radius) || !std::isfinite(op.a0) || !std::isfinite(op.a1);
        break;
      case DrawOp::Text:
        wrong = bad(op.a.x) || bad(op.a.y);
        break;
      default:
        break;
    }
    if (wrong) return s.dump().substr(0, 2000);
  }
  return {};
}

TEST(WildDesigns, EveryPictureKeepsItsCoordinatesWithinReach) {
  std::string pattern = (fs::temp_directory_path() / "vantora-wild-XXXXXX").string();
  fs::path dir = mkdtemp(pattern.data());
  const std::string file = (dir / "porte.des").string();

  ScriptedPlatform fp(VANTORA_DATA_DIR);
  fp.dirs.userData.clear();
  Vantora p(fp);
  p.start();
  RecordingSurface& window = fp.canvasOf(p.DESSIN);
  RecordingSurface& page = fp.printerPage;
  // The fabrication sheet's window, drawn on its own canvas.
  RecordingSurface sheetWindow;
  p.cotationsCanvas = &sheetWindow;

  // Each picture a design is drawn into.
  const std::vector<std::pair<const char*, std::function<void()>>> pictures = {
      {"redraw", [&] { Routine_Dessin_Ecran(p); }},
      {"reduced view", [&] { CmdVueReduite_Click(p); }},
      {"printed page",
       [&] {
         fp.printAnswers.push_back(true);
         Impression(p);
         fp.printAnswers.clear();
       }},
      {"fabrication sheet", [&] { FicheEcran(p, {}); }},
      {"printed fabrication sheet",
       [&] {
         fp.printAnswers.push_back(true);
         FicheImpression(p);
         fp.printAnswers.clear();
       }},
  };

  // Bounded in time rather than in number, so that a slow machine still finishes promptly.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
  std::mt19937_64 random(20261213);
  DoorModel base;
  applySheet(parseSheet(builtInDefaultSheet()), base);
  int designs = 0;
  for (; designs < 3000 && std::chrono::steady_clock::now() < deadline; ++designs) {
    DoorModel m = wildDesign(base, random);
    std::ofstream(file, std::ios::binary) << formatSheet(m);
    SCOPED_TRACE("design " + std::to_string(designs) + ":\n" + formatSheet(m));
    fp.messages.clear();
    ASSERT_TRUE(OuvrirFichier(p, file));
    for (const auto& [name, draw] : pictures) {
      window.ops.clear();
      page.ops.clear();
      sheetWindow.ops.clear();
      draw();
      std::string w = farPrimitive(window), pg = farPrimitive(page), sw = farPrimitive(sheetWindow);
      ASSERT_EQ(w, "") << name << " on the window";
      ASSERT_EQ(sw, "") << name << " on the sheet's window";
      ASSERT_EQ(pg, "") << name << " on the page";
    }
  }
  RecordProperty("designs", designs);
  // Far fewer would say the generator or the program became too slow to cover anything.
  EXPECT_GE(designs, 200);
  fs::remove_all(dir);
}

// The generator itself covers what it claims: every family, arches, side part, transom, and the
// whole range of lengths from -1e20 to 1e20.
TEST(WildDesigns, TheGeneratorReachesEveryKindOfDesign) {
  std::mt19937_64 random(7);
  DoorModel base;
  applySheet(parseSheet(builtInDefaultSheet()), base);
  int arches = 0, sideParts = 0, transoms = 0, huge = 0, negative = 0, manyBars = 0;
  for (int i = 0; i < 2000; ++i) {
    DoorModel m = wildDesign(base, random);
    arches += m.MOD_CINTRE != 0;
    sideParts += m.MOD_TIERCE != 0;
    transoms += m.Check_IMP != 0;
    huge += std::fabs(m.Rayon) >= 1e19 || std::fabs(m.TOB) >= 1e19;
    negative += m.Bat < 0;
    manyBars += m.NB_PB_Horiz >= 500;
  }
  for (int n : {arches, sideParts, transoms, huge, negative, manyBars}) EXPECT_GT(n, 20);
}

}  // namespace
