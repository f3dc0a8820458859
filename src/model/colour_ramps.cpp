/*
 * Maps a figure to a colour in two linear stretches: from 0 to 50 some channels fall from 255 to
 * 0, and from 50 to 100 the others do.
 */
#include "model/colour_ramps.h"

// The factor 2.55 is the double nearest to 2.55, which lies just below it: 50 * 2 * 2.55
// truncates to 254, not 255.

TColour NodeUtilizationColour(long double u) {
  if (u > 100) return RGB(255, 0, 0);
  if (u < 50) return RGB(255, ColourByte(255 - u * 2 * 2.55), 255);
  const int v = ColourByte((100 - u) * 2 * 2.55);
  return RGB(v, 0, v);
}

TColour LinkUtilizationColour(long double u) {
  if (u > 100) return RGB(255, 0, 0);
  if (u < 50) {
    const int c = ColourByte(255 - u * 2 * 2.55);
    return RGB(c, c, 255);
  }
  return RGB(0, 0, ColourByte((100 - u) * 2 * 2.55));
}

TColour ClusterDemandColour(long double a) {
  if (a < 50) return RGB(255, 255, ColourByte(255 - 2 * a * 2.55));
  const int v = ColourByte((100 - a) * 2 * 2.55);
  return RGB(v, v, 0);
}

TColour ResponseTimeColour(long double t) {
  if (t < 50) return RGB(ColourByte(255 - t * 2 * 2.55), 255, 255);
  // At 110 the product is just above -51 in extended precision, truncates to -50 and wraps to 206.
  const int v = ColourByte((100 - t) * 2 * 2.55);
  return RGB(0, v, v);
}
