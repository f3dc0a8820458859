#pragma once

#include <string>

#include "ui/toolkit/canvas.h"
#include "ui/views/view_colours.h"

class TFragment;
class TCluster;

// The clusters view's picture. Drawing only reads the model.

// Every cluster of the fragment, in list order.
void DrawClusters(const TFragment& fragment, Canvas& canvas, const TViewPalette& palette);

// One cluster's circle and id; leaves the info strip blank.
void DrawCluster(const TCluster& cluster, Canvas& canvas, const TViewPalette& palette);

// The info strip with the cluster's size, average demand and update percentage.
void DrawClusterDetails(const TCluster& cluster, Canvas& canvas, const TViewPalette& palette);

// The clusters view's background below its info strip.
inline constexpr TColour ClustersBackground = RGB(240, 255, 255);

// The fixed header caption of the clusters view.
inline constexpr const char* ClusterCaption = "    Size      Demand       UpdateRatio";

// The text of the message box a double click on a cluster shows.
std::string ClusterMessageText(const TCluster& cluster);
