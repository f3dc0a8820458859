#include "ui/editors/click_label.h"

#include <QMouseEvent>

TClickLabel::TClickLabel(QWidget* parent) : QLabel(parent) {
  // A right press shifts a centre; it must not open a context menu.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void TClickLabel::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event->button(), event->position().toPoint());
  event->accept();
}

void TClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press like any other: every press counts.
  emit MouseDown(event->button(), event->position().toPoint());
  event->accept();
}
