#pragma once

#include <string>

#include "ui/toolkit/canvas.h"

// Small drawing steps that every view repeats.

// The paint boxes' own font, "MS Sans Serif" 8 pt, in the given colour.
TFontSpec PaintBoxFont(TColour colour);

// A face and size in the given colour.
TFontSpec ViewFont(const std::string& name, int size, TColour colour);

// Fills (x1, y1)-(x2, y2) with one colour, outline included (pen and brush).
void FillBand(Canvas& canvas, TColour colour, int x1, int y1, int x2, int y2);

// Prints a number at (x, y) in the current font and brush.
void TextOutNumber(Canvas& canvas, int x, int y, long long value);
