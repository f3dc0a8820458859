// Demand generation of the tick: how the demand that nodes place on the clusters changes from
// one tick to the next, by the demand modes of the simulation.

#include <algorithm>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "simulation/simulation.h"

namespace {

// A demand entry above 100 becomes 100; one below 0 becomes 0 and loses its update level.
void ClampEntry(TCluster& cluster, int i) {
  if (cluster.Demand()[i] > 100) {
    cluster.SetDemand(i, 100);
  } else if (cluster.Demand()[i] < 0) {
    cluster.SetDemand(i, 0, 0);
  }
}

}  // namespace

int TSimulation::NewDemand() {
  return RandomSource.Random(75) + 25;
}

int TSimulation::NewUpdateLevel() {
  return std::min(RandomSource.Random(10) + Settings.UpdateRatio, 100);
}

int TSimulation::DemandStep() {
  return RandomSource.Random(100) < 43 ? -10 : 10;
}

bool TSimulation::SeedTest(int nodeCount) {
  // Random(0) still advances the generator, so the second draw is always made.
  const int r = RandomSource.Random(nodeCount);
  return RandomSource.Random(r) == 0;
}

void TSimulation::GenerateDemands() {
  if (!Network) return;
  // Demand generation writes demand entries and nothing else.
  const TDemandWrites writes(Network->DerivedFigures());
  if (SingleFragment) {
    // Only the model's own selection counts here, and only in auto mode; the fragment's copies
    // take no part.
    if (!AutoDemands) return;
    TNode* node = Network->NodeAt(Network->SelectedNode);
    if (node == nullptr || node->SelectedFragment < 0 ||
        node->SelectedFragment >= static_cast<int>(node->Fragments().size())) {
      return;
    }
    TFragment& fragment = *node->Fragments()[static_cast<std::size_t>(node->SelectedFragment)];
    Network->DeferStatisticsOf(fragment);
    GenerateFragmentDemands(fragment);
    Network->FinishDeferredStatistics();
    return;
  }
  // Demand changes move no fragment, so the lists stay as they are during the walk.
  for (const auto& node : Network->Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      if (fragment->IsReplica) continue;
      // Only this fragment and its copies change demand until the next one's turn.
      Network->DeferStatisticsOf(*fragment);
      GatherFromCopies(*fragment);
      GenerateFragmentDemands(*fragment);
      if (!fragment->Replicas().empty()) SpreadToCopies(*fragment);
    }
  }
  Network->FinishDeferredStatistics();
}

void TSimulation::GenerateFragmentDemands(TFragment& fragment) {
  const int nodeCount = Network->NodeCount();
  const bool seeding = TickCount == 0;
  for (int i = 0; i < nodeCount; ++i) {
    if (SameClusterDemands) {
      // One set of draws per node serves every cluster of the fragment.
      const int demand = NewDemand();
      const int updateLevel = NewUpdateLevel();
      const int step = AutoDemands ? DemandStep() : 0;
      if (seeding) {
        if (!SeedTest(nodeCount)) continue;
        for (const auto& cluster : fragment.Clusters()) {
          cluster->SetDemand(i, demand, updateLevel);
          cluster->UpdateDemand();
        }
      } else {
        for (const auto& cluster : fragment.Clusters()) {
          if (AutoDemands && cluster->Demand()[i] > 0)
            cluster->SetDemand(i, cluster->Demand()[i] + step);
          ClampEntry(*cluster, i);
          cluster->UpdateDemand();
        }
      }
    } else if (seeding) {
      // Every cluster draws its own demand and update level.
      if (!SeedTest(nodeCount)) continue;
      for (const auto& cluster : fragment.Clusters()) {
        const int demand = NewDemand();
        cluster->SetDemand(i, demand, NewUpdateLevel());
        cluster->UpdateDemand();
      }
    } else {
      for (const auto& cluster : fragment.Clusters()) {
        if (AutoDemands && cluster->Demand()[i] > 0)
          cluster->SetDemand(i, cluster->Demand()[i] + DemandStep());
        ClampEntry(*cluster, i);
        cluster->UpdateDemand();
      }
    }
  }
}

void TSimulation::GatherFromCopies(TFragment& fragment) {
  const int nodeCount = Network->NodeCount();
  for (TFragment* copy : fragment.Replicas()) {
    const std::size_t clusters = std::min(copy->Clusters().size(), fragment.Clusters().size());
    for (std::size_t c = 0; c < clusters; ++c) {
      TCluster& from = *copy->Clusters()[c];
      for (int i = 0; i < nodeCount; ++i) {
        if (from.Demand()[i] > 0) from.HandDemandTo(*fragment.Clusters()[c], i);
      }
    }
    copy->UpdateStatistics();
  }
}

void TSimulation::SpreadToCopies(TFragment& fragment) {
  const int nodeCount = Network->NodeCount();
  for (std::size_t c = 0; c < fragment.Clusters().size(); ++c) {
    for (int i = 0; i < nodeCount; ++i) {
      TFragment* nearest = fragment.NearestCopy(Network->NodeAt(i));
      TCluster& own = *fragment.Clusters()[c];
      if (nearest != &fragment && c < nearest->Clusters().size() && own.Demand()[i] != 0) {
        own.HandDemandTo(*nearest->Clusters()[c], i);
      }
      nearest->UpdateStatistics();
    }
  }
}
