/*
 * Holds a position within fixed limits and steps it from two child arrow buttons or the Up and
 * Down keys. Both routes meet in Step, which clamps the new value before it runs OnClick, so the
 * handler reads the final position. SetPosition clamps as well but runs no handler.
 */
#include "ui/toolkit/up_down.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

TUpDown::TUpDown(QWidget* parent, int minimum, int maximum, int position)
    : QWidget(parent), Low(minimum), High(maximum), Value(std::clamp(position, minimum, maximum)) {
  setFocusPolicy(Qt::StrongFocus);
  UpButton = new QToolButton(this);
  UpButton->setArrowType(Qt::UpArrow);
  DownButton = new QToolButton(this);
  DownButton->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {UpButton, DownButton}) {
    // The buttons refuse focus so that a click on one does not take the arrow keys away from this
    // widget.
    button->setFocusPolicy(Qt::NoFocus);
    // A button held down emits clicked repeatedly, and each repeat is a full step with its own
    // OnClick.
    button->setAutoRepeat(true);
  }
  connect(UpButton, &QToolButton::clicked, this, [this] { StepUp(); });
  connect(DownButton, &QToolButton::clicked, this, [this] { StepDown(); });
}

void TUpDown::SetPosition(int position) {
  Value = std::clamp(position, Low, High);
}

void TUpDown::Step(int delta) {
  Value = std::clamp(Value + delta, Low, High);
  if (OnClick) OnClick();
}

void TUpDown::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up) {
    StepUp();
  } else if (event->key() == Qt::Key_Down) {
    StepDown();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void TUpDown::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  UpButton->setGeometry(0, 0, width(), half);
  // The lower button takes the odd pixel: a height of 25 splits into 12 and 13.
  DownButton->setGeometry(0, half, width(), height() - half);
}
