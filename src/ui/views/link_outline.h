#pragma once

#include <array>

#include "ui/toolkit/canvas.h"

class TLink;

// The band that draws a link: the four corners, in polygon order, of a strip of half-width
// `Width` between the rims of the two end nodes' circles.
std::array<TPoint, 4> LinkOutline(const TLink& link);

// Whether (x, y) lies on the link's band: inside the corners' bounding box (right and bottom
// exclusive, both measured from 0) and inside the band by the even-odd rule.
bool LinkHitTest(const TLink& link, int x, int y);

// The even-odd test of a point against a polygon alone (no bounding box).
bool PolygonContains(const std::array<TPoint, 4>& corners, int x, int y);
