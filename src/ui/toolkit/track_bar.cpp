/*
 * Sets up a horizontal slider that starts at its minimum and forwards Qt's valueChanged to
 * OnChange when a handler is set.
 */
#include "ui/toolkit/track_bar.h"

TTrackBar::TTrackBar(QWidget* parent, int minimum, int maximum, int pageSize, int frequency,
                     bool ticksBelow)
    : QSlider(Qt::Horizontal, parent) {
  setRange(minimum, maximum);
  setPageStep(pageSize);
  setSingleStep(1);
  setTickInterval(frequency);
  setTickPosition(ticksBelow ? QSlider::TicksBelow : QSlider::NoTicks);
  setValue(minimum);
  connect(this, &QSlider::valueChanged, this, [this] {
    if (OnChange) OnChange();
  });
}
