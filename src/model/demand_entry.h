#pragma once

// One node's demand on a fragment, as the decision models read it.
struct TDemandEntry {
  int NodeId = 0;          // Id of the requesting node (not its index)
  double Demand = 0;       // the fragment's NodeDemand for that node, > 0
  double UpdateRatio = 0;  // the fragment's NodeUpdateRatio for that node
};
