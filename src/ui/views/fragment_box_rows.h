#pragma once

#include <array>
#include <string>

class TFragment;
class TNode;

// Which rows of fragments each node's box shows. A box shows four rows of five fragments; a
// node that holds fragments beyond them (a busy node after self-organization, or positions a
// design gave) shows three rows at a time and, on the line below them, a pager that says
// which rows these are and scrolls them (the wheel over the box, or a click on the pager's
// left half for earlier rows and its right half for later ones). Boxes with all their
// fragments in four rows draw exactly as they always did.
class TFragmentBoxRows {
 public:
  static constexpr int RowHeight = 35;
  static constexpr int FullRows = 4;
  static constexpr int PagedRows = 3;
  // The pager line inside a box: from this height to the box's bottom edge.
  static constexpr int PagerTop = 112;

  // A fragment's row in its box (the first row, at offset 20, is 0).
  static int RowOf(const TFragment& fragment);
  // Whether the node's fragments need more rows than the box shows.
  static bool IsPaged(const TNode& node);

  // The first row shown in the box of node index `nodeIndex` (the node's first row unless
  // scrolled), kept within the node's rows.
  int FirstRow(const TNode& node, int nodeIndex) const;
  // Whether the fragment is in view, and how far its box shows it above its own place.
  bool Shows(const TFragment& fragment, const TNode& node, int nodeIndex) const;
  int Shift(const TNode& node, int nodeIndex) const;
  // The pager's text ("rows 4-6 of 11"), empty for a box that is not paged.
  std::string PagerText(const TNode& node, int nodeIndex) const;

  // Scrolls a box by `rows` (negative: earlier rows); returns whether it moved.
  bool Scroll(const TNode& node, int nodeIndex, int rows);

 private:
  static void RowRange(const TNode& node, int& first, int& last);
  std::array<int, 9> First{{0, 0, 0, 0, 0, 0, 0, 0, 0}};
};
