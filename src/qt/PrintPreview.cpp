// The print preview: Qt's preview dialog, its pages drawn by the program's own print passes.
#include <QApplication>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "qt/PrinterSurface.h"
#include "qt/QtPlatform.h"

namespace {

// A page drawn on the printer the preview hands over: the preview's own, or a real printer's when
// its print button is used. The preview owns the job; the page only paints.
class PreviewPage : public PainterSurface {
 public:
  explicit PreviewPage(QPrinter& printer) : printer_(printer) {}
  ~PreviewPage() override { endPainting(); }
  // A pass that ends its page and draws again prints a page more (the cutting plan's several pages);
  // the job itself ends with the preview's drawing.
  void EndDoc() override { turn_ = true; }
  double canvasWidthTw() const override { return printer_.pageRect(QPrinter::Inch).width() * 1440; }
  double canvasHeightTw() const override { return printer_.pageRect(QPrinter::Inch).height() * 1440; }

 protected:
  QPaintDevice* device() override { return &printer_; }
  double twipsPerPixel() const override { return 1440.0 / printer_.resolution(); }
  void clear() override {}
  void beginOutput() override {
    if (!turn_) return;
    turn_ = false;
    if (painter_ && painter_->isActive()) printer_.newPage();
  }

 private:
  QPrinter& printer_;
  bool turn_ = false;
};

}  // namespace

void QtPlatform::printPreview(const std::string& title, const std::function<void(DrawingSurface&)>& draw) {
  // The page as the printer gets it: A4 at the print quality the drawing asks for.
  QPrinter printer(QPrinter::HighResolution);
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A4));
  QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
  preview.setWindowTitle(QString::fromStdString(title));
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this, &draw](QPrinter* target) {
    PreviewPage page(*target);
    // The figures as the printed page writes them, in the user's locale.
    page.locale = locale();
    draw(page);
  });
  // Large enough to read the page, never larger than the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    preview.resize(QSize(900, 1000).boundedTo(screen->availableGeometry().size() * 0.95));
  preview.exec();
}
