#pragma once

#include <string>

#include "ui/toolkit/canvas.h"
#include "ui/views/view_colours.h"

class TNode;
class TLink;

// Header captions of the network view's info strip.
inline constexpr const char* NetworkCaptionNone = "   Id    Capacity     Utilization";
inline constexpr const char* NetworkCaptionNode = "   Id    Capacity     Utilization    Fragments";
inline constexpr const char* NetworkCaptionLink =
    "   Id    Capacity     Utilization     Type     Delay";

// The info strip with a node's figures: id, capacity, utilization, number of fragments.
void DrawNodeDetails(const TNode& node, Canvas& canvas, const TViewPalette& palette);

// The info strip with a link's figures: id, capacity, utilization, type, delay.
void DrawLinkDetails(const TLink& link, Canvas& canvas, const TViewPalette& palette);

// Status texts of the selection panel.
std::string NodeStatusText(const TNode& node);
std::string LinkStatusText(const TLink& link);
