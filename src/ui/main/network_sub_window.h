#pragma once

#include <QMdiSubWindow>

// The MDI frame of a network window: a fixed single border (moved by its caption, never
// resized by the user). Closing it hides it; the main window deletes it soon after.
class TNetworkSubWindow : public QMdiSubWindow {
  Q_OBJECT

 public:
  explicit TNetworkSubWindow(QWidget* content);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  bool OnBorder(const QPoint& position) const;
};
