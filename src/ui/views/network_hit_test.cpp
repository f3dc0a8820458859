/*
 * Finds the node or link under a point. The lists are scanned from the end because DrawNetwork
 * paints them from the start, so the last match is the one on top.
 */
#include "ui/views/network_hit_test.h"

#include "model/network.h"
#include "ui/views/link_outline.h"

bool IsOnCircle(long long squaredDistance, int radius) {
  const long long r = radius;
  // For radius 20 the limit is 402, so an offset of (20,1), at 401, still hits.
  return squaredDistance < r * r + 2;
}

bool NodeHitTest(const TNode& node, int x, int y) {
  const long long dx = x - node.X;
  const long long dy = y - node.Y;
  return IsOnCircle(dx * dx + dy * dy, node.Radius);
}

int NodeUnder(const TNetwork& network, int x, int y) {
  for (int i = static_cast<int>(network.Nodes().size()) - 1; i >= 0; --i) {
    if (NodeHitTest(*network.Nodes()[i], x, y)) return i;
  }
  return -1;
}

int LinkUnder(const TNetwork& network, int x, int y) {
  for (int i = static_cast<int>(network.Links().size()) - 1; i >= 0; --i) {
    if (LinkHitTest(*network.Links()[i], x, y)) return i;
  }
  return -1;
}
