// Undo and redo of the design, the mark of unsaved changes in the main window's title.
#include "commands/Undo.h"

#include <memory>
#include <optional>

#include "commands/Redessin.h"
#include "commands/Status.h"
#include "program/Program.h"

DesignState captureDesign(const Program& p) {
  DesignState s{p.m, p.DESSIN.values(), {}, p.history.name};
  if (p.config) s.config = p.config->CONFIG.values();
  return s;
}

namespace {

void putBack(Program& p, const DesignState& s) {
  p.DESSIN.restoreValues(s.dessin);
  if (p.config && !s.config.empty()) {
    p.config->CONFIG.restoreValues(s.config);
  } else if (p.config) {
    // A state taken while the profile window was closed: the boxes of the window open now would
    // hold another state's values, which the next transfer reads back into the design. Closed,
    // it is made again from the model when it is needed.
    p.platform.destroyWindow(p.config->CONFIG);
    p.config.reset();
  }
  p.m = s.m;
  p.history.name = s.name;
}

void restore(Program& p, const DesignState& s) {
  History::Pause quiet(p.history);
  putBack(p, s);
  // The drawing follows from the values: the same redraw that left them gives the same picture.
  // A state refused by the drawing was told about when the user made it; going back to it says
  // nothing again.
  ++p.quietRefusals;
  Routine_Dessin_Ecran(p);
  --p.quietRefusals;
  // What a redraw accumulates (a price raised again on a door without family) is not the step's.
  putBack(p, s);
}

// A step is kept only when it changed something.
void keep(Program& p, DesignState before, const std::string& run) {
  if (!p.history.inRun(run) && captureDesign(p) == before) return;
  p.history.push(std::move(before), run);
  setModified(p);
  // What the status line said was about the design before this change: it no longer holds. A
  // command that has something to say about its own step says it after.
  setStatus(p, {});
}

}  // namespace

void wireUndo(Program& p) {
  auto pending = std::make_shared<std::optional<DesignState>>();
  // The status line is what the program says, no change of the design's: a message written from
  // another window's command, or outside any command (the recovery copy's timer), must not be taken
  // for a step, nor cleared as one.
  p.DESSIN.watch({[&p, pending](const Control& c) {
                    if (c.kind != ControlKind::StatusLine && !p.history.paused()) *pending = captureDesign(p);
                  },
                  [&p, pending](const Control& wanted) {
                    if (!pending->has_value()) return;
                    DesignState before = std::move(**pending);
                    pending->reset();
                    keep(p, std::move(before), wanted.kind == ControlKind::TextBox ? wanted.name : std::string());
                    explainRefusal(p, wanted);
                  }});
  p.DESSIN.onEndEdit([&p](const std::string&, bool enter) {
    p.history.endRun();
    // Enter takes the typed value into the drawing, as "REDESSINE" does.
    if (enter) Cmd_Redessine_Click(p);
  });
  updateTitle(p);
}

void asOneStep(Program& p, const std::function<void()>& command, std::optional<DesignState> before) {
  if (!before) before = captureDesign(p);
  p.history.endRun();
  {
    // What the command changes in the window is its own step, not the user's.
    History::Pause quiet(p.history);
    command();
  }
  keep(p, std::move(*before), {});
}

namespace {

// After an undo or a redo the design is modified unless it is back as it was saved.
void markAgainstSaved(Program& p) {
  p.history.modified = !p.history.saved || !(captureDesign(p) == *p.history.saved);
  updateTitle(p);
}

}  // namespace

void Annuler(Program& p) {
  if (auto back = p.history.undo(captureDesign(p))) {
    restore(p, *back);
    markAgainstSaved(p);
    setStatus(p, "Modification annulée.");
  }
}

void Retablir(Program& p) {
  if (auto forward = p.history.redo(captureDesign(p))) {
    restore(p, *forward);
    markAgainstSaved(p);
    setStatus(p, "Modification rétablie.");
  }
}

void setSaved(Program& p, const std::string& name) {
  p.history.modified = false;
  p.history.name = name;
  p.history.saved = captureDesign(p);
  updateTitle(p);
}

void setModified(Program& p) {
  p.history.modified = true;
  updateTitle(p);
}

void updateTitle(Program& p) {
  const std::string& name = p.history.name;
  p.DESSIN.setTitle("VANTORA - " + (name.empty() ? std::string("Sans titre") : name) +
                    (p.history.modified ? " *" : ""));
  p.DESSIN.setEnabled("Mnu_Annuler", p.history.canUndo());
  p.DESSIN.setEnabled("Mnu_Retablir", p.history.canRedo());
}
