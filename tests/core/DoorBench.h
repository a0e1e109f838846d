// A started program holding a plausible door in its main window, whose canvas counts redraws.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "drawing/RecordingSurface.h"
#include "desktop/Vantora.h"
#include "commands/Redessin.h"
#include "program/Program.h"
#include "program/Transfer.h"
#include "platform/ScriptedPlatform.h"

// Every screen pass that draws begins by clearing its canvas; counting the clears counts redraws.
class CountingCanvas : public RecordingSurface {
 public:
  using RecordingSurface::RecordingSurface;
  int clears = 0;
  std::function<void()> onClear;

 protected:
  void clear() override {
    RecordingSurface::clear();
    ++clears;
    if (onClear) onClear();
  }
};

class CountingPlatform : public ScriptedPlatform {
 public:
  using ScriptedPlatform::ScriptedPlatform;
  DrawingSurface* createWindow(const WindowSpec& windowSpec) override {
    auto canvas = std::make_unique<CountingCanvas>(windowSpec.widthTw, windowSpec.heightTw);
    CountingCanvas* raw = canvas.get();
    canvases[windowSpec.form] = std::move(canvas);
    return raw;
  }
};

// The program after its start-up, with a door of 2280 x 1060 typed into every numeric field
// (whatever the default sheet held), no family chosen nor shown, the boxes reset and "DP" / "Oui" selected.
// The eight self-redrawing fields are written after their model value, so typing them runs
// nothing; every later redraw draws.
struct DoorBench {
  CountingPlatform fp{VANTORA_DATA_DIR};
  std::unique_ptr<Vantora> prog;
  Program& p;
  Form& f;
  CountingCanvas& canvas;

  explicit DoorBench(char decimal = '.')
      : prog((fp.numberLocale.decimal = decimal, std::make_unique<Vantora>(fp))),
        p(*prog),
        f(p.DESSIN),
        canvas(static_cast<CountingCanvas&>(fp.canvasOf(p.DESSIN))) {
    prog->start();
    // The bench is set up by the program, not typed by the user: no undo step, nothing unsaved.
    History::Pause quiet(p.history);
    DoorModel& m = p.m;
    m.Chargement = 1;
    INITIALISE(p);
    m.Haut = 2280, m.Larg = 1060, m.MD = 70, m.TD = 70, m.Bat = 130, m.TOH = 130, m.TOB = 300, m.TOM = 200;
    const std::map<std::string, std::string> texts = {
        {"Hautw", "2280"},  {"Largw", "1060"},       {"MDw", "70"},
        {"TDw", "70"},      {"Batw", "130"},         {"TOHw", "130"},
        {"TOBw", "300"},    {"TOMw", "200"},         {"NB_TRbasw", "2"},
        {"Rayonw", "800"},  {"Frisew", "100"},       {"Dfrisew", "300"},
        {"Pommeauw", "60"}, {"AxePoigneew", "1000"}, {"AxeTRmilw", "1000"},
        {"FXlaw", "400"},   {"FXpilw", "90"},        {"PanneauCentralw", "450"},
        {"HaImpw", "400"},  {"NB_PB_Horizw", "1"},   {"NB_PB_Vertiw", "1"}};
    for (const Control& c : f.controls()) {
      if (c.kind != ControlKind::TextBox) continue;
      if (c.name == "Clientw" || c.name == "Essencew" || c.name == "Entreprisew" || c.name == "Telw" ||
          c.name == "Flechew" || c.name == "PX_totalw")
        continue;
      auto it = texts.find(c.name);
      f.setText(c.name, it != texts.end() ? it->second : "15");
    }
    m.MOD_GC = m.MOD_GJ = m.MOD_1P1V = m.MOD_CENTRAL = m.MOD_4P = m.MOD_2P1V = 0;
    for (const char* family : {"MOD_GCx", "MOD_GJx", "MOD_1P1Vx", "MOD_CENTRALx", "MOD_4Px", "MOD_2P1Vx"})
      f.deselect(family);
    INI_Variable(p);
    m.Chargement = 0;
    fp.messages.clear();
    canvas.clears = 0;
  }

  int redraws() const { return canvas.clears; }

  // Selects an option button or sets a box as loading a sheet does: without its reaction.
  void quietly(const std::function<void()>& change) {
    p.m.Chargement = 1;
    change();
    p.m.Chargement = 0;
  }

  // Messages of the field limits, leaving out any the geometry shows during the redraws.
  int limitMessages() const {
    int n = 0;
    for (const auto& msg : fp.messages) n += msg.title == "VANTORA";
    return n;
  }
};
