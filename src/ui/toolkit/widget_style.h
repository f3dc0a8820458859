#pragma once

#include <QString>

#include "ui/toolkit/canvas.h"

class QWidget;
class QLabel;

// Gives a widget a font (in its stand-in face) and the font's colour as its text colour.
void SetWidgetFont(QWidget* widget, const TFontSpec& font);
// Fills a widget's background with a colour.
void SetWidgetColour(QWidget* widget, TColour colour);
// A fixed-size label at a position, with a font; the text keeps "&" as access-key marker.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                  const TFontSpec& font);
