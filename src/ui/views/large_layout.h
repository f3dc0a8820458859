#pragma once

#include <cstddef>

// Networks of more than six nodes fill the third row of node boxes, which the standard window
// only shows in part. Their windows use a larger layout in which everything the views draw
// for nine nodes is visible; networks of up to six nodes keep the standard layout.
//
// The large layout makes the fragments panel taller, so the third row of boxes and its track
// bars show whole, puts a fragment's demand table below the grid instead of over the ninth
// box, and moves the clusters panel below the grid as well. Its columns move a few pixels left,
// so they fit the window's width beside the scroll bar of the taller surface; a routing table's
// columns of nine nodes scroll in the network view.
inline constexpr std::size_t StandardLayoutNodes = 6;

inline bool UsesLargeLayout(std::size_t nodeCount) {
  return nodeCount > StandardLayoutNodes;
}

// Top of a fragment's demand table in the fragments view: over the ninth box in the standard
// layout, below the third row of boxes in the large one.
inline constexpr int StandardDemandTableTop = 300;
inline constexpr int LargeDemandTableTop = 441;

inline int DemandTableTop(std::size_t nodeCount) {
  return UsesLargeLayout(nodeCount) ? LargeDemandTableTop : StandardDemandTableTop;
}

// The height of the fragments view the node grid is laid out in; a taller view has room
// below the grid, which is no drop target.
inline constexpr int NodeGridHeight = 431;
