// A drawing surface that keeps what is drawn as CAD entities and writes them as a DXF drawing:
// lines, arcs, circles and texts, in millimetres of the real object, on one layer per role.
#pragma once

#include <string>
#include <vector>

#include "drawing/DrawingSurface.h"
#include "drawing/DxfDocument.h"

class DxfSurface : public DrawingSurface {
 public:
  // The printer's A4 page by default: a pass laid out for paper draws here as it would there.
  DxfSurface(double widthTw = 11906, double heightTw = 16838) : width_(widthTw), height_(heightTw) {}

  struct Entity {
    enum Kind { Line, Arc, Circle, Text } kind = Line;
    std::string layer;
    PointTw a, b;             // line ends; centre in a; text's top-left corner in a
    double radius = 0, a0 = 0, a1 = 0;  // twips; radians counter-clockwise as seen
    bool thick = false;       // drawn with a wide pen
    std::string text;
    double heightTw = 0;      // text
  };

  // The layer of each role drawn, in the order the drawing lists them. What is drawn under any
  // other role (the page's frame and title block) stays off the drawing.
  static const std::vector<std::pair<std::string, std::string>>& layers();

  const std::vector<Entity>& entities() const { return entities_; }

  // What is drawn as CAD shapes, one unit a millimetre, y upwards: a point drawn at (x, y) twips
  // lands at ((x - origin.x) / twipsPerMm, (origin.y - y) / twipsPerMm). Overlapping strokes are
  // merged, a line lying over one of an earlier layer (the leaf's edge under a glazing bar's end)
  // is left to that layer, and arcs are closed on their lines.
  std::vector<CadShape> shapes(PointTw origin, double twipsPerMm) const;

  // What the CAD user reads beside the object, already in millimetres: dimensions on `COTES`,
  // and the lines of the title block on `CARTOUCHE`.
  struct Notes {
    std::vector<CadDimension> dimensions;
    std::vector<CadShape> texts;
  };

  // The layers of a drawing, with colours that tell the parts apart and print on white paper.
  static std::vector<DxfDocument::Layer> documentLayers();

  // Writes the drawing and its notes to `path`. False when the file cannot be opened or was left
  // incomplete.
  bool write(const std::string& path, PointTw origin, double twipsPerMm, const Notes& notes = {}) const;

  double canvasWidthTw() const override { return width_; }
  double canvasHeightTw() const override { return height_; }
  double lineHeightTw(const FontSpec& font) const override;

 protected:
  void segment(PointTw a, PointTw b, const Pen& pen) override;
  void rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) override;
  void arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) override;
  void text(PointTw topLeft, const std::string& text, const FontSpec& font, Rgb colour) override;
  void clear() override { entities_.clear(); }

 private:
  // The layer for the current role; empty when the role is not drawn.
  std::string layer() const;
  // A white stroke blanks a joint: the part of every earlier line lying on it is taken away.
  void blank(PointTw a, PointTw b);

  std::vector<Entity> entities_;
  double width_, height_;
};
