#pragma once

#include <QWidget>

#include "ui/toolkit/canvas.h"

// A rectangle filled with a brush colour and outlined in black.
class TShape : public QWidget {
  Q_OBJECT

 public:
  explicit TShape(QWidget* parent = nullptr);

  void SetBrushColour(TColour colour);
  TColour BrushColour() const { return Fill; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TColour Fill = 0xFFFFFF;
};
