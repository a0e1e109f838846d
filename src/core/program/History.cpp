// The undo and redo stacks of the design.
#include "program/History.h"

// Redo steps go even when this step joins the current run; a joining step adds nothing, so the
// run's first state stays the one undo returns to.
void History::push(DesignState before, const std::string& run) {
  redo_.clear();
  if (inRun(run)) return;
  run_ = run;
  undo_.push_back(std::move(before));
  if (undo_.size() > kSteps) undo_.pop_front();
}

std::optional<DesignState> History::undo(DesignState now) {
  // Undo and redo end the run, so typing after them starts a fresh step.
  run_.clear();
  if (undo_.empty()) return std::nullopt;
  DesignState back = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(std::move(now));
  return back;
}

std::optional<DesignState> History::redo(DesignState now) {
  run_.clear();
  if (redo_.empty()) return std::nullopt;
  DesignState forward = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(std::move(now));
  return forward;
}

void History::clear() {
  undo_.clear();
  redo_.clear();
  run_.clear();
}
