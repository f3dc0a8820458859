#pragma once

#include <QScrollBar>
#include <functional>

// A horizontal scroll bar with a range, a small step of 1 and a large step. OnChange runs
// whenever the position changes, whether by the user or by SetPosition.
class TScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  TScrollBar(QWidget* parent, int minimum, int maximum, int position, int largeStep = 10);

  std::function<void()> OnChange;

  int Position() const { return value(); }
  void SetPosition(int position) { setValue(position); }
};
