#pragma once

#include <QLabel>

// A label that reports mouse presses with their button and position, so that captions
// and values of the model editors can shift a term centre or the exponent when clicked.
class TClickLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TClickLabel(QWidget* parent = nullptr);

 signals:
  void MouseDown(Qt::MouseButton button, QPoint position);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};
