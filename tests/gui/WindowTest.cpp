// The real main window offscreen: built from its form, mirrored both ways, painted from memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QRegion>
#include <QTest>

#include "Desktop.h"
#include "drawing/DrawingSurface.h"
#include "commands/CustomerSheet.h"
#include "desktop/Vantora.h"
#include "commands/Redessin.h"
#include "program/Program.h"
#include "qt/AnyButton.h"
#include "qt/FormWindow.h"
#include "qt/CanvasSurface.h"
#include "qt/Fonts.h"
#include "qt/PrinterSurface.h"
#include "qt/Png.h"
#include "qt/QtPlatform.h"

namespace {

TEST(Window, OptionsPanelShownAndHiddenByItsButtons) {
  Desktop d;
  QWidget* field = d.widget("RecBatDormw");
  ASSERT_NE(field, nullptr);
  d.program->DESSIN.setVisible("RecBatDormw", false);
  QTest::mouseClick(static_cast<AnyButton*>(d.widget("Cmd_Options")), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(field->isVisible());
  EXPECT_TRUE(d.widget("FramePetitsBois")->isVisible());
  EXPECT_FALSE(d.widget("Mbw")->isVisible());
  QTest::mouseClick(static_cast<AnyButton*>(d.widget("Cmd_FermeOptions")), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(d.program->DESSIN.at("RecBatDormw").visible);
  EXPECT_FALSE(field->isVisible());
}

TEST(Window, TypingReachesTheFormAndTheFormReachesTheWidgets) {
  Desktop d;
  auto* client = qobject_cast<QLineEdit*>(d.widget("Clientw"));
  ASSERT_NE(client, nullptr);
  client->clear();
  QTest::keyClicks(client, "Dupont");
  EXPECT_EQ(d.program->DESSIN.text("Clientw"), "Dupont");
  d.program->DESSIN.setCheck("CheckTOMw", 1);
  EXPECT_TRUE(qobject_cast<QCheckBox*>(d.widget("CheckTOMw"))->isChecked());
  EXPECT_EQ(qobject_cast<QCheckBox*>(d.widget("Check_PX"))->checkState(), Qt::PartiallyChecked);
  EXPECT_FALSE(d.widget("Check_PX")->isEnabled());
}

TEST(Window, EnterInAFieldRedrawsAndCtrlZInItUndoesTheProgramsStep) {
  Desktop d;
  auto* rayon = qobject_cast<QLineEdit*>(d.widget("Rayonw"));
  ASSERT_NE(rayon, nullptr);
  const std::string before = d.program->DESSIN.text("Rayonw");
  d.main->activateWindow();
  rayon->setFocus();
  rayon->selectAll();
  QTest::keyClicks(rayon, "950");
  EXPECT_EQ(d.program->DESSIN.text("Rayonw"), "950");
  QTest::keyClick(rayon, Qt::Key_Return);
  EXPECT_EQ(d.program->m.Rayon, 950);
  // The window's title marks the change; Ctrl+Z in the field is the program's undo, not the field's.
  EXPECT_TRUE(d.main->windowTitle().endsWith(" *"));
  QTest::keySequence(d.main, QKeySequence::Undo);
  QApplication::processEvents();
  EXPECT_EQ(d.program->DESSIN.text("Rayonw"), before);
  EXPECT_EQ(rayon->text().toStdString(), before);
}

TEST(Window, CanvasKeepsItsPictureUntilCls) {
  Desktop d;
  DrawingSurface& canvas = *d.program->canvas;
  canvas.setScaleMode(1);
  canvas.DrawWidth = 2;
  canvas.Line(4, 1500, 1500, 3000, 1500);
  auto& surface = static_cast<CanvasSurface&>(canvas);
  QColor drawn = surface.image().pixelColor(150, 100);
  EXPECT_EQ(drawn, QColor(0, 0, 0));
  d.main->hide();
  d.main->show();
  // Shown again at the same size, the window does not draw its door anew over the canvas.
  QTest::qWait(80);
  EXPECT_EQ(surface.image().pixelColor(150, 100), QColor(0, 0, 0));
  canvas.Cls();
  EXPECT_EQ(surface.image().pixelColor(150, 100), QColor(255, 255, 255));
}

TEST(Window, AWindowOwnsNoPictureOfItsCanvasAndShowsWhatWasDrawnWhileHidden) {
  Desktop d;
  ASSERT_NE(d.program->config, nullptr);  // made hidden at start, its diagrams drawn
  Form& config = d.program->config->CONFIG;
  FormWindow* profile = d.platform.window(config);
  ASSERT_NE(profile, nullptr);
  EXPECT_FALSE(profile->isVisible());
  d.platform.showWindow(config, true);
  QApplication::processEvents();
  EXPECT_FALSE(profile->canvas().holdsPicture());
  EXPECT_FALSE(d.main->canvas().holdsPicture());
  // The window shows on screen what the canvas holds, the diagrams drawn while it was hidden.
  // (the canvas alone: the controls lying on it left out)
  QImage shown(profile->canvasWidget()->size(), QImage::Format_RGB32);
  profile->canvasWidget()->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  const QImage& held = profile->canvas().image();
  EXPECT_EQ(shown, held.copy(QRect(QPoint(0, 0), shown.size())));
  QColor corner = held.pixelColor(0, 0);
  bool drawn = false;
  for (int y = 0; y < held.height() && !drawn; y += 3)
    for (int x = 0; x < held.width() && !drawn; x += 3) drawn = held.pixelColor(x, y) != corner;
  EXPECT_TRUE(drawn);
  // Cleared, it stays clear.
  profile->canvas().Cls();
  EXPECT_EQ(profile->canvas().image().pixelColor(held.width() / 2, held.height() / 2), corner);
}

TEST(Window, TheWindowsPictureIsWhatItShows) {
  Desktop d;
  OuvrirFichier(*d.program, std::string(VANTORA_DATA_DIR) + "/demo10.des");
  QApplication::processEvents();
  const QImage picture = windowPicture(d.main).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(picture, d.main->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST(Window, PicturesGoIntoPngWhole) {
  QImage picture(61, 37, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 4, y * 6, (x * y) % 256));
  picture.setDotsPerMeterX(11811);
  picture.setDotsPerMeterY(11811);
  QImage back = QImage::fromData(encodePng(picture), "PNG").convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(back, picture);
  EXPECT_EQ(back.dotsPerMeterX(), 11811);
  EXPECT_TRUE(encodePng(QImage()).isEmpty());
}

TEST(Window, ADrawingTooLongForTheListGoesOnInAnImageUntilTheClear) {
  CanvasSurface canvas(300, 200, 15, Qt::white);
  // Short strokes side by side, one more than the list keeps: the first and the last both show.
  const size_t strokes = CanvasSurface::kListedPrimitives + 1;
  for (size_t i = 0; i < strokes; ++i) {
    const double x = 150 + 15.0 * double(i % 280), y = 150 + 15.0 * double(i / 280 % 180);
    canvas.Line(DrawingSurface::Given, x, y, x, y + 15);
  }
  EXPECT_TRUE(canvas.holdsPicture());
  EXPECT_EQ(canvas.image().pixelColor(10, 10), QColor(Qt::black));
  // What the list held is in the image, on the canvas's background.
  EXPECT_EQ(canvas.image().pixelColor(5, 5), QColor(Qt::white));
  EXPECT_EQ(canvas.image().pixelColor(20, 10), QColor(Qt::black));
  QImage screen(300, 200, QImage::Format_RGB32);
  QPainter p(&screen);
  canvas.paint(p, screen.rect());
  p.end();
  EXPECT_EQ(screen, canvas.image());
  canvas.Cls();
  EXPECT_FALSE(canvas.holdsPicture());
  EXPECT_EQ(canvas.image().pixelColor(10, 10), QColor(Qt::white));
}

TEST(Window, LevelAndPlumbStrokesCoverWhatTheStrokerWould) {
  // The canvas fills them as rectangles; a painter strokes them. Same pixels, whatever the width (a
  // thin one included), the cap (square, or flat for white and thin), the direction, and the
  // fractions of a pixel.
  struct Case {
    double x1, y1, x2, y2;
    int width;
    Rgb colour;
  };
  const Case cases[] = {{1000, 1007, 2993, 1007, 2, {0, 0, 0}},   {2993, 1500, 1000, 1500, 3, {0, 0, 0}},
                        {1511, 400, 1511, 2600, 4, {0, 0, 0}},    {1504, 2600, 1504, 407, 5, {0, 0, 0}},
                        {1000, 1238, 2993, 1238, 2, {255, 255, 255}}, {1622, 400, 1622, 2600, 4, {255, 255, 255}},
                        {1000, 1007, 2993, 1007, 1, {0, 0, 0}},   {2993, 1500, 1000, 1500, 1, {0, 0, 0}},
                        {1511, 400, 1511, 2600, 1, {0, 0, 0}},    {1504, 2600, 1504, 407, 1, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " w" << c.width);
    CanvasSurface canvas(300, 200, 15, Qt::gray);
    canvas.DrawWidth = int16_t(c.width);
    canvas.Line(DrawingSurface::Given | DrawingSurface::Colour, c.x1, c.y1, c.x2, c.y2, c.colour);
    QImage stroked(300, 200, QImage::Format_RGB32);
    stroked.fill(Qt::gray);
    QPainter p(&stroked);
    QPen pen(QColor(c.colour.r, c.colour.g, c.colour.b));
    pen.setWidth(c.width);
    pen.setJoinStyle(Qt::MiterJoin);
    QPointF from(c.x1 / 15, c.y1 / 15), to(c.x2 / 15, c.y2 / 15);
    if (c.width == 1) {
      pen.setCapStyle(Qt::FlatCap);
    } else if (c.colour == Rgb{255, 255, 255}) {
      pen.setCapStyle(Qt::FlatCap);
      const QPointF step = (to - from) * (c.width / 2.0 / QLineF(from, to).length());
      from += step;
      to -= step;
    } else {
      pen.setCapStyle(Qt::SquareCap);
    }
    p.setPen(pen);
    p.drawLine(from, to);
    p.end();
    EXPECT_EQ(canvas.image(), stroked);
  }
}

TEST(Window, OutlinesCoverWhatTheStrokerWould) {
  // The canvas fills a solid outline as four bands; a painter strokes it. Same pixels, thin or
  // thick, corner to corner either way round, whole pixels or fractions of one.
  struct Case {
    double x1, y1, x2, y2;
    int width;
  };
  const Case cases[] = {{1500, 1500, 3000, 2400, 1}, {3007, 2411, 1492, 1503, 1}, {1500, 1500, 3000, 2400, 2},
                        {1507, 1496, 2993, 2404, 3}, {1500, 1500, 1530, 2400, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " w" << c.width);
    CanvasSurface canvas(300, 200, 15, Qt::gray);
    canvas.DrawWidth = int16_t(c.width);
    canvas.Line(DrawingSurface::Given | DrawingSurface::Box, c.x1, c.y1, c.x2, c.y2);
    QImage stroked(300, 200, QImage::Format_RGB32);
    stroked.fill(Qt::gray);
    QPainter p(&stroked);
    QPen pen(Qt::black);
    pen.setWidth(c.width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.drawRect(QRectF(QPointF(c.x1 / 15, c.y1 / 15), QPointF(c.x2 / 15, c.y2 / 15)));
    p.end();
    EXPECT_EQ(canvas.image(), stroked);
  }
}

TEST(Window, ThickArcsAndCirclesCoverWhatTheStrokerWouldToTheirEdges) {
  // The canvas fills them as bands between two circles; a painter strokes them with a flat cap,
  // offsetting Bézier pieces that fall a little inside the true band. The few pixels that differ lie
  // along the stroke's edges, whatever the radius, the width, the quarter the ends lie in and the
  // fractions of a pixel; a full turn and an arc through angle 0 included.
  struct Case {
    double x, y, radius, a0, a1;  // twips, radians; a0 == a1 == 0 for a full circle
    int width;
  };
  const double pi = M_PI;
  const Case cases[] = {{2250, 1500, 1200, 0.2, 2.9, 2},      {2253, 1507, 1185, 3.3, 6.1, 2},
                        {2250, 2500, 1400, 0.5, 2.6, 3},      {2250, 1508, 600, 5.5, 0.7, 2},
                        {2241, 1500, 30, 0, 0, 2},            {2250, 1500, 1333, 0, 0, 4},
                        {2250, 2900, 1800, 0, pi, 2},         {2250, 1500, 45, 1.0, 2.0, 3},
                        {2250, 1500, 900, pi / 2, pi, 5},     {300, 1500, 3000, -0.2 + 2 * pi, 0.3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r" << c.radius << " " << c.a0 << ".." << c.a1
                                    << " w" << c.width);
    const bool full = c.a0 == 0 && c.a1 == 0;
    CanvasSurface canvas(300, 200, 15, Qt::gray);
    canvas.DrawWidth = int16_t(c.width);
    canvas.Circle(full ? 0 : 192, c.x, c.y, c.radius, c.a0, c.a1);
    QImage stroked(300, 200, QImage::Format_RGB32);
    stroked.fill(Qt::gray);
    QPainter p(&stroked);
    QPen pen(Qt::black);
    pen.setWidth(c.width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    const double r = c.radius / 15;
    const QRectF box(c.x / 15 - r, c.y / 15 - r, 2 * r, 2 * r);
    if (full) {
      p.drawEllipse(box);
    } else {
      const double span = c.a1 >= c.a0 ? c.a1 - c.a0 : c.a1 - c.a0 + 2 * pi;
      p.drawArc(box, int(std::lround(c.a0 * 180 / pi * 16)), int(std::lround(span * 180 / pi * 16)));
    }
    p.end();
    const QImage drawn = canvas.image();
    const QRgb blank = QColor(Qt::gray).rgb();
    const auto inkedBoth = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < drawn.width() && y < drawn.height() && stroked.pixel(x, y) != blank &&
             drawn.pixel(x, y) != blank;
    };
    int inked = 0, differing = 0, away = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) {
        inked += stroked.pixel(x, y) != blank;
        if (drawn.pixel(x, y) != stroked.pixel(x, y)) {
          ++differing;
          away += !inkedBoth(x - 1, y) && !inkedBoth(x + 1, y) && !inkedBoth(x, y - 1) && !inkedBoth(x, y + 1);
        }
      }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(away, 0);
    EXPECT_LE(differing, inked / 15 + 2) << "of " << inked;
  }
}

TEST(Window, TheCanvasAsksToRepaintEveryPixelItChangesAndNoMore) {
  // A real door, its options and texts in every face, on the main window's canvas.
  Desktop d;
  auto& canvas = static_cast<CanvasSurface&>(*d.program->canvas);
  QRegion asked;
  canvas.changed = [&](const QRect& part) { asked |= part; };
  QImage before;
  auto unasked = [&](const QImage& now) {
    int outside = 0;
    for (int y = 0; y < now.height(); ++y)
      for (int x = 0; x < now.width(); ++x)
        if (now.pixel(x, y) != before.pixel(x, y) && !asked.contains(QPoint(x, y))) ++outside;
    return outside;
  };
  for (const char* sheet : {"demo10.des", "demo03.des", "demo01.des"}) {
    SCOPED_TRACE(sheet);
    // From a blank canvas, so that nothing erased hides what the drawing itself asks for.
    canvas.Cls();
    before = canvas.image().copy();
    asked = QRegion();
    OuvrirFichier(*d.program, std::string(VANTORA_DATA_DIR) + "/" + sheet);
    canvas.Font = "Swis721 BlkOul BT";
    canvas.FontSize = 30;
    canvas.CurrentX = 600;
    canvas.CurrentY = 600;
    canvas.Print("VANTORA");
    const QImage& now = canvas.image();
    EXPECT_EQ(unasked(now), 0);
    // The part asked for is the drawing, not the whole canvas.
    EXPECT_LT(asked.boundingRect().width() * asked.boundingRect().height(), now.width() * now.height());
  }
  before = canvas.image().copy();
  // A clear asks for what it erased.
  asked = QRegion();
  canvas.Cls();
  EXPECT_EQ(unasked(canvas.image()), 0);
}

// A window closed or a program quitting right after a drawing, before any repaint.
TEST(Window, SurfacesGoWhileTheirPaintingIsOpen) {
  {
    CanvasSurface canvas(200, 100, 15, Qt::white);
    canvas.Line(4, 0, 0, 1500, 1500);
  }
  {
    PrinterSurface page;
    QTemporaryDir dir;
    page.printer().setOutputFormat(QPrinter::PdfFormat);
    page.printer().setOutputFileName(dir.filePath("abandon.pdf"));
    page.Line(4, 0, 0, 1500, 1500);
  }
  SUCCEED();
}

TEST(Window, FacesResolveToInstalledFacesOfTheSameKind) {
  struct Case {
    const char* face;
    const char* family;
  } cases[] = {{"Times New Roman", "Liberation Serif"},
               {"Arial", "Liberation Sans"},
               {"MS Sans Serif", "Liberation Sans"},
               {"Rockwell", "Roboto Slab"},
               {"Swis721 BlkOul BT", "Liberation Sans"}};
  for (const auto& c : cases) {
    QFontInfo info(qtFont({c.face, 10, false, false}));
    EXPECT_EQ(info.family().toStdString(), c.family) << c.face;
  }
}

// A page of 300 dots per inch in memory, as the printer's.
class PageImage : public PainterSurface {
 public:
  PageImage() : image_(1200, 400, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    image_.setDotsPerMeterX(11811);
    image_.setDotsPerMeterY(11811);
  }
  double canvasWidthTw() const override { return image_.width() * 4.8; }
  double canvasHeightTw() const override { return image_.height() * 4.8; }
  // Height in pixels of the ink between the rows first and last.
  int inkHeight(int first, int last) {
    endPainting();
    int top = -1, bottom = -1;
    for (int y = first; y < last; ++y)
      for (int x = 0; x < image_.width(); ++x)
        if (qGray(image_.pixel(x, y)) < 128) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
    return top < 0 ? 0 : bottom - top + 1;
  }

 protected:
  QPaintDevice* device() override { return &image_; }
  double twipsPerPixel() const override { return 4.8; }
  void clear() override {}

 private:
  QImage image_;
};

TEST(Window, OutlinedTitleHasTheSizeOfItsPoints) {
  PageImage page;
  page.FontSize = 14;
  page.FontBold = true;
  page.Font = "Swis721 BlkOul BT";
  page.CurrentX = 100, page.CurrentY = 100;
  page.Print("DESSIN");
  page.Font = "Arial";
  page.CurrentX = 100, page.CurrentY = 1000;
  page.Print("DESSIN");
  const int outlined = page.inkHeight(0, 200), plain = page.inkHeight(200, 400);
  ASSERT_GT(plain, 30);  // 14 points of capitals at 300 dpi: about 42 pixels
  EXPECT_NEAR(outlined, plain, plain * 0.15);
}

TEST(Window, PrinterPageWritesAPdf) {
  QTemporaryDir dir;
  QtPlatform platform;
  auto& page = static_cast<PrinterSurface&>(platform.printer());
  page.printer().setOutputFormat(QPrinter::PdfFormat);
  page.printer().setOutputFileName(dir.filePath("page.pdf"));
  page.PrintQuality = 300;
  page.PaperSize = 9;
  page.CurrentX = 300;
  page.CurrentY = 500;
  page.Print();
  page.setScaleMode(0);
  page.DrawWidth = 4;
  page.Line(22, 300, 500, 10900, 15800, Rgb{0, 0, 0});
  page.EndDoc();
  EXPECT_EQ(page.printer().resolution(), 300);
  QFile pdf(dir.filePath("page.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// One small job printed to `path`; the failure the page then reports.
std::string printJob(PrinterSurface& page, const QString& path) {
  page.printer().setOutputFileName(path);
  page.CurrentX = 300;
  page.CurrentY = 500;
  page.Print("VANTORA");
  page.EndDoc();
  return page.printFailure();
}

TEST(Window, PrinterPageTellsWhyItsFileWasNotWrittenUntilTheNextJob) {
  QTemporaryDir dir;
  QtPlatform platform;
  auto& page = static_cast<PrinterSurface&>(platform.printer());
  page.printer().setOutputFormat(QPrinter::PdfFormat);
  auto printTo = [&](const QString& path) { return printJob(page, path); };
  const std::string folder = dir.path().toStdString();
  struct Case {
    QString path;
    std::string failure;
  } cases[] = {
      {dir.filePath("absent/page.pdf"), "Impossible d'écrire le fichier « " + folder +
                                            "/absent/page.pdf » : le dossier « " + folder + "/absent » n'existe pas."},
      {dir.path(), "Impossible d'écrire le fichier « " + folder + " » : c'est un dossier."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printTo(c.path), c.failure);
    EXPECT_FALSE(page.jobStarted());
    // The next job starts afresh.
    EXPECT_EQ(printTo(dir.filePath("page.pdf")), "");
    EXPECT_TRUE(page.jobStarted());
  }
  EXPECT_TRUE(QFile::exists(dir.filePath("page.pdf")));
}

TEST(Window, APdfPrintThatCannotBeWrittenWholeSaysWhyAndKeepsThePreviousFile) {
  QTemporaryDir dir;
  QtPlatform platform;
  auto& page = static_cast<PrinterSurface&>(platform.printer());
  page.printer().setOutputFormat(QPrinter::PdfFormat);
  auto printTo = [&](const QString& path) { return printJob(page, path); };
  const QString kept = dir.filePath("porte.pdf");
  {
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ancien PDF");
  }
  auto previous = [&] {
    QFile f(kept);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };

  EXPECT_EQ(printTo("/dev/full"), "Impossible d'écrire le fichier « /dev/full » : ce n'est pas un fichier ordinaire.");

  // A file-size limit far below a page: the write fails, as on a full disk.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 2048;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string failure = printTo(kept);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);
  EXPECT_EQ(failure, "Impossible d'écrire le fichier « " + kept.toStdString() +
                         " » : fichier trop grand pour le support. Le fichier qui portait ce nom, s'il existait, "
                         "est inchangé.");
  EXPECT_EQ(previous(), QByteArray("ancien PDF"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

  // Without the limit the same job replaces the file with a whole PDF.
  EXPECT_EQ(printTo(kept), "");
  EXPECT_TRUE(previous().startsWith("%PDF-"));
  EXPECT_TRUE(previous().trimmed().endsWith("%%EOF"));
}

}  // namespace

// The pages the export menus write: a PDF of as many pages as passes with its author, and the
// whole A4 sheet as SVG or as a PNG of 300 dpi.
TEST(Window, PageFilesWriteEachFormat) {
  QTemporaryDir dir;
  QtPlatform platform;
  const auto draw = [](DrawingSurface& page) {
    page.CurrentX = 300;
    page.CurrentY = 500;
    page.Print("VANTORA");
    page.DrawWidth = 4;
    page.Line(DrawingSurface::Given, 300, 1000, 10900, 1000);
    page.EndDoc();
  };

  // A file of the given format at `name` in the folder; the rest as a page file has it by default.
  const auto settings = [&dir](PageFileSettings::Format format, const char* name) {
    PageFileSettings s;
    s.format = format;
    s.path = dir.filePath(name).toStdString();
    return s;
  };
  PageFileSettings pdf = settings(PageFileSettings::Pdf, "dossier.pdf");
  pdf.pages = 2;
  pdf.title = "Dossier Dupont";
  pdf.author = "Menuiserie Lefèvre";
  auto dossier = platform.pageFile(pdf);
  draw(*dossier);
  draw(*dossier);
  EXPECT_EQ(dossier->printFailure(), "");
  QFile file(dir.filePath("dossier.pdf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes.count("/Type /Page\n"), 2) << "two pages";
  // "Lefèvre" in UTF-16: the accent survives.
  EXPECT_TRUE(bytes.contains("/Author <FEFF004D0065006E00750069007300650072006900650020004C0065006600E8007600720065>"));
  EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));

  auto svg = platform.pageFile(settings(PageFileSettings::Svg, "page.svg"));
  draw(*svg);
  EXPECT_EQ(svg->printFailure(), "");
  QFile svgFile(dir.filePath("page.svg"));
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  const QByteArray svgBytes = svgFile.readAll();
  EXPECT_TRUE(svgBytes.contains("<svg") && svgBytes.contains("VANTORA"));

  auto png = platform.pageFile(settings(PageFileSettings::Png, "page.png"));
  draw(*png);
  EXPECT_EQ(png->printFailure(), "");
  QImage image(dir.filePath("page.png"));
  EXPECT_EQ(image.size(), QSize(2480, 3508));
  // The line lies where the printer puts it: its printable area starts below the sheet's margin.
  QPrinter layout(QPrinter::HighResolution);
  layout.setOutputFormat(QPrinter::PdfFormat);
  layout.setResolution(300);
  layout.setPageSize(QPageSize(QPageSize::A4));
  const double expected = layout.pageRect(QPrinter::DevicePixel).top() + 1000 / 4.8;
  int firstInk = -1;
  for (int y = 0; y < image.height() && firstInk < 0; ++y)
    if (qGray(image.pixel(1240, y)) < 128) firstInk = y;
  EXPECT_GT(layout.pageRect(QPrinter::DevicePixel).top(), 0);
  EXPECT_NEAR(firstInk, expected, 3);
  // Its resolution goes with it: 300 dpi.
  EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 0.5);

  // A file that cannot be written is told, in French, by the name the user chose.
  PageFileSettings absent = settings(PageFileSettings::Png, "absent/.page.png.tmp");
  absent.shownPath = dir.filePath("absent/page.png").toStdString();
  auto nowhere = platform.pageFile(absent);
  draw(*nowhere);
  EXPECT_NE(nowhere->printFailure().find("« " + absent.shownPath + " »"), std::string::npos)
      << nowhere->printFailure();
}
