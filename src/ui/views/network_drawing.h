#pragma once

#include "ui/toolkit/canvas.h"
#include "ui/views/view_colours.h"

class TNetwork;
class TNode;
class TLink;

// The network view's picture. Drawing only reads the model.

// The blank info strip, every link, every node, then the routing table of `PathInfoMode`.
void DrawNetwork(const TNetwork& network, Canvas& canvas, const TViewPalette& palette);

// A node's circle with its id and, below it, its number of processors.
void DrawNode(const TNode& node, Canvas& canvas);

// A link's band with its id, or its effective delay while a routing table is shown.
void DrawLink(const TLink& link, int pathInfoMode, Canvas& canvas, const TViewPalette& palette);
