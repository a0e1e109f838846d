// A window as a view of its Form.
#include "qt/FormWindow.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QMouseEvent>
#include <QRadioButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QShortcut>
#include <QBackingStore>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <cmath>

#include "qt/AnyButton.h"
#include "qt/Fonts.h"

namespace {

QColor qc(Rgb c) { return QColor(c.r, c.g, c.b); }

QString css(Rgb c) { return QString("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b); }

Qt::Alignment qalign(Align a) {
  switch (a) {
    case Align::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
  }
  return Qt::AlignLeft;
}

// The style's thin focus frame is lost on the blue and orange panels: the box or button that has
// the keyboard gets the fields' yellow behind it.
const char* const kFocusStyle =
    "QCheckBox:focus,QRadioButton:focus{background:rgb(255,255,128);color:black;}";

// The program's own undo and redo win over a field's: one history for the whole window.
class FieldKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      auto* k = static_cast<QKeyEvent*>(e);
      const QKeyCombination key = k->keyCombination();
      if (k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo) ||
          key == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
          key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)) {
        e->ignore();
        return true;
      }
    }
    return QObject::eventFilter(o, e);
  }
};

// A text box. Its style sheet paints every pixel of it, background and border: it is opaque, so that
// the canvas and the panel under a field whose text changes are not painted again with it. Polishing
// the style takes the attribute away; it is set again after.
class FieldEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  bool event(QEvent* e) override {
    const bool done = QLineEdit::event(e);
    if (e->type() == QEvent::Polish || e->type() == QEvent::StyleChange) setAttribute(Qt::WA_OpaquePaintEvent);
    return done;
  }
};

// A filled rectangle behind a group of controls.
class ShapeWidget : public QWidget {
 public:
  ShapeWidget(const Control& c, QWidget* parent)
      : QWidget(parent), back_(qc(c.back)), border_(qc(c.border)), borderWidth_(std::max(1, c.borderWidth)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), back_);
    // The border lies inside the shape, whatever its width.
    for (int i = 0; i < borderWidth_; ++i) {
      p.setPen(border_);
      p.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
    }
  }

 private:
  QColor back_, border_;
  int borderWidth_;
};

// A titled box: its title on the box colour, a light border.
class FrameWidget : public QWidget {
 public:
  FrameWidget(const Control& c, QWidget* parent)
      : QWidget(parent), back_(qc(c.back)), border_(qc(c.border)), fore_(qc(c.fore)), caption_(QString::fromStdString(c.caption)) {
    setFont(qtFont(c.font));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, back_);
    p.setPen(QPen(border_, 1));
    p.drawRect(r);
    if (!caption_.isEmpty()) {
      p.setPen(fore_);
      p.setFont(font());
      QFontMetrics fm(font());
      p.drawText(QRect(6, 2, width() - 12, fm.height() + 2), Qt::AlignLeft | Qt::AlignVCenter, caption_);
    }
  }

 public:
  // The height above the first control inside the box, in pixels, where its title is written; 0
  // when nothing lies in it.
  int titleBand = 0;

 private:
  QColor back_, border_, fore_;
  QString caption_;
};

// A label that is a link: a hand pointer, and a click runs its reaction.
class LinkLabel : public QLabel {
 public:
  LinkLabel(const QString& text, std::function<void()> clicked, QWidget* parent)
      : QLabel(text, parent), clicked_(std::move(clicked)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) clicked_();
  }

 private:
  std::function<void()> clicked_;
};

// One of the program's pictures, drawn to the size of its box.
class PictureWidget : public QWidget {
 public:
  PictureWidget(const Control& c, QWidget* parent)
      : QWidget(parent), icon_(":/" + QString::fromStdString(c.picture)), back_(qc(c.back)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), back_);
    icon_.paint(&p, rect());
  }

 private:
  QIcon icon_;
  QColor back_;
};
// A list box too small for its items at the window's scale grows to show them whole, every one,
// rather than a sliver of one behind a scroll bar.
void fitList(QListWidget* l) {
  if (l->count() == 0) return;
  const int frame = 2 * l->frameWidth();
  int rows = 0;
  for (int i = 0; i < l->count(); ++i) rows += l->sizeHintForRow(i);
  l->resize(std::max(l->width(), l->sizeHintForColumn(0) + frame + 6), std::max(l->height(), rows + frame));
}

}  // namespace

QRect captionRoom(const QWidget* w, const Control& c) {
  QRect r = w->rect();
  if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::OptionButton) {
    // The box or the circle comes first, then a little space.
    const QStyle* s = w->style();
    const int indicator = c.kind == ControlKind::CheckBox ? s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                                                          : s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w);
    r.setLeft(indicator + s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w));
  } else if (c.kind == ControlKind::Button) {
    r.adjust(3, 1, -3, -1);
  } else if (c.kind == ControlKind::Frame) {
    // A box's title is written along its top, inside its border, above what the box holds (its
    // letters start three pixels down; a pixel is left for rounding).
    r.adjust(6, 2, -6, 0);
    if (const auto* frame = dynamic_cast<const FrameWidget*>(w); frame && frame->titleBand > 0)
      r.setHeight(std::min(r.height(), frame->titleBand - 5));
  } else if (c.kind == ControlKind::TextBox) {
    // Inside the field's one-pixel border, less the margin a line edit keeps around its text (a
    // pixel above and below, two at the sides).
    r.adjust(3, 2, -3, -2);
  }
  return r;
}

namespace {

// The text a control shows in one line; empty when it shows none or wraps it.
QString oneLineCaption(const Control& c) {
  switch (c.kind) {
    case ControlKind::Label:
      if (c.wrap || c.caption.find('\n') != std::string::npos) return {};
      [[fallthrough]];
    case ControlKind::Frame:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::Button: return QString::fromStdString(c.caption).remove('&');
    default: return {};
  }
}

// A control laid out smaller than its text (a small screen shrinks the boxes, not the fonts) gets
// a smaller font, down to one still read at arm's length, so that its text reads whole.
void fitCaption(QWidget* w, const Control& c, double twipsPerPixel) {
  const QString text = oneLineCaption(c);
  QFont font = qtFont(c.font);
  if (c.kind == ControlKind::TextBox) {
    // A field pressed with its row on a short screen: its value keeps its whole height. Measured
    // on the height laid out, before its rounding to pixels, so that every field of a row and of
    // the next has the same letters.
    const int rounded = w->height();
    const int room = captionRoom(w, c).height() - rounded + int(c.place.height / twipsPerPixel);
    while (font.pointSizeF() > kSmallestFont && QFontMetricsF(font).height() > room)
      font.setPointSizeF(std::max(kSmallestFont, font.pointSizeF() - 0.25));
  } else if (!text.isEmpty()) {
    const QRect room = captionRoom(w, c);
    while (font.pointSizeF() > kSmallestFont) {
      const QFontMetricsF fm(font);
      // A button's caption may take two lines, as it does at full screen.
      const QSizeF needs = c.kind == ControlKind::Button
                               ? fm.boundingRect(QRectF(room), Qt::AlignCenter | Qt::TextWordWrap, text).size()
                               : QSizeF(fm.horizontalAdvance(text), fm.height());
      if (needs.width() <= room.width() && needs.height() <= room.height() + 1) break;
      font.setPointSizeF(std::max(kSmallestFont, font.pointSizeF() - 0.25));
    }
  }
  if (w->font() != font) w->setFont(font);
}

}  // namespace

CanvasWidget::CanvasWidget(CanvasSurface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface), settle_(new QTimer(this)), follow_(new QTimer(this)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The window's height follows the drawing once it is drawn, not at each of its strokes.
  follow_->setSingleShot(true);
  follow_->setInterval(0);
  connect(follow_, &QTimer::timeout, this, &CanvasWidget::followDrawing);
  // A window dragged to a new size goes through many: the drawing follows the last one.
  settle_->setSingleShot(true);
  settle_->setInterval(40);
  connect(settle_, &QTimer::timeout, this, [this] {
    if (resized && isVisible()) resized();
  });
}

void CanvasWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  surface_.setShownPixels(size());
  placeSheetBar();
  settle_->start();
}

QTransform CanvasWidget::view() const {
  if (!fitted_) return QTransform(zoom_, 0, 0, zoom_, offset_.x(), offset_.y());
  // Fitted: as drawn, unless the drawing runs past its room; then smaller, from the top-left
  // corner, so that all of it shows (a small screen's fabrication sheet shows its whole table).
  const QRect drawn = surface_.drawnPixels();
  const int right = room ? room() : 0;
  if (right <= 0 || drawn.isEmpty()) return {};
  const double margin = 8;
  if (scrollsDown_) {
    // A sheet that shows whole at nearly its own size or larger does, as large as it fits; a longer
    // one is as wide as its room, and its scroll bar reaches the rest. Never so large that a few
    // lines of the table fill the screen.
    const double wide = sheetWidth() / (drawn.right() + margin);
    const double whole = (height() - margin) / (drawn.bottom() + margin);
    const double k = std::clamp(whole >= kWholeSheetScale ? std::min(wide, whole) : wide, 0.25, 3.0);
    return QTransform(k, 0, 0, k, 0, sheetBar_ ? -sheetBar_->value() : 0);
  }
  double k = 1;
  if (drawn.right() + margin > right) k = std::min(k, (right - margin) / (drawn.right() + margin));
  if (drawn.bottom() + margin > height()) k = std::min(k, (height() - margin) / (drawn.bottom() + margin));
  // Never so small that nothing reads: a window that small scrolls its drawing with a drag.
  k = std::max(k, 0.25);
  return QTransform::fromScale(k, k);
}

double CanvasWidget::sheetWidth() const {
  // The scroll bar's place is kept whether it shows or not: a list growing past the window's
  // height does not make the sheet narrower.
  const int bar = sheetBar_ ? sheetBar_->sizeHint().width() : 0;
  return (room ? room() : 0) - bar - 8;
}

void CanvasWidget::setControlsExtent(QSize least) {
  controlsExtent_ = least;
  followDrawing();
}

void CanvasWidget::scrollDownToDrawing() {
  scrollsDown_ = true;
  surface_.keepBelowBottom();
  if (!sheetBar_) {
    sheetBar_ = new QScrollBar(Qt::Vertical, this);
    sheetBar_->setFocusPolicy(Qt::NoFocus);
    sheetBar_->hide();
    connect(sheetBar_, &QScrollBar::valueChanged, this, [this] { update(); });
  }
  placeSheetBar();
}

void CanvasWidget::followDrawing() {
  if (minimumSize() != controlsExtent_) setMinimumSize(controlsExtent_);
  placeSheetBar();
}

void CanvasWidget::placeSheetBar() {
  if (!sheetBar_) return;
  const int right = room ? room() : 0;
  const QRect drawn = surface_.drawnPixels();
  // A zoomed sheet is moved by a drag or the wheel instead.
  const bool shown = fitted_ && right > 0 && !drawn.isEmpty();
  const int length = shown ? int(std::ceil((drawn.bottom() + 8) * view().m22())) : 0;
  const int extent = sheetBar_->sizeHint().width();
  sheetBar_->setGeometry(std::max(0, right - extent), 0, extent, height());
  sheetBar_->setRange(0, std::max(0, length - height()));
  sheetBar_->setPageStep(std::max(1, height()));
  sheetBar_->setSingleStep(std::max(1, height() / 20));
  sheetBar_->setVisible(sheetBar_->maximum() > 0);
}

void CanvasWidget::updateCanvas(const QRect& part) {
  if (scrollsDown_) follow_->start();
  if (fitted_ && (!room || view().isIdentity())) {
    update(part);
    return;
  }
  // A zoomed or shrunk view: the whole widget, since a fitted scale follows what is drawn.
  update();
}

void CanvasWidget::zoomBy(double factor, QPointF around) {
  const QTransform before = view();
  const double zoom = std::clamp(before.m11() * factor, 0.25, 16.0);
  // The point under `around` stays where it is.
  const QPointF at = before.inverted().map(around);
  zoom_ = zoom;
  offset_ = around - at * zoom;
  fitted_ = false;
  followDrawing();
  update();
}

void CanvasWidget::fitView() {
  fitted_ = true;
  followDrawing();
  update();
}

void CanvasWidget::wheelEvent(QWheelEvent* e) {
  // As every viewer does: the wheel scrolls what the window cannot show whole, Ctrl and the wheel
  // zoom around the pointer.
  if (!(e->modifiers() & Qt::ControlModifier)) {
    if (sheetBar_) {
      // The sheet scrolls under the controls that stay in place; zoomed, it moves.
      if (fitted_) {
        QCoreApplication::sendEvent(sheetBar_, e);
      } else {
        const double lines = QApplication::wheelScrollLines() * sheetBar_->singleStep() / 120.0;
        offset_ += QPointF(e->angleDelta()) * lines;
        update();
      }
      e->accept();
      return;
    }
    // The canvas lies in its scroll area's viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    if (area) QCoreApplication::sendEvent(area->verticalScrollBar(), e);
    e->accept();
    return;
  }
  const double notches = e->angleDelta().y() / 120.0;
  if (notches == 0) return;
  zoomBy(std::pow(1.25, notches), e->position());
  e->accept();
}

void CanvasWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton || e->button() == Qt::MiddleButton) {
    dragFrom_ = e->position();
    setCursor(Qt::ClosedHandCursor);
  }
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!dragFrom_) return;
  const QTransform v = view();
  zoom_ = v.m11();
  offset_ = QPointF(v.dx(), v.dy()) + (e->position() - *dragFrom_);
  fitted_ = false;
  dragFrom_ = e->position();
  update();
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent*) {
  dragFrom_.reset();
  unsetCursor();
}

void CanvasWidget::paintEvent(QPaintEvent* e) {
  // Painted from what the canvas keeps: an uncovered window shows the same drawing again.
  QPainter p(this);
  const QTransform v = view();
  if (v.isIdentity()) {
    surface_.paint(p, e->rect());
    return;
  }
  p.fillRect(e->rect(), palette().color(QPalette::Window));
  p.setTransform(v);
  const QRect part = v.inverted().mapRect(QRectF(e->rect())).toAlignedRect().intersected(surface_.keptPixels());
  if (!part.isEmpty()) surface_.paint(p, part);
}

FormWindow::FormWindow(Form& form, QColor background, int widthPx, int heightPx, double tpp, std::string closeCommand)
    : form_(form), tpp_(tpp), closeCommand_(std::move(closeCommand)) {
  setWindowTitle(QString::fromStdString(form.caption.empty() ? form.name() : form.caption));
  canvas_ = std::make_unique<CanvasSurface>(widthPx, heightPx, tpp, background);
  canvasWidget_ = new CanvasWidget(*canvas_, this);
  QPalette pal = canvasWidget_->palette();
  pal.setColor(QPalette::Window, background);
  canvasWidget_->setPalette(pal);
  // A window made smaller than the screen its controls were laid out for scrolls instead of
  // cutting them off; as large as that layout, it shows no scroll bar and nothing moves.
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setPalette(pal);
  // The focus stays with the controls: Tab never stops on the scroll area.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidget(canvasWidget_);
  setCentralWidget(scroll);
  canvas_->changed = [w = QPointer<CanvasWidget>(canvasWidget_)](const QRect& part) {
    if (w) w->updateCanvas(part);
  };
  canvas_->viewReset = [w = QPointer<CanvasWidget>(canvasWidget_)] {
    if (w) w->fitView();
  };
  canvasWidget_->resized = [this] { form_.resized(); };
  build();
  keepControlsReachable();
  std::weak_ptr<bool> alive = alive_;
  form_.observe([this, alive](const Control& c, Change what) {
    if (auto a = alive.lock(); a && *a) mirror(c, what);
  });
  form_.observeTitle([this, alive](const std::string& title) {
    if (auto a = alive.lock(); a && *a) setWindowTitle(QString::fromStdString(title));
  });
  resize(widthPx, heightPx + (menuBar()->actions().isEmpty() ? 0 : menuBar()->sizeHint().height()) +
                     (findChild<QStatusBar*>() ? statusBar()->sizeHint().height() : 0));

  // F1 asks the window's help, unless a menu entry of the window already answers the key.
  bool menuHasF1 = false;
  for (auto& [name, action] : actions_)
    if (action->shortcut() == QKeySequence(Qt::Key_F1)) menuHasF1 = true;
  if (!menuHasF1) {
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
      if (*alive_ && form_.help) form_.help();
    });
  }
}

void FormWindow::makeDialog() {
  dialog_ = true;
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // A box taller or wider than a small screen (or one shown at twice the scale) would put its title
  // bar out of reach: it takes what the screen has, with its frame, and scrolls the rest.
  QSize size = this->size();
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
    size = size.boundedTo(s->availableGeometry().size() - QSize(kFrameAllowance, 2 * kFrameAllowance));
  setFixedSize(size);
}

void FormWindow::setKeys(const std::string& defaultButton, const std::string& cancelButton) {
  auto key = [this](QKeySequence k, const std::string& name) {
    if (name.empty()) return;
    auto* s = new QShortcut(k, this);
    connect(s, &QShortcut::activated, this, [this, name] { clickLater(name); });
  };
  // Enter presses the button that has the focus, else the default one.
  auto enter = [this, defaultButton] {
    std::string focused = focusedControl();
    if (!focused.empty() && form_.at(focused).kind == ControlKind::Button) clickLater(focused);
    else if (!defaultButton.empty()) clickLater(defaultButton);
  };
  // Only a window with a default button takes Enter for itself: elsewhere Enter belongs to the
  // field being typed in (the main window redraws on it).
  if (!defaultButton.empty())
    for (auto k : {Qt::Key_Return, Qt::Key_Enter}) {
      auto* s = new QShortcut(QKeySequence(k), this);
      connect(s, &QShortcut::activated, this, enter);
    }
  key(QKeySequence(Qt::Key_Escape), cancelButton);
}

std::string FormWindow::focusedControl() const {
  for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget()) {
    std::string name = w->objectName().toStdString();
    if (widgets_.count(name)) return name;
  }
  return {};
}

void FormWindow::clickLater(const std::string& name) {
  std::weak_ptr<bool> alive = alive_;
  QTimer::singleShot(0, this, [this, name, alive] {
    if (auto a = alive.lock(); a && *a) form_.click(name);
  });
}

FormWindow::~FormWindow() { *alive_ = false; }

void FormWindow::enableZoom(const std::string& roomEdge) {
  CanvasWidget* canvas = canvasWidget_;
  auto key = [this](const QKeySequence& k, std::function<void()> action) {
    auto* s = new QShortcut(k, this);
    connect(s, &QShortcut::activated, this, std::move(action));
  };
  // Ctrl + is also Ctrl = where "+" needs the shift key.
  for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
    key(k, [canvas] { canvas->zoomBy(1.25, QPointF(canvas->width(), canvas->height()) / 2); });
  key(QKeySequence(Qt::CTRL | Qt::Key_Minus), [canvas] { canvas->zoomBy(1 / 1.25, QPointF(canvas->width(), canvas->height()) / 2); });
  key(QKeySequence(Qt::CTRL | Qt::Key_0), [canvas] { canvas->fitView(); });
  if (!roomEdge.empty())
    canvas->room = [this, roomEdge] {
      QWidget* edge = widgetFor(roomEdge);
      return edge && edge->isVisible() ? edge->x() : 0;
    };
}

void FormWindow::scrollDownToDrawing() { canvasWidget_->scrollDownToDrawing(); }

void FormWindow::keepControlsReachable() {
  // The panels' coloured backgrounds run down to the screen's bottom, under the task bar: they
  // need no reaching, and counting them would scroll a maximised window for nothing.
  QRect extent;
  for (const Control& c : form_.controls()) {
    if (c.kind == ControlKind::Shape || c.kind == ControlKind::Menu || c.kind == ControlKind::StatusLine || !c.visible)
      continue;
    if (QWidget* w = widgetFor(c.name)) extent |= w->geometry();
  }
  const QSize least(std::max(0, extent.right() + 1), std::max(0, extent.bottom() + 1));
  if (canvasWidget_->minimumSize() == least) return;
  canvasWidget_->setControlsExtent(least);
  // At its new size at once, not when the scroll area next lays out: the door drawn just after
  // fits the canvas it is shown on, and is not drawn a second time a moment later.
  if (auto* scroll = qobject_cast<QScrollArea*>(centralWidget()))
    canvasWidget_->resize(scroll->viewport()->size().expandedTo(canvasWidget_->minimumSize()));
}

QWidget* FormWindow::widgetFor(const std::string& name) const {
  auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second.data();
}

void FormWindow::build() {
  std::unordered_map<std::string, QMenu*> menus;
  for (Control& c : form_.controls()) {
    if (c.kind == ControlKind::Menu) {
      QString caption = QString::fromStdString(c.caption);
      if (c.parent.empty()) {
        menus[c.name] = menuBar()->addMenu(caption);
      } else {
        QMenu* parent = menus.count(c.parent) ? menus[c.parent] : nullptr;
        if (!parent) continue;
        // A caption of a single dash is a line between entries.
        QAction* a = caption == "-" ? parent->addSeparator() : parent->addAction(caption);
        // Several shortcuts are separated by ";".
        QList<QKeySequence> keys;
        for (const QString& k : QString::fromStdString(c.shortcut).split(';', Qt::SkipEmptyParts))
          keys << QKeySequence(k.trimmed());
        if (!keys.isEmpty()) a->setShortcuts(keys);
        a->setEnabled(c.enabled);
        a->setVisible(c.visible);
        std::string name = c.name;
        connect(a, &QAction::triggered, this, [this, name] { form_.click(name); });
        actions_[c.name] = a;
      }
      continue;
    }
    if (c.kind == ControlKind::StatusLine) {
      auto* l = new QLabel(QString::fromStdString(c.text));
      l->setFont(qtFont(c.font));
      l->setObjectName(QString::fromStdString(c.name));
      statusBar()->addWidget(l, 1);
      widgets_[c.name] = l;
      continue;
    }
    QWidget* w = makeWidget(c, canvasWidget_);
    if (!w) continue;
    widgets_[c.name] = w;
    applyPlace(w, c);
    applyValue(w, c);
    w->setVisible(c.visible);
    w->setEnabled(c.enabled);
    if (!c.tip.empty()) w->setToolTip(QString::fromStdString(c.tip));
  }
}

QWidget* FormWindow::makeWidget(Control& c, QWidget* parent) {
  const std::string name = c.name;
  QString caption = QString::fromStdString(c.caption);
  QWidget* w = nullptr;
  switch (c.kind) {
    case ControlKind::Shape: w = new ShapeWidget(c, parent); break;
    case ControlKind::Frame: w = new FrameWidget(c, parent); break;
    case ControlKind::PictureBox:
      if (c.picture.empty()) w = new ShapeWidget(c, parent);
      else w = new PictureWidget(c, parent);
      break;
    case ControlKind::Label: {
      QLabel* l = c.link ? new LinkLabel(caption, [this, name] { clickLater(name); }, parent) : new QLabel(caption, parent);
      // A label of several lines reads from its top, as a paragraph does.
      if (c.wrap || c.caption.find('\n') != std::string::npos)
        l->setAlignment((qalign(c.align) & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
      else
        l->setAlignment(qalign(c.align));
      l->setWordWrap(c.wrap);
      QString style = QString("QLabel{color:%1;%2%3}")
                          .arg(css(c.fore))
                          .arg(c.transparent ? "background:transparent;" : "background:" + css(c.back) + ";")
                          .arg(c.bordered ? "border:1px solid black;" : "");
      l->setStyleSheet(style);
      if (!c.link) l->setAttribute(Qt::WA_TransparentForMouseEvents);
      w = l;
      break;
    }
    case ControlKind::TextBox: {
      auto* e = new FieldEdit(parent);
      e->setAlignment(qalign(c.align));
      e->setStyleSheet(QString("QLineEdit{background:%1;color:%2;border:1px solid rgb(90,90,90);padding:0px;}"
                               "QLineEdit:disabled{background:rgb(230,230,200);color:rgb(60,60,60);}"
                               // The field being typed into stands out from its neighbours, with a
                               // border no wider than theirs: a pressed row's box has no pixel to spare.
                               "QLineEdit:focus{border:1px solid rgb(0,0,0);background:rgb(255,255,255);}")
                           .arg(css(c.back))
                           .arg(css(c.fore)));
      connect(e, &QLineEdit::textEdited, this, [this, name](const QString& t) { form_.setText(name, t.toStdString()); });
      // A field that has the focus while the window is destroyed loses it then: the form may be
      // gone already.
      std::weak_ptr<bool> alive = alive_;
      connect(e, &QLineEdit::returnPressed, this, [this, name, alive] {
        if (auto a = alive.lock(); a && *a) form_.endEdit(name, true);
      });
      connect(e, &QLineEdit::editingFinished, this, [this, name, alive] {
        if (auto a = alive.lock(); a && *a) form_.endEdit(name, false);
      });
      e->installEventFilter(new FieldKeys(e));
      w = e;
      break;
    }
    case ControlKind::CheckBox: {
      auto* b = new QCheckBox(caption, parent);
      b->setTristate(true);
      QPalette pal = b->palette();
      pal.setColor(QPalette::WindowText, qc(c.fore));
      b->setPalette(pal);
      b->setStyleSheet(kFocusStyle);
      connect(b, &QCheckBox::clicked, this, [this, name, b](bool) {
        // A click toggles between checked and unchecked; the greyed state is the program's.
        int v = form_.check(name) == 1 ? 0 : 1;
        form_.setCheck(name, v);
        QSignalBlocker block(b);
        applyValue(b, form_.at(name));
      });
      w = b;
      break;
    }
    case ControlKind::OptionButton: {
      auto* r = new QRadioButton(caption, parent);
      r->setAutoExclusive(false);
      QPalette pal = r->palette();
      pal.setColor(QPalette::WindowText, qc(c.fore));
      r->setPalette(pal);
      r->setStyleSheet(kFocusStyle);
      connect(r, &QRadioButton::clicked, this, [this, name, r](bool) {
        form_.choose(name);
        QSignalBlocker block(r);
        if (widgetFor(name)) applyValue(r, form_.at(name));
      });
      w = r;
      break;
    }
    case ControlKind::Button: {
      auto* b = new AnyButton(parent);
      b->setText(caption);
      b->setColours(qc(c.back == Rgb{255, 255, 255} ? Rgb{255, 200, 80} : c.back), qc(c.hover), qc(c.pressed),
                    qc(c.fore), qc(c.border));
      // The click may close this window or end the program: let the button's own event finish first.
      connect(b, &AnyButton::clicked, this, [this, name] { clickLater(name); });
      w = b;
      break;
    }
    case ControlKind::ListBox: {
      auto* l = new QListWidget(parent);
      l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      // Choosing a new item changes the index; clicking the item already chosen is a click of its own.
      auto changed = std::make_shared<bool>(false);
      connect(l, &QListWidget::currentRowChanged, this, [this, name, changed](int row) {
        *changed = true;
        form_.setListIndex(name, row);
      });
      connect(l, &QListWidget::itemClicked, this, [this, name, changed](QListWidgetItem*) {
        if (!*changed) form_.click(name);
        *changed = false;
      });
      w = l;
      break;
    }
    case ControlKind::Menu:
    case ControlKind::StatusLine: break;
  }
  if (w && c.kind != ControlKind::Frame && c.kind != ControlKind::Shape) w->setFont(qtFont(c.font));
  if (w) w->setObjectName(QString::fromStdString(name));
  return w;
}

void FormWindow::applyPlace(QWidget* w, const Control& c) {
  const Rect& r = c.place;
  // Edges rounded, not sizes: two controls side by side in twips stay side by side in pixels.
  const int left = int(std::lround(r.left / tpp_)), top = int(std::lround(r.top / tpp_));
  w->setGeometry(left, top, std::max(1, int(std::lround((r.left + r.width) / tpp_)) - left),
                 std::max(1, int(std::lround((r.top + r.height) / tpp_)) - top));
  if (c.kind == ControlKind::ListBox) fitList(static_cast<QListWidget*>(w));
  if (c.kind == ControlKind::Frame && !c.caption.empty()) {
    // A pressed layout brings a box's first row up under its title: the title keeps to the band
    // above it, measured in the design, where every control of the box keeps its place.
    const Rect& box = c.design;
    double first = box.top + box.height;
    for (const Control& o : form_.controls()) {
      if (&o == &c || o.kind == ControlKind::Menu || o.kind == ControlKind::StatusLine) continue;
      const Rect& d = o.design;
      if (d.left >= box.left && d.top > box.top && d.left + d.width <= box.left + box.width &&
          d.top < box.top + box.height)
        first = std::min(first, d.top);
    }
    const double ratio = box.height > 0 ? r.height / box.height : 1;
    static_cast<FrameWidget*>(w)->titleBand = int((first - box.top) * ratio / tpp_);
  }
  fitCaption(w, c, tpp_);
}

void FormWindow::applyValue(QWidget* w, const Control& c) {
  QSignalBlocker block(w);
  switch (c.kind) {
    case ControlKind::TextBox: {
      auto* e = static_cast<QLineEdit*>(w);
      QString t = QString::fromStdString(c.text);
      if (e->text() != t) {
        e->setText(t);
        // A value put there by the program shows its start ("M. et Mme Dumas", not ". et Mme Dumas"
        // in a narrow box); the box being typed in keeps its cursor at the end.
        if (!e->hasFocus()) e->setCursorPosition(0);
      }
      break;
    }
    case ControlKind::CheckBox:
      static_cast<QCheckBox*>(w)->setCheckState(c.check == 1 ? Qt::Checked : c.check == 2 ? Qt::PartiallyChecked
                                                                                          : Qt::Unchecked);
      break;
    case ControlKind::OptionButton: static_cast<QRadioButton*>(w)->setChecked(c.selected); break;
    case ControlKind::StatusLine: static_cast<QLabel*>(w)->setText(QString::fromStdString(c.text)); break;
    case ControlKind::ListBox: {
      auto* l = static_cast<QListWidget*>(w);
      if (l->count() != int(c.items.size())) {
        l->clear();
        for (const auto& item : c.items) l->addItem(QString::fromStdString(item));
        fitList(l);
      }
      l->setCurrentRow(c.listIndex);
      break;
    }
    default: break;
  }
}

void FormWindow::mirror(const Control& c, Change what) {
  if (c.kind == ControlKind::Menu) {
    auto it = actions_.find(c.name);
    if (it == actions_.end()) return;
    if (what == Change::Enabled) it->second->setEnabled(c.enabled);
    if (what == Change::Visible) it->second->setVisible(c.visible);
    if (what == Change::Caption) it->second->setText(QString::fromStdString(c.caption));
    return;
  }
  QWidget* w = widgetFor(c.name);
  if (!w) return;
  if (c.kind == ControlKind::StatusLine) {
    if (what == Change::Value) applyValue(w, c);
    return;
  }
  switch (what) {
    case Change::Value:
    case Change::Items: applyValue(w, c); break;
    case Change::Visible:
      w->setVisible(c.visible);
      keepControlsReachable();
      break;
    case Change::Enabled: w->setEnabled(c.enabled); break;
    case Change::Place:
      applyPlace(w, c);
      keepControlsReachable();
      break;
    case Change::Caption:
      if (auto* l = qobject_cast<QLabel*>(w)) l->setText(QString::fromStdString(c.caption));
      else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(QString::fromStdString(c.caption));
      else w->update();
      fitCaption(w, c, tpp_);
      break;
    case Change::Font:
      w->setFont(qtFont(c.font));
      fitCaption(w, c, tpp_);
      break;
  }
}

void FormWindow::closeEvent(QCloseEvent* e) {
  if (closeCommand_.empty()) {
    e->accept();
    return;
  }
  // The program decides: the main window ends the program, others close through their own command.
  e->ignore();
  std::string command = closeCommand_;
  std::weak_ptr<bool> alive = alive_;
  QTimer::singleShot(0, this, [this, command, alive] {
    if (auto a = alive.lock(); a && *a) form_.click(command);
  });
}

QImage windowPicture(QWidget* window) {
  if (QBackingStore* store = window->backingStore())
    if (QPaintDevice* device = store->paintDevice(); device && device->devType() == QInternal::Image) {
      const QImage& image = *static_cast<QImage*>(device);
      if (image.size() == window->size() * window->devicePixelRatio()) return image;
    }
  return window->grab().toImage();
}

