/*
 * Draws a framed panel with a centred caption, repainted through update() whenever the caption is
 * set.
 */
#include "ui/editors/plot_panel.h"

#include <QPainter>

#include "ui/toolkit/colour_conversion.h"
#include "ui/toolkit/named_colours.h"

TPlotPanel::TPlotPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
}

void TPlotPanel::SetCaption(const QString& caption) {
  CaptionText = caption;
  update();
}

void TPlotPanel::paintEvent(QPaintEvent* event) {
  // The base class draws the frame; contentsRect() then keeps the caption inside it.
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setPen(ToQColor(clBlue));
  painter.drawText(contentsRect(), Qt::AlignCenter, CaptionText);
}
