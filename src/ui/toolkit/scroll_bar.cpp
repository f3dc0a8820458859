/*
 * Forwards Qt's valueChanged to OnChange when a handler is set; setting the position the bar
 * already has runs nothing.
 */
#include "ui/toolkit/scroll_bar.h"

TScrollBar::TScrollBar(QWidget* parent, int minimum, int maximum, int position, int largeStep)
    : QScrollBar(Qt::Horizontal, parent) {
  setRange(minimum, maximum);
  setSingleStep(1);
  setPageStep(largeStep);
  // Must follow setRange, because setValue clamps to the range in force.
  setValue(position);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QScrollBar::valueChanged, this, [this] {
    if (OnChange) OnChange();
  });
}
