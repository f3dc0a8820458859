// The two samples every working tick appends to the network's histories.

#include <algorithm>
#include <vector>

#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/resource_sample.h"
#include "simulation/response_sample.h"
#include "simulation/simulation.h"

// Adds one entry to ResponseHistory per call, 0 for a network without fragments. The sample starts
// from the network's extremes and hands them back, which makes them run across ticks.
void TSimulation::RecordResponseTime() {
  if (!Network) return;
  TResponseSample sample(Network->FastestResponse, Network->SlowestResponse);
  for (const auto& node : Network->Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      // Must precede Add, which is to see the fragment's figures after the update.
      fragment->UpdateResponseTimes();
      sample.Add(fragment->AverageResponseTime, fragment->AverageDemand);
    }
  }
  Network->FastestResponse = sample.Fastest;
  Network->SlowestResponse = sample.Slowest;
  Network->ResponseHistory.push_back(sample.Average());
}

void TSimulation::RecordResourceUsage() {
  if (!Network) return;
  std::vector<float> nodeUtilizations;
  nodeUtilizations.reserve(Network->Nodes().size());
  for (const auto& node : Network->Nodes()) nodeUtilizations.push_back(node->Utilization);
  std::vector<float> linkUtilizations;
  linkUtilizations.reserve(Network->Links().size());
  for (const auto& link : Network->Links()) linkUtilizations.push_back(link->Utilization);

  int usage = ResourceUsage(nodeUtilizations, linkUtilizations);
  // Added before the extremes are taken, so a cycle's activity can set a new maximum: usage 49
  // with activity 15 is recorded as 56.
  if (IsCycleDue()) usage = ResourceUsageWithActivity(usage, CurrentActivity());

  Network->MinimumUsage = std::min(Network->MinimumUsage, usage);
  Network->MaximumUsage = std::max(Network->MaximumUsage, usage);
  Network->ResourceHistory.push_back(usage);
}
