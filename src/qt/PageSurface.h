// A whole printed page as a picture (PNG) or as SVG.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QSvgGenerator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qt/PainterSurface.h"
#include "sheets/AtomicFile.h"

// A whole printed page as a picture (PNG at 300 dpi) or as SVG: the A4 sheet, the drawing placed
// on it as the printer places its printable area. EndDoc writes the file, every write checked.
class PageSurface : public PainterSurface {
 public:
  enum class Format { Png, Svg };
  PageSurface(Format format, QString file);
  ~PageSurface() override;
  // Each page after the first is written beside the file the user asked for, in a file of its own.
  bool turnsPages() const override { return true; }
  void NewPage() override;
  void EndDoc() override;
  std::vector<std::string> followingFiles() const override { return following_; }
  bool publishFollowing() override;
  std::string printFailure() const override { return failure_; }
  // The file the user asked for, named in the messages when `file` is a temporary file.
  QString shownFileName;
  // The same name as the bytes given, when it is no text (a name is kept byte for byte).
  std::string shownBytes;
  // The files the command reads: no page may replace one of them.
  std::vector<std::string> inputs;
  // On the command line, a following page protected from writing is refused (--force replaces it).
  bool refuseProtected = false;

  double canvasWidthTw() const override { return printable_.width() * twipsPerPixel(); }
  double canvasHeightTw() const override { return printable_.height() * twipsPerPixel(); }
  static constexpr int kDpi = 300;

  // A picture is painted and written in bands of this many rows, in grey when nothing of the page
  // has a colour: a 300-dpi A4 page in colour is 35 MB, a band a few hundred kB. A band of the whole
  // page in colour paints the page as one picture, as a printer would.
  int bandRows = 256;
  bool greyWhenPossible = true;

 protected:
  QPaintDevice* device() override;
  double twipsPerPixel() const override { return 1440.0 / kDpi; }
  QPointF originPx() const override { return printable_.topLeft(); }
  void clear() override {}
  void beginOutput() override;
  // A picture's strokes and texts are kept until its page ends, each with the pixels it may touch.
  void segment(PointTw a, PointTw b, const Pen& pen) override;
  void rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) override;
  void arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) override;
  void text(PointTw topLeft, const std::string& text, const FontSpec& font, Rgb colour) override;

 private:
  // A blank sheet to draw the next page on.
  void startPage();
  // The page drawn so far as the bytes of its file; none when it could not be made.
  QByteArray finishPage(const std::string& title);
  Format format_;
  QString file_;
  QSize paper_;      // the whole sheet, in pixels
  QRectF printable_; // the printer's printable area on it
  // What a picture's page draws, to paint band by band; whether any of it has a colour.
  struct Drawn {
    QRectF pixels;
    std::function<void(QPainter&)> paint;
  };
  void keep(QRectF pixels, Rgb colour, std::function<void(QPainter&)> paint);
  // `title` goes into the file, as a page's SVG says its own.
  QByteArray pictureBands(const std::string& title);
  std::vector<Drawn> drawn_;
  bool coloured_ = false;
  // A picture's device for the measures of its texts: a pixel at the page's resolution.
  QImage image_;
  QBuffer svgBytes_;
  std::unique_ptr<QSvgGenerator> svg_;
  std::string failure_;
  bool started_ = false;
  // The pages finished before the last, in order.
  std::vector<QByteArray> pages_;
  std::vector<std::string> following_;
  // The following pages written at EndDoc, put in place by publishFollowing.
  std::vector<std::unique_ptr<OutputFile>> followingOut_;
  // The first page's file as bytes, and the title its following pages bear.
  std::string shownPath_, followingTitle_;
};
