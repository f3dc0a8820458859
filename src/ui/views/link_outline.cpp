/*
 * Turns a link between two circles into a four-cornered band and tests points against it. Drawing
 * and hit testing both start from the same outline, so what can be clicked follows what is seen.
 */
#include "ui/views/link_outline.h"

#include <algorithm>
#include <cmath>

#include "model/network.h"

// Finds the unit vector from a to b, moves each end from the centre to the rim, then steps Width
// to both sides along the normal. Centres (0,50) and (100,50) with radius 20 and width 3 give
// (20,47), (80,47), (80,53), (20,53).
std::array<TPoint, 4> LinkOutline(const TLink& link) {
  const TNode* a = link.NodeA();
  const TNode* b = link.NodeB();
  if (a == nullptr || b == nullptr) return {};
  const float dx = static_cast<float>(b->X - a->X);
  const float dy = static_cast<float>(b->Y - a->Y);
  const float length = std::sqrt(dx * dx + dy * dy);
  float ux = 0.0f;
  float uy = 0.0f;
  // Coinciding centres keep a zero direction instead of dividing by zero; the four corners then
  // fall on one point.
  if (length != 0.0f) {
    ux = dx / length;
    uy = dy / length;
  }
  const float p1x = static_cast<float>(a->X) + static_cast<float>(a->Radius) * ux;
  const float p1y = static_cast<float>(a->Y) + static_cast<float>(a->Radius) * uy;
  const float p2x = static_cast<float>(b->X) - static_cast<float>(b->Radius) * ux;
  const float p2y = static_cast<float>(b->Y) - static_cast<float>(b->Radius) * uy;
  const float nx = uy;
  const float ny = -ux;
  const double w = link.Width;
  auto corner = [](double x, double y) {
    return TPoint{static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y))};
  };
  return {corner(p1x + w * nx, p1y + w * ny), corner(p2x + w * nx, p2y + w * ny),
          corner(p2x - w * nx, p2y - w * ny), corner(p1x - w * nx, p1y - w * ny)};
}

bool PolygonContains(const std::array<TPoint, 4>& corners, int x, int y) {
  // Half-open edges (lower end included, upper end excluded): a vertex on the ray where the
  // outline passes through counts once, one where it only touches counts twice or not at all,
  // which leaves the parity as if it had not been met.
  bool inside = false;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const TPoint& p = corners[i];
    const TPoint& q = corners[(i + 1) % corners.size()];
    // A horizontal edge spans no row under the half-open rule, and would make the division below
    // one by zero.
    if (p.Y == q.Y) continue;
    const bool spans = (p.Y <= y && y < q.Y) || (q.Y <= y && y < p.Y);
    if (!spans) continue;
    const double t = static_cast<double>(y - p.Y) / static_cast<double>(q.Y - p.Y);
    // Counts edges at or to the right of the point. Between upright edges at 20 and 80, x = 50
    // meets one and is inside, while x = 20 meets both and is outside.
    if (static_cast<double>(x - p.X) <= static_cast<double>(q.X - p.X) * t) inside = !inside;
  }
  return inside;
}

bool LinkHitTest(const TLink& link, int x, int y) {
  const std::array<TPoint, 4> corners = LinkOutline(link);
  int left = corners[0].X;
  int top = corners[0].Y;
  int right = 0;
  int bottom = 0;
  for (const TPoint& c : corners) {
    left = std::min(left, c.X);
    top = std::min(top, c.Y);
    right = std::max(right, c.X);
    bottom = std::max(bottom, c.Y);
  }
  // The polygon test alone would accept a point on an upright right edge; the exclusive box turns
  // it away.
  if (x < left || x >= right || y < top || y >= bottom) return false;
  return PolygonContains(corners, x, y);
}
