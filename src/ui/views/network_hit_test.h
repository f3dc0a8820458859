#pragma once

class TNetwork;
class TNode;

// Whether (x, y) lies on the node's circle: squared distance below Radius² + 2.
bool NodeHitTest(const TNode& node, int x, int y);

// The index of the topmost node (the last in the list) under (x, y), or -1.
int NodeAt(const TNetwork& network, int x, int y);

// The index of the topmost link under (x, y), or -1.
int LinkAt(const TNetwork& network, int x, int y);
