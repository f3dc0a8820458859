#pragma once

class TNetwork;
class TNode;

// The round elements' rule (nodes, fragments, clusters): a point at the given squared distance
// from the centre is on the circle when that distance is below radius² + 2.
bool IsOnCircle(long long squaredDistance, int radius);

// Whether (x, y) lies on the node's circle.
bool NodeHitTest(const TNode& node, int x, int y);

// The index of the topmost node (the last in the list) under (x, y), or -1.
int NodeUnder(const TNetwork& network, int x, int y);

// The index of the topmost link under (x, y), or -1.
int LinkUnder(const TNetwork& network, int x, int y);
