// The drawing surface on any Qt paint device: the window canvas image and the printer page.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DrawingSurface.h"
#include "drawing/RecordingSurface.h"
#include "qt/PdfSplit.h"

// Maps the program's face names to installed faces of the same kind.
QFont qtFont(const FontSpec& wanted);
// True for the outlined title face, which we draw as an outlined bold sans.
bool isOutlineFace(const std::string& face);
void installFontSubstitutes();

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
  // Thick solid strokes that run level or plumb are filled as rectangles (the window's canvas,
  // where every redraw counts); pages keep the stroker's outlines.
  bool fillsStraightStrokes_ = false;
  QPointF px(PointTw p) const { return QPointF{p.x / twipsPerPixel(), p.y / twipsPerPixel()} + originPx(); }
  std::unique_ptr<QPainter> painter_;
};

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
  // The picture last made by `image()`, good until the next change.
  QImage picture_;
  bool pictureCurrent_ = false;
  QRect drawn_;
};

// One PDF in memory that printed documents fill one after the other, each from a page of its own
// (PrinterSurface::drawInto), to be split into files of their own once it ends (splitPdf). Qt
// embeds a PDF's fonts when the document ends, which is most of what a page of ours costs: a
// batch of sheets drawn into one document pays for it once.
class SharedPdf {
 public:
  SharedPdf();
  ~SharedPdf();
  SharedPdf(const SharedPdf&) = delete;
  SharedPdf& operator=(const SharedPdf&) = delete;
  // Ends the document; false when the writer could not finish it.
  bool finish();
  const QByteArray& document() const { return document_; }
  // The documents drawn into it, in the order they began.
  const std::vector<PdfPart>& parts() const { return parts_; }

 private:
  friend class PrinterSurface;
  // The painter for a part's first page, set as a new painter starts: the writer opened on the
  // first part, with the printer's page and resolution; a fresh page when the current one belongs
  // to an earlier part. Null when the writer refused to begin, or differs from `printer`.
  QPainter* beginPart(PdfPart& part, const QPrinter& printer);
  bool turnPage();

  QByteArray document_;
  // The writer goes before its buffer, the painter before its writer.
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  int page_ = 0;           // the page being drawn, from 0
  bool pageTaken_ = false; // true once a part has begun on it
  std::vector<PdfPart> parts_;
};

// The printer page: A4 at the quality asked; the job starts at the first output. A job printed to
// a PDF file is made in memory and written atomically when it ends: a failed write is the job's
// failure, and the file it would have replaced stays as it was.
class PrinterSurface : public PainterSurface {
 public:
  PrinterSurface();
  // A job still open when the page goes is abandoned, not sent half drawn.
  ~PrinterSurface() override;
  QPrinter& printer() { return printer_; }
  // Each job is made as a PDF in memory, with the printer's page, margins and resolution, instead
  // of going to the printer: Qt's PDF engine does not tell when a write to its file fails, so the
  // caller writes `document()` itself, checking every step.
  void printToMemory() { toMemory_ = true; }
  // The last job's PDF, whole once EndDoc returned without a failure.
  const QByteArray& document() const { return document_; }
  // Sends the next job to a PDF file instead: A4, 300 dpi, with that title.
  void writeToPdf(const QString& path, const QString& title);
  // Draws the next job, set up by writeToPdf, into `shared` instead of its file, as the part
  // `shared.parts()[returned index]`; the file is written by whoever splits it.
  size_t drawInto(SharedPdf& shared);
  void EndDoc() override;
  bool turnsPages() const override { return true; }
  void NewPage() override;
  std::string printFailure() const override { return failure_; }
  bool jobOpen() const { return painter_ != nullptr; }
  // True once the last job opened its printer or file, even if it failed later.
  bool jobStarted() const { return started_; }
  // How many more passes continue the document on new pages: their EndDoc turns the page
  // instead of ending the job (several printed pages in one PDF).
  int pagesToFollow = 0;
  // The file the user asked for, named in the messages when the job writes a temporary file.
  QString shownFileName;

  double canvasWidthTw() const override;
  double canvasHeightTw() const override;

 protected:
  QPaintDevice* device() override {
    if (borrowed_) return borrowed_->device();
    return pdf_ ? static_cast<QPaintDevice*>(pdf_.get()) : &printer_;
  }
  double twipsPerPixel() const override;
  void clear() override {}
  void beginOutput() override;

 private:
  // Why the printer or the file refused to start or to finish the job, in the user's words.
  std::string openFailure() const;
  std::string finishFailure() const;

  QPrinter printer_;
  std::string failure_;
  bool started_ = false;
  bool toMemory_ = false;
  QByteArray document_;
  // The memory job: the writer goes before its buffer.
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QPdfWriter> pdf_;
  // The job drawn into a shared document, and how far it went.
  SharedPdf* shared_ = nullptr;
  size_t part_ = 0;
  enum class Part { Waiting, Drawing, Ended } partState_ = Part::Waiting;
};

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
  std::string printFailure() const override { return failure_; }
  // The file the user asked for, named in the messages when `file` is a temporary file.
  QString shownFileName;

  double canvasWidthTw() const override { return printable_.width() * twipsPerPixel(); }
  double canvasHeightTw() const override { return printable_.height() * twipsPerPixel(); }
  static constexpr int kDpi = 300;

 protected:
  QPaintDevice* device() override;
  double twipsPerPixel() const override { return 1440.0 / kDpi; }
  QPointF originPx() const override { return printable_.topLeft(); }
  void clear() override {}
  void beginOutput() override;

 private:
  // A blank sheet to draw the next page on.
  void startPage();
  // The page drawn so far as the bytes of its file; none when it could not be made.
  QByteArray finishPage(const std::string& title);
  Format format_;
  QString file_;
  QSize paper_;      // the whole sheet, in pixels
  QRectF printable_; // the printer's printable area on it
  QImage image_;
  QBuffer svgBytes_;
  std::unique_ptr<QSvgGenerator> svg_;
  std::string failure_;
  bool started_ = false;
  // The pages finished before the last, in order.
  std::vector<QByteArray> pages_;
  std::vector<std::string> following_;
};
