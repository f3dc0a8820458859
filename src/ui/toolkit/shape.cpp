/*
 * Paints the whole widget as one filled, outlined rectangle, through a painter and canvas made
 * afresh for each paint event.
 */
#include "ui/toolkit/shape.h"

#include <QPainter>

#include "ui/toolkit/painter_canvas.h"

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrushColour(TColour colour) {
  Fill = colour;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TPainterCanvas canvas(painter);
  canvas.SetPen(0);
  canvas.SetBrush(Fill);
  canvas.Rectangle(0, 0, width(), height());
}
