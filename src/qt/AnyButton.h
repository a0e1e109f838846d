// The push button of the working windows: a coloured face for its normal, hovered and pressed states.
#pragma once

#include <QAbstractButton>
#include <QColor>

class AnyButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit AnyButton(QWidget* parent = nullptr);
  void setColours(QColor normal, QColor hover, QColor pressed, QColor text, QColor border);
  QSize sizeHint() const override { return {120, 30}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  QColor normal_{255, 200, 80}, hover_{255, 230, 140}, pressed_{200, 140, 40}, text_{0, 0, 0}, border_{40, 40, 40};
  bool hovered_ = false;
};
