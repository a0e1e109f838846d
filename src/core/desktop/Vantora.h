// The main window DESSIN wired to every window's commands, and the program built with its windows.
#pragma once

#include <memory>
#include <string>

#include "program/Program.h"

// Connects every button, menu entry and control reaction of the main window, and lends the
// procedures below the hooks they need.
void wireDessin(Program& p);

// "Nouvelle porte": after the question about unsaved changes, the design starts afresh from the
// default sheet, with the profiles last confirmed, as the program starts; no sheet is its file yet.
void NouvellePorte(Program& p);

// The program with its windows: the shared state, then the main window built, wired and created.
class Vantora : public Program {
 public:
  explicit Vantora(Platform& platform);
  ~Vantora() override;
  // The window's start-up: layout, default sheet, first drawing.
  void start();

 private:
  // Gone with the program: the platform's timer then finds nothing to write.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
