// The scripted platform whose windows draw on real canvas images, as the desktop's do.
#pragma once

#include <memory>
#include <vector>

#include "platform/ScriptedPlatform.h"
#include "qt/CanvasSurface.h"

class CanvasPlatform : public ScriptedPlatform {
 public:
  using ScriptedPlatform::ScriptedPlatform;
  DrawingSurface* createWindow(const WindowSpec& w) override {
    surfaces.push_back(std::make_unique<CanvasSurface>(int(w.widthTw / 15), int(w.heightTw / 15), 15, Qt::white));
    return surfaces.back().get();
  }
  std::vector<std::unique_ptr<CanvasSurface>> surfaces;
};
