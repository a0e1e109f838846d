// The program context: the door model, derived values, the windows' forms and the platform.
#pragma once

#include <memory>

#include "form/Form.h"
#include "geometry/GeometryState.h"
#include "model/DoorModel.h"
#include "platform/Platform.h"
#include "sheets/CommonDialogState.h"

class DrawingSurface;
struct ProfileWindow;

class Program {
 public:
  explicit Program(Platform& platform);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform& platform;
  DoorModel m;
  Geometry geo;
  Arcs arcs;
  ModelCodes codes;
  Coupes coupes;
  Debits debits;

  // The main window and its canvas.
  Form DESSIN{"DESSIN"};
  DrawingSurface* canvas = nullptr;
  // The fabrication sheet's canvas; null while that window is not loaded.
  DrawingSurface* cotationsCanvas = nullptr;
  // The open/save dialog of the main window: the last file chosen and its folder.
  CommonDialogState CMD;
  // The profile window, created on its first touch and gone after its close.
  std::unique_ptr<ProfileWindow> config;

  // The window's start-up: layout, default sheet, first drawing.
  void start();
  // True once a quit command ran; the event loop ends.
  bool quitting = false;
};
