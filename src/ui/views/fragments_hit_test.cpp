/*
 * Maps a point in the fragments view to a fragment, a pager line or the cell a drag would drop
 * into. The first two reuse the drawing code's fixed box geometry, while the drop cells are scaled
 * from the width and height the caller passes.
 */
#include "ui/views/fragments_hit_test.h"

#include <cstdlib>

#include "model/fragment.h"
#include "model/network.h"
#include "ui/views/fragment_box_rows.h"
#include "ui/views/fragments_drawing.h"
#include "ui/views/network_hit_test.h"

bool FragmentHitTest(const TFragment& fragment, int nodeIndex, int x, int y,
                     const TFragmentBoxRows* rows) {
  const TPoint c = FragmentCentre(fragment, nodeIndex, rows);
  const long long dx = x - c.X;
  const long long dy = y - c.Y;
  return IsOnCircle(dx * dx + dy * dy, fragment.Radius);
}

TFragmentHit FragmentUnder(const TNetwork& network, int x, int y, const TFragmentBoxRows* rows) {
  for (int i = static_cast<int>(network.Nodes().size()) - 1; i >= 0; --i) {
    const TNode& node = *network.Nodes()[i];
    for (int k = static_cast<int>(node.Fragments().size()) - 1; k >= 0; --k) {
      const TFragment& fragment = *node.Fragments()[k];
      // A hidden fragment's shifted centre can still land on visible ground: the row just below
      // the three shown would sit at offset 125, inside the pager line.
      if (rows != nullptr && !rows->Shows(fragment, node, i)) continue;
      if (FragmentHitTest(fragment, i, x, y, rows)) return {i, k};
    }
  }
  return {};
}

int PagerUnder(const TNetwork& network, int x, int y, const TFragmentBoxRows& rows) {
  for (int i = 0; i < static_cast<int>(network.Nodes().size()) && i < 9; ++i) {
    if (!TFragmentBoxRows::IsPaged(*network.Nodes()[i])) continue;
    const TPoint box = NodeBoxOrigin(i);
    // Ends short of the node's id, which is printed 167 pixels into the box.
    if (x > box.X && x < box.X + 160 && y >= box.Y + TFragmentBoxRows::PagerTop &&
        y < box.Y + 141) {
      return i;
    }
  }
  (void)rows;
  return -1;
}

int DropTargetAt(int nodeCount, int width, int height, int x, int y) {
  const int lefts[3] = {0, static_cast<int>(0.333 * width), static_cast<int>(0.666 * width)};
  const int tops[3] = {static_cast<int>(0 * (height - 1) + 15.0),
                       static_cast<int>(0.333 * (height - 1) + 10),
                       static_cast<int>(0.666 * (height - 1) + 5)};
  const int cellWidth = lefts[1] - lefts[0];
  const int cellHeight = tops[1] - tops[0];
  for (int k = 0; k < nodeCount && k < 9; ++k) {
    // The distance to a cell's corner counts on both sides, so cells overlap and the order
    // decides. At width 555 the columns start at 0, 184 and 369; x = 150 is within 184 of the
    // first two and goes to the first.
    if (std::abs(x - lefts[k % 3]) < cellWidth && std::abs(y - tops[k / 3]) < cellHeight) return k;
  }
  return -1;
}
