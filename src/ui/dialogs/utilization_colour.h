#pragma once

#include "model/colour.h"

// The colour ramps the dialogs' utilization bars use for a whole percentage u: nodes white
// to magenta to black, links white to blue to black (no red above 100 in either).
TColour NodeUtilizationColour(int u);
TColour LinkUtilizationColour(int u);
