/*
 * Converts channel by channel; ToColour drops alpha, so a translucent colour comes back opaque.
 */
#include "ui/toolkit/colour_conversion.h"

#include "ui/toolkit/named_colours.h"

QColor ToQColor(TColour colour) {
  return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

TColour ToColour(const QColor& colour) {
  return RGB(colour.red(), colour.green(), colour.blue());
}
