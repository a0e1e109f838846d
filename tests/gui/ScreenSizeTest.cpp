// The windows on screens from a large desktop down to a small laptop's: every control inside the
// window, every caption whole in its box; the drawing zoomed and fitted again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QLineEdit>
#include <QWheelEvent>
#include <memory>
#include <utility>
#include <vector>

#include "about/About.h"
#include "cutplan_window/PlanWindow.h"
#include "fabrication_window/Cotations.h"
#include "commands/FileCommands.h"
#include "desktop/Vantora.h"
#include "program/Program.h"
#include "qt/AnyButton.h"
#include "qt/FormWindow.h"
#include "qt/QtPlatform.h"

namespace {

// A desktop of the size given, its usable area above a 40-pixel task bar; a window on it as a window
// manager maximises it, its title bar included.
class ScreenOf : public QtPlatform {
 public:
  ScreenOf(int width, int height) : width_(width), height_(height) {
    silentMessages = true;
    helpFolder = VANTORA_HELP_DIR;
  }
  ScreenMetrics screen() override {
    ScreenMetrics m = QtPlatform::screen();
    m.left = 0;
    m.top = height_ - 40;
    m.right = width_;
    m.bottom = height_;
    m.screenHeightPx = height_;
    return m;
  }

 private:
  int width_, height_;
};

// The program on that desktop, its main window maximised; the window goes with it.
struct On {
  ScreenOf platform;
  std::unique_ptr<Vantora> program;
  FormWindow* main = nullptr;
  On(int width, int height) : platform(width, height) {
    program = std::make_unique<Vantora>(platform);
    main = platform.window(program->DESSIN);
  }
  ~On() {
    program.reset();
    delete main;
  }
};

void maximiseOn(FormWindow& window, int width, int height) {
  window.showNormal();
  window.resize(width, height - 40 - QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
  QApplication::processEvents();
}

// What a control shows in one line, as the window writes it.
QString shownCaption(const Control& c) {
  if (c.kind == ControlKind::Label && (c.wrap || c.caption.find('\n') != std::string::npos)) return {};
  if (c.kind != ControlKind::Label && c.kind != ControlKind::CheckBox && c.kind != ControlKind::OptionButton &&
      c.kind != ControlKind::Button && c.kind != ControlKind::Frame)
    return {};
  return QString::fromStdString(c.caption).remove('&');
}

// What a control stands on, rather than beside: a panel's background, a titled box.
bool holdsOthers(const Control& c) { return c.kind == ControlKind::Shape || c.kind == ControlKind::Frame; }

// Every visible control of the form lies inside the window's canvas and shows its caption whole;
// no two of them lie over each other, and every field shows the whole height of its value (a
// number its whole width too).
void expectLaidOut(FormWindow& window, Form& form, const std::string& where) {
  const QRect canvas = window.canvasWidget()->rect();
  std::vector<std::pair<std::string, QRect>> placed;
  for (const Control& c : form.controls()) {
    QWidget* w = window.widgetFor(c.name);
    if (!w || !w->isVisible() || c.kind == ControlKind::StatusLine) continue;
    // Of a titled box, the title's letters; nothing of a panel.
    QRect box = w->geometry();
    if (c.kind == ControlKind::Frame && !c.caption.empty()) {
      const QFontMetricsF fm(w->font());
      box = QRectF(box.x() + 6, box.y() + 3, fm.horizontalAdvance(QString::fromStdString(c.caption)), fm.height())
                .toAlignedRect();
    } else if (holdsOthers(c)) {
      continue;
    }
    for (const auto& [other, at] : placed)
      EXPECT_FALSE(at.intersects(box)) << where << ": " << c.name << " sur " << other << ", de " << at.bottom() + 1
                                       << " à " << box.y() << " px vers le bas";
    placed.emplace_back(c.name, box);
    auto* field = qobject_cast<QLineEdit*>(w);
    if (!field) continue;
    const QFontMetricsF fm(field->font());
    const QRect room = captionRoom(w, c);
    EXPECT_LE(fm.height(), room.height() + 1) << where << ": " << c.name << " " << w->height() << " px";
    bool number = false;
    field->text().toDouble(&number);
    if (number) {
      EXPECT_LE(fm.horizontalAdvance(field->text()), room.width()) << where << ": " << c.name;
    }
  }
  for (const Control& c : form.controls()) {
    QWidget* w = window.widgetFor(c.name);
    if (!w || !w->isVisible() || c.kind == ControlKind::StatusLine) continue;
    // The panels' backgrounds run to the bottom of the screen, under the task bar.
    if (c.kind == ControlKind::Shape) continue;
    SCOPED_TRACE(where + ", " + c.name);
    const QRect box = w->geometry();
    EXPECT_TRUE(canvas.contains(box)) << "at " << box.x() << "," << box.y() << " " << box.width() << "x"
                                      << box.height() << ", canvas " << canvas.width() << "x" << canvas.height();
    const QString text = shownCaption(c);
    if (text.isEmpty()) continue;
    const QFontMetricsF fm(w->font());
    const QRect room = captionRoom(w, c);
    const QSizeF needs = c.kind == ControlKind::Button
                             ? fm.boundingRect(QRectF(room), Qt::AlignCenter | Qt::TextWordWrap, text).size()
                             : QSizeF(fm.horizontalAdvance(text), fm.height());
    EXPECT_LE(needs.width(), room.width()) << text.toStdString();
    EXPECT_LE(needs.height(), room.height() + 1) << text.toStdString();
    EXPECT_GE(w->font().pointSizeF(), kSmallestFont) << text.toStdString();
  }
}

// The scroll area that holds a window's canvas reaches the whole of it: every control inside the
// canvas is inside the visible area or a scroll away.
void expectCanvasReachable(FormWindow& window, const std::string& where) {
  auto* scroll = qobject_cast<QScrollArea*>(window.centralWidget());
  ASSERT_NE(scroll, nullptr) << where;
  const QSize canvas = window.canvasWidget()->size();
  const QSize shown = scroll->viewport()->size();
  EXPECT_GE(shown.width() + scroll->horizontalScrollBar()->maximum(), canvas.width()) << where;
  EXPECT_GE(shown.height() + scroll->verticalScrollBar()->maximum(), canvas.height()) << where;
}

// Run at QT_SCALE_FACTOR=2 as well (ctest), where a desktop's screen is half as many pixels.
TEST(ScreenSize, EveryControlInsideTheWindowAndEveryCaptionWhole) {
  const double echelle = qApp->devicePixelRatio();
  struct Size {
    int width, height;
  } sizes[] = {{1920, 1080}, {1366, 768}, {1024, 600}, {800, 800}};
  for (const Size& s : sizes) {
    // At twice the scale, a desktop's screen; a laptop's leaves less room than any window needs.
    if (echelle > 1 && s.width < 1920) continue;
    const int width = int(s.width / echelle), height = int(s.height / echelle);
    const std::string where = std::to_string(s.width) + " x " + std::to_string(s.height) + " à l'échelle " +
                              std::to_string(echelle);
    On on(width, height);
    ScreenOf& platform = on.platform;
    Vantora& program = *on.program;
    FormWindow* main = on.main;
    // Never larger than the screen once it is not maximised either.
    EXPECT_LE(main->width(), width) << where;
    EXPECT_LE(main->height(), height - 40) << where;
    maximiseOn(*main, width, height);
    program.start();
    QApplication::processEvents();
    expectLaidOut(*main, program.DESSIN, where);
    program.DESSIN.click("Cmd_Options");
    expectLaidOut(*main, program.DESSIN, where + ", options");
    program.DESSIN.click("Cmd_FermeOptions");
    if (s.width == 1920) main->grab().save(QString(VANTORA_PICTURES_DIR) + "/principale-" + QString::number(echelle) + ".png");

    ASSERT_NE(program.config, nullptr);
    FormWindow* profile = platform.window(program.config->CONFIG);
    ASSERT_NE(profile, nullptr);
    platform.showWindow(program.config->CONFIG, true);
    maximiseOn(*profile, width, height);
    expectLaidOut(*profile, program.config->CONFIG, where + ", profils");
    platform.showWindow(program.config->CONFIG, false);

    program.DESSIN.click("Cmd_Cotations");
    QApplication::processEvents();
    FormWindow* sheet = platform.window(*program.COTATIONS);
    ASSERT_NE(sheet, nullptr);
    maximiseOn(*sheet, width, height);
    expectLaidOut(*sheet, *program.COTATIONS, where + ", fiche");
    // The whole table shows beside the band of buttons, however narrow the screen.
    auto* canvas = static_cast<CanvasWidget*>(sheet->canvasWidget());
    const QRect drawn = canvas->view().mapRect(sheet->canvas().drawnPixels());
    EXPECT_LE(drawn.right(), sheet->widgetFor("Shape2")->x()) << where;
    Command1_Click(program);
    QApplication::processEvents();
  }
}

// The about box never runs past its screen, whatever the scale: its title bar stays where the box
// can be taken and moved, and what it cannot show is a scroll away. Run at QT_SCALE_FACTOR=2 as
// well (ctest), where Qt's offscreen screen is 400 x 400.
TEST(ScreenSize, TheAboutBoxFitsItsScreen) {
  On on(1920, 1080);
  on.program->start();
  AfficheAPropos(*on.program);
  ASSERT_NE(on.program->about, nullptr);
  FormWindow* box = on.platform.window(on.program->about->frmAbout);
  ASSERT_NE(box, nullptr);
  for (int round = 0; round < 3; ++round) QApplication::processEvents();
  const QRect usable = box->screen()->availableGeometry();
  EXPECT_TRUE(usable.contains(box->frameGeometry()))
      << box->frameGeometry().height() << " px dans " << usable.height() << " px";
  expectCanvasReachable(*box, "à propos");
  on.program->about->frmAbout.click("cmdOK");
  QApplication::processEvents();
}

TEST(ScreenSize, AWindowMadeSmallerThanItsScreenKeepsEveryControlWithinReach) {
  On on(1920, 1080);
  Vantora& program = *on.program;
  FormWindow* main = on.main;
  maximiseOn(*main, 1920, 1080);
  program.start();
  QApplication::processEvents();
  // Full screen: laid out as always, nothing to scroll.
  auto* scroll = qobject_cast<QScrollArea*>(main->centralWidget());
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
  const QRect fullPanel = main->widgetFor("Cmd_Redessine")->geometry();

  program.DESSIN.click("Cmd_Cotations");
  QApplication::processEvents();
  FormWindow* sheet = on.platform.window(*program.COTATIONS);
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(program.config, nullptr);
  FormWindow* profile = on.platform.window(program.config->CONFIG);
  ASSERT_NE(profile, nullptr);
  on.platform.showWindow(program.config->CONFIG, true);
  const struct {
    FormWindow* window;
    Form* form;
    const char* name;
  } windows[] = {{main, &program.DESSIN, "principale"},
                 {sheet, program.COTATIONS.get(), "fiche"},
                 {profile, &program.config->CONFIG, "profils"}};
  for (QSize size : {QSize(1024, 600), QSize(1000, 600)})
    for (const auto& w : windows) {
      const std::string where =
          std::string(w.name) + ", " + std::to_string(size.width()) + " x " + std::to_string(size.height());
      w.window->showNormal();
      w.window->resize(size);
      QApplication::processEvents();
      expectLaidOut(*w.window, *w.form, where);
      expectCanvasReachable(*w.window, where);
      // Something is out of sight at that size: the window scrolls to it.
      auto* area = qobject_cast<QScrollArea*>(w.window->centralWidget());
      if (w.window->canvasWidget()->width() > area->viewport()->width()) {
        EXPECT_GT(area->horizontalScrollBar()->maximum(), 0) << where;
      }
    }

  // Back to full screen, the panel is where it was.
  maximiseOn(*main, 1920, 1080);
  EXPECT_EQ(main->widgetFor("Cmd_Redessine")->geometry(), fullPanel);
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
  on.platform.showWindow(program.config->CONFIG, false);
  Command1_Click(program);
  QApplication::processEvents();
}

TEST(ScreenSize, ATextPutInANarrowBoxShowsItsStart) {
  On on(800, 800);
  Vantora& program = *on.program;
  maximiseOn(*on.main, 800, 800);
  program.start();
  ASSERT_TRUE(ouvrirChemin(program, VANTORA_DATA_DIR "/demo10.des"));
  QApplication::processEvents();
  auto* client = qobject_cast<QLineEdit*>(on.main->widgetFor("Clientw"));
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->text().toStdString(), program.DESSIN.text("Clientw"));
  EXPECT_EQ(client->cursorPosition(), 0);
}

TEST(ScreenSize, TheDrawingZoomsAndRedessineFitsItAgain) {
  On on(1366, 768);
  Vantora& program = *on.program;
  FormWindow* main = on.main;
  maximiseOn(*main, 1366, 768);
  program.start();
  QApplication::processEvents();
  auto* canvas = static_cast<CanvasWidget*>(main->canvasWidget());
  const QImage fitted = canvas->grab().toImage();

  // The wheel alone scrolls, and there is nothing to scroll; Ctrl and the wheel zoom around the
  // pointer; Ctrl + and Ctrl - from the keyboard.
  const QPointF at(300, 300);
  QWheelEvent scroll(at, canvas->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas, &scroll);
  EXPECT_TRUE(canvas->fitted());
  QWheelEvent wheel(at, canvas->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas, &wheel);
  EXPECT_FALSE(canvas->fitted());
  EXPECT_DOUBLE_EQ(canvas->view().m11(), 1.25);
  EXPECT_EQ(canvas->view().map(QPointF(300, 300)), QPointF(300, 300));
  EXPECT_NE(canvas->grab().toImage(), fitted);
  main->activateWindow();
  QTest::keyClick(main, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_NEAR(canvas->view().m11(), 1, 1e-9);
  QTest::keyClick(main, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_NEAR(canvas->view().m11(), 1.25, 1e-9);
  // A drag moves the drawing.
  const QPointF before(canvas->view().dx(), canvas->view().dy());
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(200, 200));
  QTest::mouseMove(canvas, QPoint(150, 180));
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(150, 180));
  EXPECT_NEAR(canvas->view().dx(), before.x() - 50, 1e-9);
  EXPECT_NEAR(canvas->view().dy(), before.y() - 20, 1e-9);

  // Ctrl+0 fits; so does "REDESSINE", after another zoom.
  QTest::keyClick(main, Qt::Key_0, Qt::ControlModifier);
  EXPECT_TRUE(canvas->fitted());
  EXPECT_EQ(canvas->grab().toImage(), fitted);
  canvas->zoomBy(2, at);
  QTest::mouseClick(static_cast<AnyButton*>(main->widgetFor("Cmd_Redessine")), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(canvas->fitted());
  EXPECT_EQ(canvas->grab().toImage(), fitted);
}

}  // namespace

// A cut list longer than the window, as a viewer shows a page: the sheet fills the width beside the
// band of buttons, and its own scroll bar, between the two, reaches the list's last rows; the wheel
// scrolls it and Ctrl and the wheel zoom it, while the band stays where it is. A sheet that fits
// shows whole, with no scroll bar.
TEST(ScreenSize, ALongCutListScrollsDownItsWindow) {
  const struct {
    const char* sheet;
    int width, height;
    bool scrolls;
  } cases[] = {{"long-list.des", 1366, 768, true}, {"long-list.des", 1920, 1080, true}, {"", 1920, 1080, false}};
  for (const auto& c : cases) {
    const std::string where = std::string(*c.sheet ? c.sheet : "porte d'origine") + ", " + std::to_string(c.width) +
                              " x " + std::to_string(c.height);
    On on(c.width, c.height);
    Vantora& program = *on.program;
    maximiseOn(*on.main, c.width, c.height);
    program.start();
    if (*c.sheet) {
      ASSERT_TRUE(ouvrirChemin(program, VANTORA_SOURCE_DIR "/tests/fixtures/sheets/" + std::string(c.sheet)));
    }
    program.DESSIN.click("Cmd_Cotations");
    QApplication::processEvents();
    FormWindow* sheet = on.platform.window(*program.COTATIONS);
    ASSERT_NE(sheet, nullptr);
    maximiseOn(*sheet, c.width, c.height);
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
    auto* canvas = static_cast<CanvasWidget*>(sheet->canvasWidget());
    auto* area = qobject_cast<QScrollArea*>(sheet->centralWidget());
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = canvas->sheetScrollBar();
    ASSERT_NE(bar, nullptr);
    QWidget* band = sheet->widgetFor("Shape2");
    const QRect bandAt = band->geometry();
    const double scale = canvas->view().m22();
    EXPECT_GE(scale, CanvasWidget::kLegibleScale) << where;
    // The window itself has nothing to scroll: the sheet does.
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << where;
    EXPECT_EQ(bar->isVisible(), c.scrolls) << where;
    // A long sheet fills the width left of its scroll bar, and the bar stands against the band.
    const QRect drawn = canvas->view().mapRect(sheet->canvas().drawnPixels());
    EXPECT_LE(drawn.right(), bar->x()) << where;
    if (c.scrolls) {
      EXPECT_GE(drawn.right(), bar->x() - 40) << where;
    }
    EXPECT_EQ(bar->geometry().right() + 1, bandAt.x()) << where;
    // Every row is a scroll away at most, the total line at the bottom included.
    EXPECT_LE(drawn.bottom() - bar->maximum(), canvas->height()) << where;
    EXPECT_EQ(bar->maximum() > 0, c.scrolls) << where;
    if (c.scrolls) {
      // The wheel over the sheet scrolls it down, at the scale it has; the band does not move.
      const QPointF at(200, 200);
      QWheelEvent down(at, canvas->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
      QApplication::sendEvent(canvas, &down);
      EXPECT_GT(bar->value(), 0) << where;
      EXPECT_EQ(canvas->view().m22(), scale) << where;
      EXPECT_EQ(canvas->view().dy(), -bar->value()) << where;
      EXPECT_EQ(band->geometry(), bandAt) << where;
      EXPECT_EQ(area->verticalScrollBar()->value(), 0) << where;
      // Ctrl and the wheel zoom the sheet, around the pointer.
      QWheelEvent zoom(at, canvas->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                       Qt::NoScrollPhase, false);
      QApplication::sendEvent(canvas, &zoom);
      EXPECT_NEAR(canvas->view().m22(), scale * 1.25, 1e-9) << where;
    }
    Command1_Click(program);
    QApplication::processEvents();
  }
}

// The window PLAN DE DEBIT fits the screen it opens on: every button shows without scrolling, the
// plan's page is drawn left of the band of buttons. Run at QT_SCALE_FACTOR=2 as well (ctest), where
// the screens are as many device pixels.
TEST(ScreenSize, ThePlanWindowFitsItsScreen) {
  const double echelle = qApp->devicePixelRatio();
  struct Size {
    int width, height;
  } sizes[] = {{1920, 1080}, {1366, 768}, {1024, 600}, {800, 800}};
  for (const Size& s : sizes) {
    // At twice the scale, the screens of a desktop and of a laptop (a smaller one leaves less room
    // than any window needs).
    if (echelle > 1 && s.width < 1366) continue;
    const int width = int(s.width / echelle), height = int(s.height / echelle);
    const std::string where = std::to_string(s.width) + " x " + std::to_string(s.height) + " à l'échelle " +
                              std::to_string(echelle);
    On on(width, height);
    Vantora& program = *on.program;
    maximiseOn(*on.main, width, height);
    program.start();
    program.DESSIN.click("Mnu_PlanDebit");
    ASSERT_NE(program.planDebit, nullptr) << where;
    FormWindow* plan = on.platform.window(program.planDebit->PLAN);
    ASSERT_NE(plan, nullptr) << where;
    // The size it asks for, as a window manager gives it (the offscreen screen is smaller).
    plan->showNormal();
    plan->resize(int(std::lround(program.planDebit->largeur / 15)),
                 int(std::lround(program.planDebit->hauteur / 15)) + plan->menuBar()->sizeHint().height());
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
    EXPECT_LE(plan->width(), width) << where;
    EXPECT_LE(plan->height(), height - 40) << where;
    auto* area = qobject_cast<QScrollArea*>(plan->centralWidget());
    ASSERT_NE(area, nullptr) << where;
    const QRect shown(QPoint(0, 0), area->viewport()->size());
    for (const Control& c : program.planDebit->PLAN.controls()) {
      if (c.kind != ControlKind::Button) continue;
      QWidget* w = plan->widgetFor(c.name);
      ASSERT_NE(w, nullptr) << c.name;
      EXPECT_TRUE(shown.contains(w->geometry())) << where << ", " << c.name;
    }
    const QRect drawn = plan->canvas().drawnPixels();
    EXPECT_LE(drawn.right(), plan->widgetFor("ShapeBande")->x()) << where;
    if (s.width == 1366) plan->grab().save(QString(VANTORA_PICTURES_DIR) + "/plan-de-debit-" +
                                           QString::number(echelle) + ".png");
    program.planDebit->PLAN.click("CmdFermer");
    QApplication::processEvents();
    Command1_Click(program);
    QApplication::processEvents();
  }
}
