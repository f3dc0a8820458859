/*
 * Builds the fonts that the views ask for and draws their plain bands and numbers.
 */
#include "ui/views/view_text.h"

TFontSpec PaintBoxFont(TColour colour) {
  return ViewFont("MS Sans Serif", 8, colour);
}

TFontSpec ViewFont(const std::string& name, int size, TColour colour) {
  TFontSpec font;
  font.Name = name;
  font.Size = size;
  font.Colour = colour;
  return font;
}

void FillBand(Canvas& canvas, TColour colour, int x1, int y1, int x2, int y2) {
  // The colour stays set in pen and brush, so later drawing must set its own.
  canvas.SetPen(colour);
  canvas.SetBrush(colour);
  canvas.Rectangle(x1, y1, x2, y2);
}

void TextOutNumber(Canvas& canvas, int x, int y, long long value) {
  canvas.TextOut(x, y, std::to_string(value));
}
