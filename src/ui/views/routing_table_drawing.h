#pragma once

#include "ui/toolkit/canvas.h"
#include "ui/views/view_colours.h"

class TNetwork;

// The routing table that the network's `PathInfoMode` names (1 delays, 2 intermediate nodes,
// 3 intermediate links), rows by source and columns by destination node position.
void DrawRoutingTable(const TNetwork& network, Canvas& canvas, const TViewPalette& palette);
