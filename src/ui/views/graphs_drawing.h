#pragma once

#include <span>
#include <vector>

#include "ui/toolkit/canvas.h"
#include "ui/views/view_colours.h"

class TNetwork;

// The two bar charts of a network window: the last 100 samples of a history as bars two
// pixels apart, ending at x = 220, above the axes and below the figures line.

inline constexpr int GraphWindow = 100;
inline constexpr const char* ResponseCaption =
    "      Fastest     Average     Slowest        Current";
inline constexpr const char* ResourceCaption = "      Minimum   Average   Maximum       Current";
inline constexpr const char* ActivityCaption =
    "S e l f  - O r g a n i z a t i o n   A c t i v i t y";

// The response-time chart of a paint box `height` pixels high.
void DrawResponseGraph(const TNetwork& network, int height, Canvas& canvas,
                       const TViewPalette& palette);

// The resource-usage chart, with the activity percentage of each self-organization cycle
// printed in red above the bar of the sample that started it. `activityHistory` is the ring
// of the last cycles' activities, entry cycle mod its size.
void DrawResourceGraph(const TNetwork& network, int selfOrganizationFrequency,
                       std::span<const int> activityHistory, int height, Canvas& canvas,
                       const TViewPalette& palette);

// Integer average of the samples the chart shows (the last 100 at most); 0 without samples.
int ShownAverage(const std::vector<int>& history);
