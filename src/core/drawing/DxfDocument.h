// A CAD drawing in millimetres, y upwards, written as a DXF file with dxflib: lines, arcs, circles,
// texts and linear dimensions on named layers, and blocks placed by insertion.
#pragma once

#include <string>
#include <vector>

struct CadShape {
  enum Kind { Line, Arc, Circle, Text } kind = Line;
  std::string layer;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; centre in x1, y1; a text's baseline start
  double radius = 0, a0 = 0, a1 = 0;      // degrees, counter-clockwise from a0 to a1; a text's rotation in a0
  bool thick = false;                     // drawn with the wide pen
  std::string text;
  double height = 0;     // text
  bool centred = false;  // a text centred on its point
};

// A linear dimension between two points, read horizontally or vertically; its dimension line runs
// at `at` (a height for a horizontal one, an abscissa for a vertical one).
struct CadDimension {
  std::string layer;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool vertical = false;
  double at = 0;
};

// A block's shapes are drawn about its own origin, which lands at (x, y) where it is inserted.
struct CadBlock {
  std::string name;
  std::vector<CadShape> shapes;
};
struct CadInsert {
  std::string block, layer;
  double x = 0, y = 0;
};

struct CadBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  void add(double x, double y);
  void add(const CadBox& b);
};

// The box of what a shape draws: an arc's ends and the quadrant points its sweep passes, not its
// whole circle; a text's line estimated from its height.
CadBox extentOf(const CadShape& s);

// Makes a drawing built from overlapping strokes what a CAD program expects: on each layer, lines
// lying on one line and overlapping become one and repeats go, so do arcs of one circle; then
// each arc end that nearly meets a line end takes its angle from that point, and the lines ending
// there end exactly on the arc.
void tidyShapes(std::vector<CadShape>& shapes);

// A stroke is drawn once, on the layer of what it is: where lines of two layers lie over each other
// (a glazing bar's end on the leaf's edge), the line of the layer listed later in `layers` loses
// the part they share, cut at the other line's ends. Layers not listed come last.
void dropCoveredLines(std::vector<CadShape>& shapes, const std::vector<std::string>& layers);

class DxfDocument {
 public:
  struct Layer {
    std::string name;
    int colour;  // AutoCAD colour index
  };
  std::vector<Layer> layers;
  std::vector<CadShape> shapes;
  std::vector<CadDimension> dimensions;
  std::vector<CadBlock> blocks;
  std::vector<CadInsert> inserts;
  double dimensionTextHeight = 20;  // mm of the drawing

  // Everything the file shows, inserted blocks and dimensions included.
  CadBox extents() const;

  // Writes the drawing, its header extents and an active view on the whole of it. False when the
  // file cannot be opened or was left incomplete.
  bool write(const std::string& path) const;
};

// A text for a DXF file, which reads its bytes in the Windows code page: letters outside ASCII
// go as \U+XXXX, which every CAD program reads.
std::string dxfText(const std::string& utf8);
