// A window as a view of its Form: widgets built from the control table, mirrored both ways.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <QTransform>
#include <unordered_map>

#include "form/Form.h"
#include "qt/CanvasSurface.h"

class CanvasWidget : public QWidget {
 public:
  CanvasWidget(CanvasSurface& surface, QWidget* parent);
  // Told once the size of the part shown has settled after a resize.
  std::function<void()> resized;

  // The view of the drawing: the user zooms (wheel, Ctrl + and Ctrl -) and moves it (a drag) to
  // read a detail; the fitted view shows it as drawn, or smaller when `room` says so.
  void zoomBy(double factor, QPointF around);
  void fitView();
  bool fitted() const { return fitted_; }
  // The right edge of the drawing's room in pixels (a panel's left edge), or none: a fitted view
  // shrinks a drawing that runs past it, so that the whole of it shows beside the panel.
  std::function<int()> room;
  // The view's transform, from canvas pixels to the widget's.
  QTransform view() const;
  // Repaints the part of the canvas given, in canvas pixels, where the view shows it.
  void updateCanvas(const QRect& part);
  // The size the controls laid out on the canvas need: the window scrolls rather than cut them off.
  void setControlsExtent(QSize least);
  // A drawing read down its length, as a sheet in a viewer: fitted, it fills the width left of its
  // room, and its own scroll bar, beside it, scrolls it down while the controls stay in place.
  void scrollDownToDrawing();
  // The least scale at which such a sheet reads at arm's length; filling its room, it stays above
  // it on the screens the program is made for.
  static constexpr double kLegibleScale = 0.7;
  // The least scale at which a sheet is shown whole rather than as wide as its room: its figures
  // then read nearly as large as the window's own.
  static constexpr double kWholeSheetScale = 0.9;
  // That scroll bar; null for a drawing fitted whole.
  QScrollBar* sheetScrollBar() const { return sheetBar_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // The least size, the controls'; the sheet's scroll bar set to the drawing's length.
  void followDrawing();
  // The sheet's scroll bar placed beside the drawing and reaching its end, shown only when there
  // is something to scroll to.
  void placeSheetBar();
  // The widest the fitted sheet may be drawn, in pixels: its room, less the scroll bar and a margin.
  double sheetWidth() const;
  CanvasSurface& surface_;
  QTimer* settle_;
  bool fitted_ = true;
  double zoom_ = 1;
  QPointF offset_;
  std::optional<QPointF> dragFrom_;
  QSize controlsExtent_;
  bool scrollsDown_ = false;
  QScrollBar* sheetBar_ = nullptr;
  QTimer* follow_;
};

class FormWindow : public QMainWindow {
  Q_OBJECT
 public:
  FormWindow(Form& form, QColor background, int widthPx, int heightPx, double twipsPerPixel,
             std::string closeCommand);
  ~FormWindow() override;

  CanvasSurface& canvas() { return *canvas_; }
  QWidget* canvasWidget() { return canvasWidget_; }
  QWidget* widgetFor(const std::string& name) const;
  Form& form() { return form_; }
  // Stops mirroring the form: the program is about to drop it.
  void detach() { *alive_ = false; }
  // A small box: fixed size, no minimise or maximise button, centred when shown.
  void makeDialog();
  bool isDialog() const { return dialog_; }
  // The buttons that Enter and Escape press.
  void setKeys(const std::string& defaultButton, const std::string& cancelButton);
  // The name of the control that has the focus; empty when none.
  std::string focusedControl() const;
  // The keys that zoom the drawing and fit it again; `roomEdge` names the control whose left edge
  // ends the drawing's room (none: the whole canvas).
  void enableZoom(const std::string& roomEdge);
  // The window scrolls down to a drawing longer than itself.
  void scrollDownToDrawing();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void build();
  QWidget* makeWidget(Control& c, QWidget* parent);
  void mirror(const Control& c, Change what);
  void applyPlace(QWidget* w, const Control& c);
  void applyValue(QWidget* w, const Control& c);
  // Keeps the canvas at least as large as its visible controls reach, so that a window made
  // smaller than them scrolls to them.
  void keepControlsReachable();
  // Runs a control's reaction once the event that asked for it is over: it may close this window.
  void clickLater(const std::string& name);

  Form& form_;
  double tpp_;
  std::string closeCommand_;
  std::unique_ptr<CanvasSurface> canvas_;
  CanvasWidget* canvasWidget_ = nullptr;
  std::unordered_map<std::string, QPointer<QWidget>> widgets_;
  std::unordered_map<std::string, QAction*> actions_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool dialog_ = false;
};

// The smallest font, in points, that a caption shrinks to on a small screen: still read at arm's length.
inline constexpr double kSmallestFont = 5.5;
// What a window manager's frame may take around a window, in pixels (its title bar twice).
inline constexpr int kFrameAllowance = 16;
// Where a control's caption is written, in its own pixels: a box's or a circle's text after them;
// for a field, where its value is.
QRect captionRoom(const QWidget* w, const Control& c);

// A window's picture as it was last painted for the screen: the image its backing store already
// holds when the platform keeps one (no second screen-sized picture made just to be saved), else
// a fresh grab.
QImage windowPicture(QWidget* window);

