// The shared state of one run: the door model, derived values, the windows' forms and the platform.
// It knows nothing of the windows: they are built, wired and shown by the window modules above it.
#pragma once

#include <functional>
#include <memory>

#include "form/Form.h"
#include "model/DoorModel.h"
#include "platform/Platform.h"
#include "program/CommonDialogState.h"
#include "program/GeometryState.h"

class DrawingSurface;

// The profile window's state: its controls and its canvas (none while the window is not on screen).
struct ProfileWindow {
  Form CONFIG{"CONFIG"};
  DrawingSurface* canvas = nullptr;
};

class Program {
 public:
  explicit Program(Platform& platform);
  virtual ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform& platform;
  DoorModel m;
  Geometry geo;
  Arcs arcs;
  ModelCodes codes;
  Coupes coupes;
  Debits debits;

  // The main window's controls and its canvas.
  Form DESSIN{"DESSIN"};
  DrawingSurface* canvas = nullptr;
  // The fabrication sheet window's controls and canvas; null while that window is not loaded.
  std::unique_ptr<Form> COTATIONS;
  DrawingSurface* cotationsCanvas = nullptr;
  // The open/save dialog of the main window: the last file chosen and its folder.
  CommonDialogState CMD;
  // The profile window, created on its first touch and gone after its close.
  std::unique_ptr<ProfileWindow> config;

  // What the windows lend the procedures below them, set when the windows are wired. Each may be
  // empty (a program without windows, in a test): the procedure then does without.
  struct Hooks {
    // Creates the profile window, hidden, the first time a transfer needs its boxes.
    std::function<void()> createProfileWindow;
    // Hides the main window's options panel before the model rules run.
    std::function<void()> hideOptions;
  } hooks;

  // True once a quit command ran; the event loop ends.
  bool quitting = false;

  // When set, the print commands draw on this page without a print dialog: an export to a file.
  DrawingSurface* exportPage = nullptr;
  // The folder of the last export, where the next export's dialog starts.
  std::string exportFolder;
};
