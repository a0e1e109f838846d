// The persistent canvas of a window, kept as a list of primitives and painted where it shows.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/RecordingSurface.h"
#include "qt/PainterSurface.h"

// The persistent canvas of a window. What was drawn since the last clear is kept as a list of
// primitives and painted straight onto the window wherever it needs repainting: no screen-sized
// image is made, cleared and copied for each change. A drawing too long to keep as a list (tens
// of thousands of primitives) is painted once into an image, which then takes what follows.
class CanvasSurface : public PainterSurface {
 public:
  CanvasSurface(int widthPx, int heightPx, double twipsPerPixel, QColor background);
  // The painting in progress ends before the image goes.
  ~CanvasSurface() override;
  // How much of the canvas its window shows, in pixels.
  void setShownPixels(QSize shown) { setShownSize(shown.width() * tpp_, shown.height() * tpp_); }
  // Paints the part of the canvas given, in pixels, on a painter open on the window.
  void paint(QPainter& p, const QRect& part);
  // The picture as it stands, made for whoever asks (tests, the help's pictures).
  const QImage& image();
  // Asks the view to repaint the part of the canvas given, in pixels: what was drawn since the last
  // clear and what that clear erased. Only that part is repainted, with the controls lying on it.
  std::function<void(const QRect&)> changed;
  // Puts the window's view of the canvas back to fitted (its zoom and pan are the window's).
  std::function<void()> viewReset;
  void resetView() override {
    if (viewReset) viewReset();
  }
  // The part of the canvas drawn on since the last clear, in pixels.
  QRect drawnPixels() const { return drawn_; }
  // Keeps what is drawn below the canvas's bottom too, down to a few canvases' height, for a
  // window that scrolls down to it. The drawing is laid out for the canvas as before.
  void keepBelowBottom() { keptHeightPx_ = kKeptCanvases * heightPx_; }
  // Where what is drawn is kept, in pixels.
  QRect keptPixels() const { return QRect(0, 0, widthPx_, keptHeightPx_); }
  static constexpr int kKeptCanvases = 4;

  double canvasWidthTw() const override { return widthPx_ * tpp_; }
  double canvasHeightTw() const override { return heightPx_ * tpp_; }
  // Measured as the window will paint it: the canvas has no device of its own while it keeps its
  // drawing as a list, and a figure moved clear of a line by its width needs that width on screen.
  double lineHeightTw(const FontSpec& font) const override;
  double textWidthTw(const FontSpec& font, const std::string& text) const override;
  // True while the canvas keeps an image of its own: only after a drawing too long to keep as a
  // list, until the next clear.
  bool holdsPicture() const { return !image_.isNull(); }
  // How many primitives the list keeps before the drawing goes into an image.
  static constexpr size_t kListedPrimitives = 20000;

 protected:
  QPaintDevice* device() override { return &image_; }
  double twipsPerPixel() const override { return tpp_; }
  void clear() override;
  void segment(PointTw a, PointTw b, const Pen& pen) override;
  void rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) override;
  void arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) override;
  void text(PointTw topLeft, const std::string& text, const FontSpec& font, Rgb colour) override;

 private:
  struct Primitive {
    DrawOp::Kind kind = DrawOp::Segment;
    PointTw a{}, b{};
    double radius = 0, a0 = 0, a1 = 0;
    Pen pen{};
    std::string text;
    FontSpec font{};
    Rgb colour{};
    QRect pixels;  // what it may touch, pen included
  };
  // Keeps a primitive, or paints it into the image once the list is full; asks for its repaint.
  void add(Primitive&& primitive);
  void paintPrimitive(QPainter& p, const Primitive& d) const;
  int widthPx_, heightPx_;
  // How far down what is drawn is kept: the canvas, or more (keepBelowBottom).
  int keptHeightPx_;
  double tpp_;
  QColor background_;
  std::vector<Primitive> list_;
  QImage image_;
  // A one-pixel image at the canvas's resolution, on which its texts are measured as the window
  // will paint them.
  QImage mesure_;
  // The line height of the font measured last: a drawing writes many lines in one font.
  mutable std::optional<std::pair<FontSpec, double>> lineHeight_;
  // The picture last made by `image()`, good until the next change.
  QImage picture_;
  bool pictureCurrent_ = false;
  QRect drawn_;
};
