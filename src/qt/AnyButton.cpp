// The push button of the working windows.
#include "qt/AnyButton.h"

#include <QPainter>

AnyButton::AnyButton(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void AnyButton::setColours(QColor normal, QColor hover, QColor pressed, QColor text, QColor border) {
  normal_ = normal;
  hover_ = hover;
  pressed_ = pressed;
  text_ = text;
  border_ = border;
  update();
}

void AnyButton::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void AnyButton::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void AnyButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The pressed colour wins over the hover colour, and hover over normal; a disabled button
  // lightens whichever applies by 30 percent.
  QColor face = isDown() ? pressed_ : hovered_ ? hover_ : normal_;
  if (!isEnabled()) face = face.lighter(130);
  // Shrunk by one pixel on the right and bottom so that the one-pixel border drawn on it stays
  // inside the widget.
  QRect r = rect().adjusted(0, 0, -1, -1);
  p.fillRect(r, face);
  p.setPen(QPen(border_, 1));
  p.drawRect(r);
  if (hasFocus()) {
    p.setPen(QPen(border_, 1, Qt::DotLine));
    // The dotted focus frame sits 3 pixels inside the border.
    p.drawRect(r.adjusted(3, 3, -3, -3));
  }
  p.setPen(isEnabled() ? text_ : QColor(128, 128, 128));
  p.setFont(font());
  // TextShowMnemonic underlines the letter after an ampersand instead of drawing the ampersand.
  p.drawText(rect().adjusted(2, 1, -2, 0), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
}
