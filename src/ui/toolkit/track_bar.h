#pragma once

#include <QSlider>
#include <functional>

// A horizontal track bar: range, page size, tick frequency and tick marks below. OnChange
// runs whenever the position changes, whether by the user or by SetPosition.
class TTrackBar : public QSlider {
  Q_OBJECT

 public:
  explicit TTrackBar(QWidget* parent, int minimum = 0, int maximum = 100, int pageSize = 10,
                     int frequency = 10, bool ticksBelow = true);

  std::function<void()> OnChange;

  int Position() const { return value(); }
  void SetPosition(int position) { setValue(position); }
};
