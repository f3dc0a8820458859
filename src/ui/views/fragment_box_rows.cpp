/*
 * Works out which rows of fragments a node's box shows and how far it is scrolled. Rows are
 * derived from the fragments' OffsetY on each call. The only stored state is First, a wanted row
 * for each of node indexes 0 to 8, and FirstRow clamps it on reading, so a value left too large
 * after fragments have gone still gives a row in range.
 */
#include "ui/views/fragment_box_rows.h"

#include <algorithm>

#include "model/fragment.h"
#include "model/node.h"

namespace {

// Rounds down for a positive b, where plain division rounds towards zero: FloorDiv(-1, 35) is -(35
// / 35) = -1, not 0.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

// Half a row is 17 in integer division, so offsets 3 to 37 give row 0, 38 gives row 1 and 2 gives
// row -1.
int TFragmentBoxRows::RowOf(const TFragment& fragment) {
  // Rows are centred at 20, 55, 90, ...; a centre between two belongs to the nearer row.
  return FloorDiv(fragment.OffsetY - 20 + RowHeight / 2, RowHeight);
}

// A node without fragments yields 0 and 0, so it is not paged. The first fragment sets both ends,
// which lets a range start above 0.
void TFragmentBoxRows::RowRange(const TNode& node, int& first, int& last) {
  first = 0;
  last = 0;
  bool any = false;
  for (const auto& fragment : node.Fragments()) {
    const int row = RowOf(*fragment);
    first = any ? std::min(first, row) : row;
    last = any ? std::max(last, row) : row;
    any = true;
  }
}

bool TFragmentBoxRows::IsPaged(const TNode& node) {
  int first = 0;
  int last = 0;
  RowRange(node, first, last);
  return first < 0 || last >= FullRows;
}

int TFragmentBoxRows::FirstRow(const TNode& node, int nodeIndex) const {
  int first = 0;
  int last = 0;
  RowRange(node, first, last);
  const int wanted = nodeIndex >= 0 && nodeIndex < 9 ? First[nodeIndex] : 0;
  // With rows 0 to 6 the highest first row is 6 - 3 + 1 = 4, showing rows 4 to 6. With rows 0 to 1
  // that sum is -1; the outer max lifts it to the lower bound, as std::clamp needs its bounds in
  // order.
  return std::clamp(wanted, std::min(first, 0), std::max(last - PagedRows + 1, std::min(first, 0)));
}

int TFragmentBoxRows::Shift(const TNode& node, int nodeIndex) const {
  return IsPaged(node) ? RowHeight * FirstRow(node, nodeIndex) : 0;
}

bool TFragmentBoxRows::Shows(const TFragment& fragment, const TNode& node, int nodeIndex) const {
  if (!IsPaged(node)) return true;
  const int row = RowOf(fragment) - FirstRow(node, nodeIndex);
  return row >= 0 && row < PagedRows;
}

std::string TFragmentBoxRows::PagerText(const TNode& node, int nodeIndex) const {
  if (!IsPaged(node)) return {};
  int first = 0;
  int last = 0;
  RowRange(node, first, last);
  // Counting starts at row 0 or earlier, even if the leading rows are empty. With rows 0 to 10 and
  // first row 3 the text reads rows 4-6 of 11.
  first = std::min(first, 0);
  const int shown = FirstRow(node, nodeIndex) - first;
  const int rows = last - first + 1;
  const int upTo = std::min(shown + PagedRows, rows);
  return "\u25B2 rows " + std::to_string(shown + 1) + "-" + std::to_string(upTo) + " of " +
         std::to_string(rows) + " \u25BC";
}

bool TFragmentBoxRows::Scroll(const TNode& node, int nodeIndex, int rows) {
  if (nodeIndex < 0 || nodeIndex >= 9 || !IsPaged(node)) return false;
  const int before = FirstRow(node, nodeIndex);
  // The unclamped sum is stored so that FirstRow can clamp it. At either end it comes back as
  // `before`, and the caller learns that nothing moved.
  First[nodeIndex] = before + rows;
  First[nodeIndex] = FirstRow(node, nodeIndex);
  return First[nodeIndex] != before;
}
