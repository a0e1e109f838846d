// The one drawing surface every picture goes through: state, scale and the six operations.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "form/Form.h"
#include "util/Numbers.h"

struct PointTw {
  double x = 0, y = 0;  // twips from the top-left corner of the canvas
};

struct Pen {
  int width = 1;  // device pixels
  int style = 0;  // 0 solid, 3 dash-dot (only shows with width 1)
  Rgb colour;
};

// The file of a picture's page after the first, beside it: "porte.png" goes on in
// "porte-suite.png", then "porte-suite-3.png".
std::string followingPageFile(const std::string& first, int page);

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;

  double CurrentX = 0, CurrentY = 0;
  int16_t DrawWidth = 1, DrawStyle = 0;
  Rgb ForeColor{0, 0, 0};
  std::string Font = "MS Sans Serif";
  double FontSize = 8;
  bool FontBold = false, FontItalic = false;
  // Printer settings; a window canvas ignores them.
  int16_t PrintQuality = 0, PaperSize = 0;
  // Decimal separator used when a number is printed.
  NumberLocale locale;
  // What the next primitives draw ("dormant", "ouvrant", "remplissage", "quincaillerie",
  // "vitrage", "cotes", "cartouche"); empty when nobody said. A picture ignores it; a CAD
  // drawing sorts its entities into layers by it.
  std::string role;
  // A document written from this surface (PDF, SVG): its title, author and subject. The printed
  // page fills the ones nobody chose; a surface that ends its document forgets them.
  std::string documentTitle, documentAuthor, documentSubject;

  // Scale: reading is free; writing follows the rules of the surface.
  int16_t ScaleMode() const { return scaleMode_; }
  double ScaleLeft() const { return scaleLeft_; }
  double ScaleTop() const { return scaleTop_; }
  double ScaleWidth() const { return scaleWidth_; }
  double ScaleHeight() const { return scaleHeight_; }
  void setScaleMode(int16_t mode);
  void setScaleLeft(double v);
  void setScaleTop(double v);
  void setScaleWidth(double v);
  void setScaleHeight(double v);

  // Line flags: 4 first point given, 8 second point relative, 2 colour given,
  // 16 rectangle outline, 32 filled rectangle.
  enum LineFlags { Given = 4, Relative = 8, Colour = 2, Box = 16, Filled = 32 };
  void Line(int flags, double x1, double y1, double x2, double y2, Rgb colour = {});
  // Flags 0: full circle; 192: arc from a0 to a1 (radians, counter-clockwise on the canvas).
  void Circle(int flags, double x, double y, double radius, double a0 = 0, double a1 = 0);
  void Print(const std::string& text);
  void Print(double number);
  void Print();
  virtual void Cls();
  virtual void EndDoc() {}
  // A printed document of several pages: NewPage ends the page drawn so far and starts the next,
  // on a surface that turnsPages(); the window is a single picture. A page written as an image
  // (PNG, SVG) writes each page after the first to a file of its own, beside the first
  // (followingPageFile); those it wrote are named once they are published.
  virtual bool turnsPages() const { return false; }
  virtual void NewPage() {}
  virtual std::vector<std::string> followingFiles() const { return {}; }
  // Puts the following pages written at EndDoc in place, once the first page's file is ready to
  // be, and removes those a longer document left under the same names; false, with
  // printFailure() saying why, when they could not be. A surface without them has nothing to do.
  virtual bool publishFollowing() { return true; }
  // Why the last document could not be printed (printer error, file not writable); empty when it
  // went well. Read after EndDoc.
  virtual std::string printFailure() const { return {}; }

  // True once a primitive has reached outside the canvas (beyond its edges by more than a few
  // pixels) since the surface was made: a page whose drawing does not fit it.
  bool beyondCanvas() const { return beyondCanvas_; }

  // How far from the canvas's corner a primitive may reach, in twips (17 metres at full size):
  // what goes further is cut at this distance or left out, so no device receives a coordinate
  // its integers or number formats cannot hold.
  static constexpr double kFarTw = 1e6;

  // Text of a printed number: " 12.5 ", "-3 ".
  static std::string numberText(double value, char decimal);

  // The part of the canvas its window shows, from its top-left corner, in twips: all of it unless
  // told otherwise (a window made smaller than the screen its canvas was sized for).
  void setShownSize(double widthTw, double heightTw);
  // A window's canvas can be zoomed and moved by the user; this puts it back to the fitted view.
  // Nothing for the other surfaces.
  virtual void resetView() {}
  double shownWidthTw() const { return shownWidth_ > 0 ? std::min(shownWidth_, canvasWidthTw()) : canvasWidthTw(); }
  double shownHeightTw() const { return shownHeight_ > 0 ? std::min(shownHeight_, canvasHeightTw()) : canvasHeightTw(); }

  // Canvas size in twips (what ScaleMode 1 spans).
  virtual double canvasWidthTw() const = 0;
  virtual double canvasHeightTw() const = 0;
  // Height of one text line in the current font, in twips.
  virtual double lineHeightTw(const FontSpec& font) const = 0;
  // Width of a text in a font, in twips. Surfaces that know their fonts measure it; the default is
  // an estimate from the letters' usual widths in a serif face, on the wide side.
  virtual double textWidthTw(const FontSpec& font, const std::string& text) const;

 protected:
  // What a backend draws; coordinates in twips from the canvas's top-left corner.
  virtual void segment(PointTw a, PointTw b, const Pen& pen) = 0;
  virtual void rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) = 0;
  virtual void arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) = 0;
  virtual void text(PointTw topLeft, const std::string& text, const FontSpec& font, Rgb colour) = 0;
  virtual void clear() = 0;
  // Called when ScaleMode is about to be set, with the scale still as it was.
  virtual void scaleModeSetting(int16_t) {}
  // Called before every output: a printer page starts its job here.
  virtual void beginOutput() {}

  PointTw toTwips(double x, double y) const;
  double lengthToTwipsX(double v) const;
  FontSpec currentFont() const { return {Font, FontSize, FontBold, FontItalic}; }
  Pen currentPen(Rgb colour) const;

 private:
  void userScaleFromFields();
  int16_t scaleMode_ = 1;
  double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 0, scaleHeight_ = 0;
  bool scaleKnown_ = false;
  bool beyondCanvas_ = false;
  double shownWidth_ = 0, shownHeight_ = 0;
  void ensureScale();
  // Notes whether the box [lo, hi] leaves the canvas.
  void noteExtent(PointTw lo, PointTw hi);
};
