// A window as a view of its Form: widgets built from the control table, mirrored both ways.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <unordered_map>

#include "form/Form.h"
#include "qt/PainterSurface.h"

class CanvasWidget : public QWidget {
 public:
  CanvasWidget(CanvasSurface& surface, QWidget* parent);
  // Told once the size of the part shown has settled after a resize.
  std::function<void()> resized;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  CanvasSurface& surface_;
  QTimer* settle_;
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

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void build();
  QWidget* makeWidget(Control& c, QWidget* parent);
  void mirror(const Control& c, Change what);
  void applyPlace(QWidget* w, const Control& c);
  void applyValue(QWidget* w, const Control& c);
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

// A window's picture as it was last painted for the screen: the image its backing store already
// holds when the platform keeps one (no second screen-sized picture made just to be saved), else
// a fresh grab.
QImage windowPicture(QWidget* window);

