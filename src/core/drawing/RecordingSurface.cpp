// A drawing surface that records each primitive in twips.
#include "drawing/RecordingSurface.h"

#include <cmath>
#include <cstdio>

// For example, a 10-point font gives 10 × 20 = 200 twips, times 1.15 is 230 twips.
double RecordingSurface::lineHeightTw(const FontSpec& font) const {
  // A line is about 1.15 times the font's size; 20 twips per point.
  return std::round(font.size * 20 * 1.15);
}

// The call is counted in endDocs as well as recorded, so the count survives a clear() that empties
// ops.
void RecordingSurface::EndDoc() {
  ++endDocs;
  ops.push_back({DrawOp::EndDoc, {}, {}, 0, 0, 0, {}, {}, {}});
}

void RecordingSurface::NewPage() { ops.push_back({DrawOp::NewPage, {}, {}, 0, 0, 0, {}, {}, {}}); }

void RecordingSurface::segment(PointTw a, PointTw b, const Pen& pen) {
  ops.push_back({DrawOp::Segment, a, b, 0, 0, 0, pen, {}, {}});
}

void RecordingSurface::rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) {
  // Filled and outlined rectangles are kept as two kinds, so dump() can write "fill" or "rect"
  // from the op alone.
  ops.push_back({filled ? DrawOp::FilledRectangle : DrawOp::Rectangle, a, b, 0, 0, 0, pen, {}, {}});
}

void RecordingSurface::arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) {
  ops.push_back({full ? DrawOp::Circle : DrawOp::Arc, centre, {}, radiusTw, a0, a1, pen, {}, {}});
}

void RecordingSurface::text(PointTw topLeft, const std::string& s, const FontSpec& font, Rgb colour) {
  // The text's colour rides in a default Pen, so dump() prints it with the same formatter as the
  // strokes.
  Pen p;
  p.colour = colour;
  ops.push_back({DrawOp::Text, topLeft, {}, 0, 0, 0, p, s, font});
}

void RecordingSurface::clear() {
  ops.clear();
  // After the recorded ops are dropped, a Clear op stays first, so the dump still shows "cls"
  // before what was drawn next.
  ops.push_back({DrawOp::Clear, {}, {}, 0, 0, 0, {}, {}, {}});
}

std::string RecordingSurface::dump() const {
  std::string out;
  // snprintf never writes past these 512 bytes; a longer line is cut short there, its newline
  // included.
  char buf[512];
  auto colour = [](Rgb c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%02x%02x%02x", c.r, c.g, c.b);
    return std::string(b);
  };
  for (const DrawOp& op : ops) {
    switch (op.kind) {
      case DrawOp::Segment:
        // %.0f rounds each coordinate to a whole twip, so 300.6 prints as 301.
        std::snprintf(buf, sizeof buf, "line %.0f %.0f %.0f %.0f w%d s%d %s\n", op.a.x, op.a.y, op.b.x, op.b.y,
                      op.pen.width, op.pen.style, colour(op.pen.colour).c_str());
        break;
      case DrawOp::Rectangle:
      case DrawOp::FilledRectangle:
        std::snprintf(buf, sizeof buf, "%s %.0f %.0f %.0f %.0f w%d %s\n",
                      op.kind == DrawOp::Rectangle ? "rect" : "fill", op.a.x, op.a.y, op.b.x, op.b.y, op.pen.width,
                      colour(op.pen.colour).c_str());
        break;
      case DrawOp::Arc:
        // Angles keep four decimals, which rounding to whole units would lose.
        std::snprintf(buf, sizeof buf, "arc %.0f %.0f r%.0f %.4f %.4f w%d %s\n", op.a.x, op.a.y, op.radius, op.a0,
                      op.a1, op.pen.width, colour(op.pen.colour).c_str());
        break;
      case DrawOp::Circle:
        std::snprintf(buf, sizeof buf, "circle %.0f %.0f r%.0f w%d %s\n", op.a.x, op.a.y, op.radius, op.pen.width,
                      colour(op.pen.colour).c_str());
        break;
      case DrawOp::Text:
        // The text is printed inside quotes as it stands, and bold or italic is appended only when
        // set, as in "Times New Roman 10.0 bold".
        std::snprintf(buf, sizeof buf, "text %.0f %.0f \"%s\" %s %.1f%s%s %s\n", op.a.x, op.a.y, op.text.c_str(),
                      op.font.face.c_str(), op.font.size, op.font.bold ? " bold" : "", op.font.italic ? " italic" : "",
                      colour(op.pen.colour).c_str());
        break;
      case DrawOp::Clear: std::snprintf(buf, sizeof buf, "cls\n"); break;
      case DrawOp::EndDoc: std::snprintf(buf, sizeof buf, "enddoc\n"); break;
      case DrawOp::NewPage: std::snprintf(buf, sizeof buf, "newpage\n"); break;
    }
    out += buf;
  }
  return out;
}
