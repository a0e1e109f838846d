// The program context.
#include "main_window/Program.h"

#include "drawing/DrawingSurface.h"
#include "main_window/MainWindow.h"
#include "profiles/ProfileWindow.h"

Program::Program(Platform& platform_) : platform(platform_) {
  buildDessin(DESSIN);
  wireDessin(*this);
  ScreenMetrics s = platform.screen();
  WindowSpec spec;
  spec.form = &DESSIN;
  spec.background = {255, 255, 255};
  spec.maximised = true;
  spec.widthTw = (s.right - s.left) * s.twipsPerPixelX;
  spec.heightTw = s.top * s.twipsPerPixelY;
  // Closing the main window through its frame ends the program, as "QUITTER" does.
  spec.closeCommand = "Cmd_Quitter";
  canvas = platform.createWindow(spec);
  canvas->locale = platform.locale();
}

Program::~Program() = default;
