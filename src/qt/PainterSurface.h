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

  // Where the canvas's top-left corner lies on the device, in device pixels.
  virtual QPointF originPx() const { return {}; }

  // The painter on the device, opened on first use; null while the device refuses to open.
  QPainter* painter();
  QPointF px(PointTw p) const { return QPointF{p.x / twipsPerPixel(), p.y / twipsPerPixel()} + originPx(); }
  std::unique_ptr<QPainter> painter_;
};

// The persistent canvas of a window: drawn once per change, shown from memory on every repaint.
class CanvasSurface : public PainterSurface {
 public:
  CanvasSurface(int widthPx, int heightPx, double twipsPerPixel, QColor background);
  // The painting in progress ends before the image goes.
  ~CanvasSurface() override;
  // The picture as it stands; ends any painting in progress.
  const QImage& image();
  // Asks the view to repaint the part of the canvas given, in pixels: what was drawn since the last
  // clear and what that clear erased. Only that part is repainted, with the controls lying on it.
  std::function<void(const QRect&)> changed;

  double canvasWidthTw() const override { return widthPx_ * tpp_; }
  double canvasHeightTw() const override { return heightPx_ * tpp_; }
  double lineHeightTw(const FontSpec& font) const override;
  // False until the picture is first asked for (the window shown or grabbed): a window that stays
  // hidden owns no image, whatever is drawn on it meanwhile.
  bool holdsPicture() const { return !image_.isNull(); }

 protected:
  QPaintDevice* device() override { return &pixels(); }
  double twipsPerPixel() const override { return tpp_; }
  void clear() override;
  void segment(PointTw a, PointTw b, const Pen& pen) override;
  void rectangle(PointTw a, PointTw b, const Pen& pen, bool filled) override;
  void arc(PointTw centre, double radiusTw, double a0, double a1, bool full, const Pen& pen) override;
  void text(PointTw topLeft, const std::string& text, const FontSpec& font, Rgb colour) override;

 private:
  // The image, made at its first use with what was drawn before it painted in.
  QImage& pixels();
  int widthPx_, heightPx_;
  QImage image_;
  double tpp_;
  QColor background_;
  // What was drawn since the last clear while there was no image yet, in order.
  struct Pending {
    DrawOp::Kind kind;
    PointTw a, b;
    double radius, a0, a1;
    Pen pen;
    std::string text;
    FontSpec font;
    Rgb colour;
  };
  std::vector<Pending> pending_;
  // Marks the pixels of `r` (pen included) as drawn and asks for their repaint.
  void touch(QRectF r, double pad);
  QRect drawn_;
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
  void EndDoc() override;
  std::string printFailure() const override { return failure_; }
  bool jobOpen() const { return painter_ != nullptr; }
  // True once the last job opened its printer or file, even if it failed later.
  bool jobStarted() const { return started_; }
  // How many more passes continue the document on new pages: their EndDoc turns the page
  // instead of ending the job (several printed pages in one PDF).
  int pagesToFollow = 0;
  // A PDF file's title and author, written when its document ends; none without an author.
  std::string documentTitle, documentAuthor;
  // The file the user asked for, named in the messages when the job writes a temporary file.
  QString shownFileName;

  double canvasWidthTw() const override;
  double canvasHeightTw() const override;

 protected:
  QPaintDevice* device() override { return pdf_ ? static_cast<QPaintDevice*>(pdf_.get()) : &printer_; }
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
};

// A whole printed page as a picture (PNG at 300 dpi) or as SVG: the A4 sheet, the drawing placed
// on it as the printer places its printable area. EndDoc writes the file, every write checked.
class PageSurface : public PainterSurface {
 public:
  enum class Format { Png, Svg };
  PageSurface(Format format, QString file);
  ~PageSurface() override;
  void EndDoc() override;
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
  Format format_;
  QString file_;
  QSize paper_;      // the whole sheet, in pixels
  QRectF printable_; // the printer's printable area on it
  QImage image_;
  QBuffer svgBytes_;
  std::unique_ptr<QSvgGenerator> svg_;
  std::string failure_;
  bool started_ = false;
};
