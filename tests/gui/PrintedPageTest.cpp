// The printed elevation as a raster of 300 dots per inch: joints blanked, outlines left whole.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <sstream>

#include "commands/CustomerSheet.h"
#include "desktop/Vantora.h"
#include "commands/Redessin.h"
#include "platform/ScriptedPlatform.h"
#include "drawing/RecordingSurface.h"
#include "qt/Fonts.h"
#include "qt/PageSurface.h"
#include "qt/PrinterSurface.h"
#include "report/Export.h"
#include "core/PageGeometry.h"

namespace {

constexpr double kTwipsPerDot = 1440.0 / 300;

// An A4 page of 300 dots per inch in memory, painted as the printer's page is.
class A4Raster : public PainterSurface {
 public:
  A4Raster() : image_(2480, 3508, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    image_.setDotsPerMeterX(11811);
    image_.setDotsPerMeterY(11811);
  }
  double canvasWidthTw() const override { return image_.width() * kTwipsPerDot; }
  double canvasHeightTw() const override { return image_.height() * kTwipsPerDot; }
  void EndDoc() override { endPainting(); }
  bool ink(int x, int y) const { return qGray(image_.pixel(x, y)) < 128; }
  // Dark dots of the column x between the rows y0 and y1, both included.
  int inkInColumn(int x, int y0, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y) n += ink(x, y);
    return n;
  }
  int inkInRow(int y, int x0, int x1) const {
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += ink(x, y);
    return n;
  }

 protected:
  QPaintDevice* device() override { return &image_; }
  double twipsPerPixel() const override { return kTwipsPerDot; }
  void clear() override {}

 private:
  QImage image_;
};

int dot(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerDot)); }

// The program started headless, its print command drawing on `page`.
struct PrintBench {
  ScriptedPlatform platform{VANTORA_DATA_DIR};
  Vantora p;
  explicit PrintBench(DrawingSurface& page) : p((prepare(page), platform)) { p.start(); }
  void prepare(DrawingSurface& page) {
    platform.dirs.userData.clear();
    platform.printerSurface = &page;
  }
  void print() {
    platform.printAnswers.push_back(true);
    Impression(p);
  }
};

}  // namespace

// demo02: a straight frieze with the usual overlap, its moulding's ends on the stiles' edges, and a
// handle on the left whose plate the white strokes cross.
TEST(PrintedPage, StraightFriezeIsClosedAndTheHandleOutlineUnbroken) {
  A4Raster page;
  PrintBench b(page);
  Vantora& p = b.p;
  ASSERT_TRUE(OuvrirFichier(p, VANTORA_DATA_DIR "/demo02.des"));
  ASSERT_EQ(p.m.Check_FriseDR, 1);
  b.print();
  ASSERT_EQ(p.m.EtatDessin, 0);

  // The door's coordinates placed on the page's twips as the print placed them; the model stays
  // in millimetres, at the scale the print used.
  const Geometry g = surLaPage(p.geo);
  const DoorModel& m = p.m;
  const double E = m.Echelle, rGC = m.rGC * E;
  const int thick = 4;
  const double yf1 = g.YAxeTRmil - m.Frise * E / 2, yf2 = g.YAxeTRmil + m.Frise * E / 2, mf = g.MoulFrise;
  ASSERT_NEAR(g.XBatG - rGC + mf, g.XBatG, 1e-6) << "the moulding's end lies on the stile's edge";
  // The handle lies across the left end, which it hides between its edges.
  const double yh = g.YAxePoignee - 8 * E, yb = g.YAxePoignee + 8 * E;
  for (double x : {g.XBatG, g.XBatD}) {
    SCOPED_TRACE("moulding end at x = " + std::to_string(dot(x)));
    int broken = 0;
    for (int y = dot(yf1 + mf) + thick; y <= dot(yf2 - mf) - thick; ++y) {
      if (x == g.XBatG && y >= dot(yh) - thick && y <= dot(yb) + thick) continue;
      if (page.inkInRow(y, dot(x) - thick, dot(x) + thick) < thick - 1) ++broken;
    }
    EXPECT_EQ(broken, 0);
  }

  // The handle's outline keeps its whole width along its top and bottom edges, white strokes or not.
  const double x0 = g.XAxeRBloc - 8 * E, x1 = g.XAxeRBloc + 102 * E;
  for (double y : {yh, yb}) {
    SCOPED_TRACE("handle edge at y = " + std::to_string(dot(y)));
    int notched = 0;
    for (int x = dot(x0) + thick; x <= dot(x1) - thick; ++x)
      if (page.inkInColumn(x, dot(y) - thick, dot(y) + thick) < thick - 1) ++notched;
    EXPECT_EQ(notched, 0);
  }
  // Where the white strokes crossed, inside the handle, the stile's edge is gone.
  const int inside = dot(g.YAxePoignee);
  EXPECT_EQ(page.inkInRow(inside, dot(g.XBatG - rGC) - 1, dot(g.XBatG - rGC) + 1), 0);
}

namespace {

// The printed page recorded, its texts measured with the fonts the printer uses.
class MeasuredPage : public RecordingSurface {
 public:
  MeasuredPage() : RecordingSurface(11906, 16838), device_(8, 8, QImage::Format_RGB32) {
    device_.setDotsPerMeterX(11811);
    device_.setDotsPerMeterY(11811);
  }
  double textWidthTw(const FontSpec& font, const std::string& text) const override {
    QFontMetricsF fm(qtFont(font), const_cast<QImage*>(&device_));
    return fm.horizontalAdvance(QString::fromStdString(text)) * kTwipsPerDot;
  }

 private:
  QImage device_;
};

}  // namespace

// An arched two-panel door with frieze, weather bar and glazing bars has the longest model code;
// every text of the title block still ends before the divider of its cell.
TEST(PrintedPage, TitleBlockTextsEndInsideTheirCells) {
  MeasuredPage page;
  PrintBench b(page);
  Vantora& p = b.p;
  p.DESSIN.setText("Clientw", "M. et Mme Dupont-Vasseur, 12 rue des Charpentiers");
  p.DESSIN.click("MOD_2P1Vx");
  p.DESSIN.setCheck("MOD_CINTREw", 1);
  p.DESSIN.setCheck("CheckFrisew", 1);
  p.DESSIN.setCheck("CheckJetEauw", 1);
  p.DESSIN.setCheck("Check_PetitsBoisw", 1);
  p.DESSIN.setText("Hautw", "2600");
  b.print();
  ASSERT_EQ(p.m.EtatDessin, 0);

  // Cells of the title block: where their texts start and the divider that ends them (page twips).
  const struct {
    double left, top, right;
  } cells[] = {{170, 14155, 1600},  {1760, 14155, 7250},  {7360, 14155, 10540}, {170, 14545, 4590},
               {4700, 14545, 7250}, {7360, 14545, 8710},  {8820, 14545, 10540}, {170, 14940, 4590},
               {4700, 14940, 7250}, {7500, 14980, 10540}, {170, 13900, 10540}};
  const double x0 = 300, y0 = 500;
  int seen = 0;
  bool longCode = false;
  for (const DrawOp& op : page.ops) {
    if (op.kind != DrawOp::Text || op.text.empty()) continue;
    for (const auto& c : cells) {
      if (std::abs(op.a.x - (x0 + c.left)) > 1 || std::abs(op.a.y - (y0 + c.top)) > 1) continue;
      ++seen;
      longCode |= op.text.find("CINTRE_2 PANNEAUX B 1 VITRE H_FR_SE_PB_") != std::string::npos;
      EXPECT_LE(op.a.x + page.textWidthTw(op.font, op.text), x0 + c.right) << op.text << " " << op.font.size;
      EXPECT_GE(op.font.size, 6) << op.text;
    }
  }
  EXPECT_GE(seen, 9);
  EXPECT_TRUE(longCode);

  // The title stands in the middle of the frame's inner edges.
  for (const DrawOp& op : page.ops)
    if (op.text == "DESSIN D'UNE PORTE D'ENTREE EN BOIS MASSIF") {
      EXPECT_NEAR(op.a.x + page.textWidthTw(op.font, op.text) / 2, x0 + 5300, 2);
    }
}

// A page written as a picture is painted band after band, in grey when nothing on it has a colour:
// the picture is the page painted whole in colour, as a printer paints it. Qt's painter may end a
// one-pixel stroke that runs out of a band a pixel differently at a corner: a few single pixels may
// differ, each beside ink in both pictures, never a stroke or a letter.
TEST(PrintedPage, APicturePaintedInBandsIsThePagePaintedWhole) {
  QTemporaryDir dir;
  const ExportSettings settings{VANTORA_DATA_DIR, NumberLocale{','}, "13/12/2026"};
  for (const char* sheet : {"demo02.des", "demo10.des", "demo12.des"})
    for (ExportedPage page : {ExportedPage::Elevation, ExportedPage::Sheet}) {
      SCOPED_TRACE(std::string(sheet) + (page == ExportedPage::Sheet ? " fiche" : " élévation"));
      const auto picture = [&](bool whole, const QString& name) {
        PageSurface surface(PageSurface::Format::Png, dir.filePath(name));
        if (whole) {
          surface.bandRows = 1 << 20;
          surface.greyWhenPossible = false;
        }
        std::ostringstream err;
        EXPECT_EQ(exportPage(std::string(VANTORA_DATA_DIR) + "/" + sheet, settings, surface, err, page), 0) << err.str();
        surface.EndDoc();
        return QImage(dir.filePath(name));
      };
      const QImage bands = picture(false, "bandes.png"), whole = picture(true, "entiere.png");
      ASSERT_FALSE(bands.isNull());
      ASSERT_EQ(bands.size(), whole.size());
      EXPECT_EQ(bands.dotsPerMeterX(), whole.dotsPerMeterX());
      // A grey file only where the whole page shows no colour.
      const QImage rgb = whole.convertToFormat(QImage::Format_RGB32), banded = bands.convertToFormat(QImage::Format_RGB32);
      bool coloured = false;
      // Ink among the eight neighbours of a pixel.
      const auto inkBeside = [](const QImage& image, int x, int y) {
        for (int yy = std::max(0, y - 1); yy <= std::min(image.height() - 1, y + 1); ++yy)
          for (int xx = std::max(0, x - 1); xx <= std::min(image.width() - 1, x + 1); ++xx)
            if ((xx != x || yy != y) && qGray(image.pixel(xx, yy)) < 128) return true;
        return false;
      };
      int differing = 0, alone = 0;
      for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(banded.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
          coloured = coloured || qRed(a[x]) != qGreen(a[x]) || qGreen(a[x]) != qBlue(a[x]);
          if (a[x] == b[x]) continue;
          ++differing;
          alone += !inkBeside(rgb, x, y) || !inkBeside(banded, x, y);
        }
      }
      EXPECT_EQ(bands.format() == QImage::Format_Grayscale8, !coloured);
      EXPECT_LE(differing, 8);
      EXPECT_EQ(alone, 0);
    }
}
