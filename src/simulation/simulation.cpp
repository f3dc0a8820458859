/*
 * Ties a simulation's network to its tick clock, activity ring and selection. Cycle timing is
 * worked out on each call from TickCount and the self-organization frequency, so changing the
 * frequency also changes which cycle, and so which ring entry, the current tick belongs to. The
 * selection is resolved from the stored indices on each call, from node to fragment to cluster; no
 * pointer is kept, so after elements move an index names whatever now sits in that place.
 */
#include "simulation/simulation.h"

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"

TSimulation::TSimulation(TSimulationSettings& settings, TRandom& random,
                         std::shared_ptr<const TDecisionModelFactory> decisionModels)
    : Settings(settings), RandomSource(random), DecisionModels(std::move(decisionModels)) {}

// Defined here because destroying the owned TNetwork needs its full type, which the header only
// declares.
TSimulation::~TSimulation() = default;

void TSimulation::NewNetwork() {
  Network = std::make_unique<TNetwork>(Settings, RandomSource, DecisionModels,
                                       TNetwork::TContent::DefaultNetwork, Recomputation);
  RefreshModel();
}

void TSimulation::EnableSelfOrganization() {
  if (!Network) return;
  for (const auto& node : Network->Nodes()) {
    for (const auto& fragment : node->Fragments()) fragment->SetSelfOrganizing(true);
  }
}

void TSimulation::DisableSelfOrganization() {
  if (!Network) return;
  for (const auto& node : Network->Nodes()) {
    for (const auto& fragment : node->Fragments()) fragment->SetSelfOrganizing(false);
  }
}

void TSimulation::RefreshModel() {
  if (!Network || Network->IsEmpty()) return;
  Network->UpdateLinkUtilizations();
  Network->ComputeShortestPaths();
  if (TFragment* fragment = SelectedFragment()) fragment->UpdateStatistics();
}

// Integer division: frequency 30 gives a cycle every 3 ticks, and one above 100 gives 0, which
// turns cycles off.
int TSimulation::CyclePeriod() const {
  const int frequency = Frequencies[TFrequency::SelfOrganization];
  return frequency >= 1 ? 100 / frequency : 0;
}

int TSimulation::CycleIndex() const {
  const int period = CyclePeriod();
  return period > 0 ? TickCount / period : 0;
}

// The period is tested first so that 0 never reaches the modulo. Tick 0 is due whenever the period
// is above 0.
bool TSimulation::IsCycleDue() const {
  const int period = CyclePeriod();
  return period > 0 && TickCount % period == 0;
}

// The index must not be negative; cycle 1003 reuses entry 3, replacing what cycle 3 left there.
int& TSimulation::ActivityEntry(int cycleIndex) {
  return ActivityHistory[static_cast<std::size_t>(cycleIndex % ActivityHistorySize)];
}

int TSimulation::ActivityEntry(int cycleIndex) const {
  return ActivityHistory[static_cast<std::size_t>(cycleIndex % ActivityHistorySize)];
}

TNode* TSimulation::SelectedNode() const {
  return Network ? Network->NodeAt(SelectedNodeIndex) : nullptr;
}

TLink* TSimulation::SelectedLink() const {
  if (!Network || SelectedLinkIndex < 0 ||
      SelectedLinkIndex >= static_cast<int>(Network->Links().size())) {
    return nullptr;
  }
  return Network->Links()[static_cast<std::size_t>(SelectedLinkIndex)].get();
}

TFragment* TSimulation::SelectedFragment() const {
  TNode* node = SelectedNode();
  if (node == nullptr || SelectedFragmentIndex < 0 ||
      SelectedFragmentIndex >= static_cast<int>(node->Fragments().size())) {
    return nullptr;
  }
  return node->Fragments()[static_cast<std::size_t>(SelectedFragmentIndex)].get();
}

TCluster* TSimulation::SelectedCluster() const {
  TFragment* fragment = SelectedFragment();
  if (fragment == nullptr || SelectedClusterIndex < 0 ||
      SelectedClusterIndex >= static_cast<int>(fragment->Clusters().size())) {
    return nullptr;
  }
  return fragment->Clusters()[static_cast<std::size_t>(SelectedClusterIndex)].get();
}
