/*
 * Applies toolkit fonts and colours to Qt widgets by editing a copy of the widget's palette and
 * setting it back, which leaves the other palette entries as they were. MakeLabel builds on
 * SetWidgetFont.
 */
#include "ui/toolkit/widget_style.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "ui/toolkit/colour_conversion.h"
#include "ui/toolkit/font_fallback.h"

void SetWidgetFont(QWidget* widget, const TFontSpec& font) {
  widget->setFont(ToQFont(font));
  // The font colour is the text of an enabled control; a disabled one keeps the style's
  // greyed text, so it looks disabled.
  QPalette palette = widget->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    // Three roles are set because widgets differ in which they draw with: labels use WindowText,
    // entry fields Text and buttons ButtonText.
    palette.setColor(group, QPalette::WindowText, ToQColor(font.Colour));
    palette.setColor(group, QPalette::Text, ToQColor(font.Colour));
    palette.setColor(group, QPalette::ButtonText, ToQColor(font.Colour));
  }
  widget->setPalette(palette);
}

void SetWidgetColour(QWidget* widget, TColour colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, ToQColor(colour));
  widget->setPalette(palette);
  // Without this a plain child widget does not paint its Window colour, and the parent's
  // background shows instead.
  widget->setAutoFillBackground(true);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                  const TFontSpec& font) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(left, top, width, height);
  // Plain text keeps Qt from detecting markup, so a text with tags in it is shown literally.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  SetWidgetFont(label, font);
  return label;
}
