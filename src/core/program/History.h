// The design as the user left it at each step, for undo and redo; and whether it is saved.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "form/Form.h"
#include "model/DoorModel.h"

// Everything a step of the user can change: the model and the values of the windows' controls
// (the profile window's only while it exists).
struct DesignState {
  DoorModel m;
  std::vector<ControlValue> dessin, config;
  // The sheet the design was opened from or saved to, which the title names.
  std::string name;
  bool operator==(const DesignState&) const = default;
};

class History {
 public:
  // Steps kept: the oldest go first.
  static constexpr std::size_t kSteps = 100;

  // A step whose state before is `before`. Steps of the same `run` (the keystrokes of one field)
  // one after another make one step: only the first one's state is kept. An empty run never joins.
  void push(DesignState before, const std::string& run = {});
  // Ends the current run: the next keystroke starts a step of its own.
  void endRun() { run_.clear(); }
  bool inRun(const std::string& run) const { return !run.empty() && run == run_; }

  bool canUndo() const { return !undo_.empty(); }
  // How many steps undo can go back.
  std::size_t undoDepth() const { return undo_.size(); }
  bool canRedo() const { return !redo_.empty(); }
  // The state to go back to; `now` becomes the step redo goes forward to.
  std::optional<DesignState> undo(DesignState now);
  std::optional<DesignState> redo(DesignState now);
  void clear();

  // Program changes that are no step of the user's (start-up, a sheet put into the window) run
  // while a Pause lives.
  struct Pause {
    explicit Pause(History& h) : h_(h) { ++h_.paused_; }
    ~Pause() { --h_.paused_; }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    History& h_;
  };
  bool paused() const { return paused_ > 0; }

  // True while the design has changes that are not in a saved sheet.
  bool modified = false;
  // The design as it was last saved or opened: undoing back to it leaves nothing to save.
  std::optional<DesignState> saved;
  // The name of the sheet the design was last opened from or saved to ("" for none).
  std::string name;

 private:
  std::deque<DesignState> undo_, redo_;
  std::string run_;
  int paused_ = 0;
};
