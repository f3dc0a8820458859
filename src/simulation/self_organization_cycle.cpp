// The self-organization cycle that a tick runs when one is due: every fragment, node by node,
// or only the selected fragment, takes one self-organization step, and the cycle's activity is
// recorded. The steps use this simulation's own frequencies, switches and operation count, so
// windows that run side by side never read each other's.

#include <cstddef>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/selection.h"
#include "simulation/self_organization.h"
#include "simulation/simulation.h"

namespace {

// Every fragment of every node, from the last node down, takes a step. The fragment count is
// read again before each step and the position is not adjusted: a fragment that moves up into
// the place of one that left gets no step, fragments appended by partitioning get theirs later
// in the walk, and one that migrated to a node visited later gets a second step.
void WalkAllFragments(TSimulation& simulation, TSimulationSettings& settings) {
  TNetwork& network = *simulation.Network;
  for (int n = network.NodeCount() - 1; n >= 0; --n) {
    ClearSelection(simulation);
    TNode* node = network.NodeAt(n);
    if (node == nullptr) continue;
    for (std::size_t j = 0; j < node->Fragments().size(); ++j)
      SelfOrganize(*node->Fragments()[j], simulation, settings);
  }
  for (const auto& node : network.Nodes()) node->UpdateUtilization();
}

// Only the model's selected fragment takes a step; the selection follows it when it migrates.
void StepSelectedFragment(TSimulation& simulation, TSimulationSettings& settings) {
  TNetwork& network = *simulation.Network;
  TNode* node = network.NodeAt(network.SelectedNode);
  if (node == nullptr || node->SelectedFragment < 0 ||
      node->SelectedFragment >= static_cast<int>(node->Fragments().size())) {
    return;
  }
  const int nodeIndex = network.SelectedNode;
  const int fragmentIndex = node->SelectedFragment;
  const TSelfOrganizationStep step = SelfOrganizeStep(
      *node->Fragments()[static_cast<std::size_t>(fragmentIndex)], simulation, settings);

  TNode* target = step.MigrationTarget != -1 ? network.FindNode(step.MigrationTarget) : nullptr;
  if (target != nullptr && target != node) {
    FollowMigratedFragment(simulation, *node, *target, step.MergedInto);
  } else if (step.MergedAway && simulation.SelectedNodeIndex == nodeIndex &&
             simulation.SelectedFragmentIndex == fragmentIndex) {
    // The window's fragment was merged into another one; its place now holds a different
    // fragment, which must not become the window's fragment by accident.
    ForgetFragmentAndCluster(simulation);
  }
  node->UpdateUtilization();
}

}  // namespace

void TSimulation::SelfOrganizationCycle() {
  // With equal frequencies partitioning and combining take turns from one cycle to the next;
  // the turn changes in every cycle, also while self-organization is off.
  if (Frequencies[TFrequency::Partitioning] == Frequencies[TFrequency::Combining])
    Settings.PartitionTurn = !Settings.PartitionTurn;

  if (Settings.SelfOrganizationEnabled) {
    OperationCount = 0;
    CurrentActivity() = 0;
    if (Network) {
      if (SingleFragment)
        StepSelectedFragment(*this, Settings);
      else
        WalkAllFragments(*this, Settings);
    }
  }

  // The cycle's activity: migrations and replications per 100 fragments, copies included.
  // While self-organization is off the count of the last cycle that ran with it on stands.
  int total = 0;
  if (Network) {
    for (const auto& node : Network->Nodes()) total += static_cast<int>(node->Fragments().size());
  }
  CurrentActivity() = total > 0 ? OperationCount * 100 / total : 0;
}
