// The main window's status line: what the last command did, or why a change did not hold.
#pragma once

#include <string>

struct Control;
class Program;

// The name of the main window's status line control.
inline constexpr const char* kStatusLine = "Statut";

// Writes the status line of the main window, and of the fabrication sheet and profile windows when
// they are loaded.
void setStatus(Program& p, const std::string& text);
// After the user changed `wanted` (as it was right after the change), says in the status line why
// the model rules put it back, when they did; otherwise clears the line of an older explanation.
void explainRefusal(Program& p, const Control& wanted);
