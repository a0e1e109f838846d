// Undo and redo of the design, the mark of unsaved changes in the main window's title.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "program/History.h"

class Program;

// The design as it stands: the model and the values of the windows' controls.
DesignState captureDesign(const Program& p);
// Watches the main window: each change the user makes is an undo step (the keystrokes of one
// field make one step until the edit ends), marks the design modified and explains a change the
// model rules put back. Enter in a field redraws.
void wireUndo(Program& p);
// Runs a command that changes the design (an opened sheet, a confirmed profile) as one step;
// `before`, when given, is the state the step goes back to (taken before the edits it confirms).
void asOneStep(Program& p, const std::function<void()>& command, std::optional<DesignState> before = {});
// "Annuler" and "Rétablir": the window, the model and the drawing as they were.
void Annuler(Program& p);
void Retablir(Program& p);

// The design now matches a sheet named `name` ("" for one that has no file), or has changes.
void setSaved(Program& p, const std::string& name);
void setModified(Program& p);
// The title "VANTORA - name" with " *" while changes are not saved; the undo entries enabled as
// the history allows.
void updateTitle(Program& p);
