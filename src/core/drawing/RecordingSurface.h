// A drawing surface that records each primitive in twips: the basis of tests and reports.
#pragma once

#include <string>
#include <vector>

#include "drawing/DrawingSurface.h"

struct DrawOp {
  enum Kind { Segment, Rectangle, FilledRectangle, Arc, Circle, Text, Clear, EndDoc, NewPage } kind;
  PointTw a, b;        // segment ends, rectangle corners (normalised), arc centre in a
  double radius = 0, a0 = 0, a1 = 0;
  Pen pen;
  std::string text;
  FontSpec font;
};

class RecordingSurface : public DrawingSurface {
 public:
  RecordingSurface(double widthTw = 28800, double heightTw = 15600) : width_(widthTw), height_(heightTw) {}

  std::vector<DrawOp> ops;
  bool jobStarted = false;
  int endDocs = 0;
  // The user scale in force each time ScaleMode was set (width, height).
  std::vector<std::pair<double, double>> scalesReplaced;

  double canvasWidthTw() const override { return width_; }
  double canvasHeightTw() const override { return height_; }
  double lineHeightTw(const FontSpec& font) const override;
  void EndDoc() override;
  // A recorded printer page turns its pages: a NewPage op marks where the next one begins.
  bool pages = true;
  bool turnsPages() const override { return pages; }
  void NewPage() override;

  // One line per primitive, coordinates rounded to whole twips.
  std::string dump() const;

 protected:
  void segment(PointTw a, PointTw b, const Pen& pen) override;
  void rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) override;
  void arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) override;
  void text(PointTw topLeft, const std::string& text, const FontSpec& font, Rgb colour) override;
  void clear() override;
  void beginOutput() override { jobStarted = true; }
  void scaleModeSetting(int16_t) override { scalesReplaced.emplace_back(ScaleWidth(), ScaleHeight()); }

 private:
  double width_, height_;
};
