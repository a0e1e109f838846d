// The drawing surface on any Qt paint device: the one painting path of the window canvas, the
// printer page, PDF, SVG and PNG.
#pragma once

#include <QPainter>
#include <QString>
#include <memory>
#include <string>

#include "drawing/DrawingSurface.h"

// A file or printer name as the messages quote it, in French quotation marks.
std::string quotedName(const QString& name);

class PainterSurface : public DrawingSurface {
 public:
  ~PainterSurface() override;

 protected:
  // The device to paint on, opened on the first output.
  virtual QPaintDevice* device() = 0;
  virtual double twipsPerPixel() const = 0;
  // Ends painting so the device can be shown or sent; false when the device refused to finish.
  bool endPainting();

  void segment(PointTw a, PointTw b, const Pen& pen) override;
  void rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) override;
  void arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) override;
  void text(PointTw topLeft, const std::string& text, const FontSpec& font, Rgb colour) override;
  double lineHeightTw(const FontSpec& font) const override;
  double textWidthTw(const FontSpec& font, const std::string& text) const override;

  // The same, on a painter opened by someone else (a window's repaint) on a device of the same
  // resolution.
  void paintSegment(QPainter& p, PointTw a, PointTw b, const Pen& pen) const;
  void paintRectangle(QPainter& p, PointTw a, PointTw b, const Pen& pen, bool filled) const;
  void paintArc(QPainter& p, PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) const;
  void paintText(QPainter& p, PointTw topLeft, const std::string& text, const FontSpec& font, Rgb colour) const;

  // Where the canvas's top-left corner lies on the device, in device pixels.
  virtual QPointF originPx() const { return {}; }

  // The painter on the device, opened on first use; null while the device refuses to open.
  QPainter* painter();
  // A painter opened by someone else, used instead of one of our own while it is set.
  QPainter* borrowed_ = nullptr;
  // Solid strokes are filled as the shapes they cover, level or plumb ones and outlines as
  // rectangles, thick arcs as bands (the window's canvas, where every redraw counts); pages keep the
  // stroker's outlines.
  bool fillsSolidStrokes_ = false;
  QPointF px(PointTw p) const { return QPointF{p.x / twipsPerPixel(), p.y / twipsPerPixel()} + originPx(); }
  std::unique_ptr<QPainter> painter_;
};
