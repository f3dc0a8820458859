#pragma once

#include <QFont>
#include <QPen>

#include "ui/toolkit/canvas.h"

class QPainter;

// The canvas of a paint box on screen: draws through a QPainter that the caller keeps
// active for the canvas's lifetime. Starts with a black 1-pixel pen, a white solid brush
// and "MS Sans Serif" 8 pt in black.
class TPainterCanvas : public Canvas {
 public:
  explicit TPainterCanvas(QPainter& painter);

  void SetPen(TColour colour, int width = 1, TPenStyle style = TPenStyle::Solid) override;
  void SetBrush(TColour colour, TBrushStyle style = TBrushStyle::Solid) override;
  void SetFont(const TFontSpec& font) override;
  TFontSpec Font() const override { return FontSpec; }

  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(const std::vector<TPoint>& points) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;

 private:
  void ApplyPen();
  void ApplyBrush();

  QPainter& Painter;
  QPen Pen;
  TColour BrushColour = 0xFFFFFF;
  bool BrushClear = false;
  TFontSpec FontSpec;
  QFont QtFont;
  TPoint PenPosition;
};
