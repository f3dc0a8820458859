#pragma once

#include <QWidget>
#include <functional>

class QToolButton;

// A pair of arrow buttons that step a position between a minimum and a maximum without
// wrapping; the Up and Down keys step it too when it has the focus. OnClick runs after each
// step made by the user (also when the position is already at its limit).
class TUpDown : public QWidget {
  Q_OBJECT

 public:
  TUpDown(QWidget* parent, int minimum, int maximum, int position = 0);

  std::function<void()> OnClick;

  int Position() const { return Value; }
  void SetPosition(int position);
  int Minimum() const { return Low; }
  int Maximum() const { return High; }
  // One step as a click on an arrow button would make it.
  void StepUp() { Step(+1); }
  void StepDown() { Step(-1); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Step(int delta);

  int Low;
  int High;
  int Value;
  QToolButton* UpButton;
  QToolButton* DownButton;
};
