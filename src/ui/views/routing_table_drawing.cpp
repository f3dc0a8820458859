/*
 * Draws the routing table below the network picture, with one row and one column per node up to
 * nine. The mode chooses between delays, intermediate nodes and intermediate links. Position and
 * extent are computed from the node layout by separate functions, so the space needed can be found
 * without drawing.
 */
#include "ui/views/routing_table_drawing.h"

#include <algorithm>

#include <string>

#include "model/network.h"
#include "ui/views/view_text.h"

namespace {

// Delay value that marks a pair without a path; its cell stays blank.
constexpr int Unreachable = 10000;
// Limits rows and columns as well as the node slots read for one path.
constexpr int MaxNodes = 9;

const char* TableTitle(int mode) {
  switch (mode) {
    case 1:
      return "Shortest Path's Delay";
    case 2:
      return "Intermediate Nodes on Shortest Path";
    // Stands for mode 3, since DrawRoutingTable turns away modes outside 1 to 3.
    default:
      return "Intermediate Links on Shortest Path";
  }
}

// Draws one cell and tells whether it had anything to show.
bool DrawCell(const TNetwork& network, int mode, int i, int j, int x, int y, Canvas& canvas) {
  if (mode == 1) {
    const int delay = network.Delay()[i][j];
    if (delay == Unreachable) return false;
    canvas.SetFont(PaintBoxFont(clGreen));
    canvas.TextOut(x, y, std::to_string(delay));
    return true;
  }
  bool any = false;
  if (mode == 2) {
    canvas.SetFont(PaintBoxFont(clFuchsia));
    const int count = static_cast<int>(network.Nodes().size());
    for (int m = 0; m < MaxNodes; ++m) {
      const int index = network.PathNodes()[i][j][m];
      // -1 ends the path. Other indices outside the node list are skipped, but their 8-pixel slot
      // stays empty.
      if (index == -1) break;
      if (index < 0 || index >= count) continue;
      canvas.TextOut(x + 8 * m, y, std::to_string(network.Nodes()[index]->Id));
      any = true;
    }
    return any;
  }
  canvas.SetFont(PaintBoxFont(clBlue));
  int m = 0;
  for (const TLink* link : network.PathLinks()[i][j]) {
    if (link != nullptr) {
      canvas.TextOut(x + 8 * m, y, std::to_string(link->Id));
      any = true;
    }
    // Advances for a null link too, so later ids keep their place.
    ++m;
  }
  return any;
}

}  // namespace

void DrawRoutingTable(const TNetwork& network, Canvas& canvas, const TViewPalette& palette) {
  const int mode = network.PathInfoMode;
  if (mode < 1 || mode > 3) return;
  int n = static_cast<int>(network.Nodes().size());
  if (n > MaxNodes) n = MaxNodes;
  canvas.SetBrush(palette.Light3D);
  canvas.SetFont(PaintBoxFont(clGray));
  const int top = RoutingTableTop(network);
  for (int k = 0; k < n; ++k) {
    // Headings are list positions counted from 1, not node ids.
    canvas.TextOut(20 + 35 * k, top + 20, std::to_string(k + 1));
    canvas.TextOut(2, top + 40 + 25 * k, std::to_string(k + 1));
  }
  bool anyContent = false;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (DrawCell(network, mode, i, j, 20 + 35 * j, top + 40 + 25 * i, canvas)) anyContent = true;
    }
  }
  // The title waits for the cells, so a table with nothing to show gets its headings but no title.
  if (anyContent) {
    canvas.SetFont(PaintBoxFont(clBlack));
    canvas.TextOut(20, top, TableTitle(mode));
  }
}

int NodesBottom(const TNetwork& network) {
  int bottom = 0;
  for (const auto& node : network.Nodes()) {
    // The circle, and the processors printed 9 pixels below the centre.
    bottom = std::max(bottom, node->Y + std::max(node->Radius, 18));
  }
  return bottom;
}

int RoutingTableTop(const TNetwork& network) {
  // Below every node, so the table never covers one; where the nodes leave room, at 180.
  constexpr int StandardTop = 180;
  constexpr int Gap = 14;
  const int bottom = NodesBottom(network);
  // A lowest edge at 170 puts the table at 184; one at 160 would give 174, so 180 is used.
  return bottom + Gap > StandardTop ? bottom + Gap : StandardTop;
}

// Nine nodes with the table at 180 need 380 by 434 pixels. The max keeps an empty network from
// giving negative column and row offsets.
TPoint RoutingTableExtent(const TNetwork& network) {
  int n = static_cast<int>(network.Nodes().size());
  if (n > MaxNodes) n = MaxNodes;
  // The last column with up to nine ids of 8 pixels each, the last row's text below it.
  return {20 + 35 * std::max(n - 1, 0) + 8 * MaxNodes + 8,
          RoutingTableTop(network) + 40 + 25 * std::max(n - 1, 0) + 14};
}
