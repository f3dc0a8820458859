// The self-organization cycle that a tick runs when one is due.

#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"

void TSimulation::SelfOrganizationCycle() {
  // With equal frequencies partitioning and combining take turns from one cycle to the next;
  // the turn changes in every cycle, also while self-organization is off.
  if (PartitioningFrequency == CombiningFrequency) {
    Settings.PartitionTurn = !Settings.PartitionTurn;
  }

  if (Settings.SelfOrganizationEnabled) {
    OperationCount = 0;
    CurrentActivity() = 0;
  }

  // The cycle's activity: migrations and replications per 100 fragments, copies included.
  // While self-organization is off the count of the last cycle that ran with it on stands.
  int total = 0;
  if (Network) {
    for (const auto& node : Network->Nodes) total += static_cast<int>(node->Fragments.size());
  }
  CurrentActivity() = total > 0 ? OperationCount * 100 / total : 0;
}
