// The program context.
#include "main_window/Program.h"

#include "drawing/DrawingSurface.h"
#include "main_window/MainWindow.h"
#include "profiles/ProfileWindow.h"

Program::Program(Platform& platform_) : platform(platform_) {
  buildDessin(DESSIN);
  wireDessin(*this);
  ScreenMetrics s = platform.screen();
  WindowSpec windowSpec;
  windowSpec.form = &DESSIN;
  windowSpec.background = {255, 255, 255};
  windowSpec.maximised = true;
  windowSpec.widthTw = (s.right - s.left) * s.twipsPerPixelX;
  windowSpec.heightTw = s.top * s.twipsPerPixelY;
  // Closing the main window through its frame ends the program, as "QUITTER" does.
  windowSpec.closeCommand = "Cmd_Quitter";
  canvas = platform.createWindow(windowSpec);
  canvas->locale = platform.locale();
}

Program::~Program() = default;
