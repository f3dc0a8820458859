#include "ui/dialogs/utilization_colour.h"

namespace {
// The factor as the double constant 2.55, carried in extended precision like the model does.
constexpr long double Scale = 2.55;
}  // namespace

TColour NodeUtilizationColour(int u) {
  if (u >= 50) {
    const int v = ColourByte((100 - u) * 2 * Scale);
    return RGB(v, 0, v);
  }
  return RGB(255, ColourByte(255 - 2 * u * Scale), 255);
}

TColour LinkUtilizationColour(int u) {
  if (u >= 50) return RGB(0, 0, ColourByte((100 - u) * 2 * Scale));
  const int c = ColourByte(255 - 2 * u * Scale);
  return RGB(c, c, 255);
}
