#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Colours travel as 0x00BBGGRR integers, blue * 65536 + green * 256 + red.
using TColour = std::uint32_t;

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

enum class TPenStyle { Solid, Dash, Dot, DashDot, Clear };
enum class TBrushStyle { Solid, Clear };

struct TFontSpec {
  std::string Name = "MS Sans Serif";
  int Size = 8;  // points; 8 points are 11 pixels high
  TColour Colour = 0;
  bool Bold = false;
  bool Italic = false;
  bool operator==(const TFontSpec&) const = default;
};

// The drawing surface of a paint box. Rectangles and ellipses take a bounding box
// (X1, Y1)-(X2, Y2) whose right and bottom edges are exclusive; text is drawn with an
// opaque background in the current brush colour unless the brush is clear.
class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void SetPen(TColour colour, int width = 1, TPenStyle style = TPenStyle::Solid) = 0;
  virtual void SetBrush(TColour colour, TBrushStyle style = TBrushStyle::Solid) = 0;
  virtual void SetFont(const TFontSpec& font) = 0;
  // The font as the canvas holds it after SetFont (the size read back).
  virtual TFontSpec Font() const = 0;

  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  // Fills with the brush only, no outline.
  virtual void FillRect(int x1, int y1, int x2, int y2) = 0;
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void Polygon(const std::vector<TPoint>& points) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // Draws from the pen position to (x, y), excluding the end point, and moves the pen there.
  virtual void LineTo(int x, int y) = 0;
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
};
