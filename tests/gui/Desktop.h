// The program on the desktop for a test: its real main window, shown, started, its messages quiet.
#pragma once

#include <QApplication>
#include <memory>

#include "desktop/Vantora.h"
#include "qt/QtPlatform.h"

struct Desktop {
  QtPlatform platform;
  std::unique_ptr<Vantora> program;
  FormWindow* main = nullptr;
  Desktop() {
    platform.silentMessages = true;
    platform.helpFolder = VANTORA_HELP_DIR;
    program = std::make_unique<Vantora>(platform);
    main = platform.window(program->DESSIN);
    main->show();
    program->start();
    QApplication::processEvents();
  }
  ~Desktop() {
    program.reset();
    delete main;
  }
  QWidget* widget(const char* name) { return main->widgetFor(name); }
};
