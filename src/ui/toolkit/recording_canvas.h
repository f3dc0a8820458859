#pragma once

#include <string>
#include <vector>

#include "ui/toolkit/canvas.h"

// One drawing call as a recording canvas saw it, with the pen, brush and font in force.
struct TCanvasCall {
  enum class TKind { Rectangle, FillRect, Ellipse, Polygon, LineTo, TextOut };

  TKind Kind = TKind::Rectangle;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // box corners; for LineTo the start and end point;
                                       // for TextOut the position in X1, Y1
  std::vector<TPoint> Points;          // Polygon only
  std::string Text;                    // TextOut only
  TColour PenColour = 0;
  int PenWidth = 1;
  TPenStyle PenStyle = TPenStyle::Solid;
  TColour BrushColour = 0xFFFFFF;
  TBrushStyle BrushStyle = TBrushStyle::Solid;
  TFontSpec Font;
};

// A canvas that draws nothing and records every call, for tests of drawing code. Text
// metrics are fixed and simple: every character is CharWidth wide, every line LineHeight
// high. Starts like the screen canvas: black 1-pixel pen, white brush, "MS Sans Serif" 8 pt.
class TRecordingCanvas : public Canvas {
 public:
  explicit TRecordingCanvas(int charWidth = 6, int lineHeight = 13);

  void SetPen(TColour colour, int width = 1, TPenStyle style = TPenStyle::Solid) override;
  void SetBrush(TColour colour, TBrushStyle style = TBrushStyle::Solid) override;
  void SetFont(const TFontSpec& font) override { CurrentFont = font; }
  TFontSpec Font() const override { return CurrentFont; }

  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(const std::vector<TPoint>& points) override;
  void MoveTo(int x, int y) override { PenPosition = {x, y}; }
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;

  const std::vector<TCanvasCall>& Calls() const { return RecordedCalls; }
  void Clear() { RecordedCalls.clear(); }

  // The calls of one kind, in drawing order.
  std::vector<TCanvasCall> CallsOf(TCanvasCall::TKind kind) const;
  // Every text drawn, in drawing order.
  std::vector<std::string> Texts() const;
  // The first TextOut whose text equals text, or null.
  const TCanvasCall* FindText(const std::string& text) const;
  TPoint PenPos() const { return PenPosition; }

 private:
  TCanvasCall Begin(TCanvasCall::TKind kind) const;

  int CharWidth;
  int LineHeight;
  TColour PenColour = 0;
  int PenWidth = 1;
  TPenStyle PenStyle = TPenStyle::Solid;
  TColour BrushColour = 0xFFFFFF;
  TBrushStyle BrushStyle = TBrushStyle::Solid;
  TFontSpec CurrentFont;
  TPoint PenPosition;
  std::vector<TCanvasCall> RecordedCalls;
};
