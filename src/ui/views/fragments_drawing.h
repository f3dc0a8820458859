#pragma once

#include "ui/toolkit/canvas.h"
#include "ui/views/view_colours.h"

class TNetwork;
class TNode;
class TFragment;
class TFragmentBoxRows;

// The fragments view's picture. Drawing only reads the model.

// Origin of a node's box in the 3 x 3 grid of the fragments view, from its node index; the
// same place the node's `UpdateBox` gives it, worked out without touching the node.
TPoint NodeBoxOrigin(int nodeIndex);

// Centre of a fragment's circle: its box origin plus its offset inside the box, less the rows
// a paged box is scrolled by (fragment_box_rows.h).
TPoint FragmentCentre(const TFragment& fragment, int nodeIndex,
                      const TFragmentBoxRows* rows = nullptr);

// The box of the node at `nodeIndex` with its id and its fragments: those in view, and the
// pager of a box whose fragments need more rows than it shows.
void DrawNodeBox(const TNode& node, int nodeIndex, Canvas& canvas,
                 const TFragmentBoxRows* rows = nullptr);

// One fragment's circle and id, its node's box at `nodeIndex`. An id too wide for the space
// between two fragments is printed in a smaller size, so neighbours stay readable.
void DrawFragment(const TFragment& fragment, int nodeIndex, Canvas& canvas,
                  const TFragmentBoxRows* rows = nullptr);

// The info strip with the fragment's figures and the table of its demand entries, whose box
// starts at tableTop (large_layout.h).
void DrawFragmentDetails(const TFragment& fragment, Canvas& canvas, const TViewPalette& palette,
                         int tableTop = 300);

// The fixed header caption of the fragments view.
inline constexpr const char* FragmentCaption =
    "                                             Size      Demand       UpdateRatio     "
    "ResponseTime    Replicas";
