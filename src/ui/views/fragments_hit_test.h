#pragma once

class TNetwork;
class TFragment;
class TFragmentBoxRows;

// A fragment under the pointer: its node's index and its index in that node's fragments.
struct TFragmentHit {
  int NodeIndex = -1;
  int FragmentIndex = -1;
  bool operator==(const TFragmentHit&) const = default;
  bool IsNone() const { return NodeIndex == -1; }
};

// Whether (x, y) lies on the circle of the fragment whose node has index `nodeIndex`.
bool FragmentHitTest(const TFragment& fragment, int nodeIndex, int x, int y,
                     const TFragmentBoxRows* rows = nullptr);

// The topmost fragment under (x, y): nodes from the last to the first, and within a node its
// fragments from the last to the first.
// Fragments a paged box does not show now are not under any point.
TFragmentHit FragmentUnder(const TNetwork& network, int x, int y,
                           const TFragmentBoxRows* rows = nullptr);
// The node index whose box's pager is at (x, y), or -1.
int PagerUnder(const TNetwork& network, int x, int y, const TFragmentBoxRows& rows);

// The node whose box a dragged fragment is over, for a paint box of width × height, or -1.
// Columns start at 0, a third and two thirds of the width, rows at 15 and about a third and two
// thirds of the height; the first node (in order) whose cell reaches the pointer wins.
int DropTargetAt(int nodeCount, int width, int height, int x, int y);
