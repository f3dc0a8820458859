#pragma once

#include "model/colour.h"

// The fill colours the model derives from its figures. The arguments are the stored figures
// widened to long double, so the ramps are evaluated in extended precision.

// Nodes: white at 0 % utilization, magenta at 50 %, black at 100 %, red above 100 %.
TColour NodeUtilizationColour(long double utilization);
// Links: white at 0 %, blue at 50 %, black at 100 %, red above 100 %.
TColour LinkUtilizationColour(long double utilization);
// Clusters: white at average demand 0, yellow at 50, black at 100 (no special colour above).
TColour ClusterDemandColour(long double averageDemand);
// Fragments: white at average response time 0, cyan at 50, black at 100; above 100 the
// channel wraps.
TColour ResponseTimeColour(long double averageResponseTime);
