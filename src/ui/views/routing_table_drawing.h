#pragma once

#include "ui/toolkit/canvas.h"
#include "ui/views/view_colours.h"

class TNetwork;

// The routing table that the network's `PathInfoMode` names (1 delays, 2 intermediate nodes,
// 3 intermediate links), rows by source and columns by destination node position.
void DrawRoutingTable(const TNetwork& network, Canvas& canvas, const TViewPalette& palette);

// The lowest pixel row the network's nodes draw on.
int NodesBottom(const TNetwork& network);
// Where the table's title stands: at 180, or below the lowest node when a node reaches lower.
int RoutingTableTop(const TNetwork& network);
// The right and bottom edges of what the table draws.
TPoint RoutingTableExtent(const TNetwork& network);
