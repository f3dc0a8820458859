#pragma once

#include <memory>

#include "decisions/fuzzy_decisions.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/random.h"
#include "model/settings.h"

// A program's settings and random source with one network built from them.
struct TModelFixture {
  TSimulationSettings Settings;
  TRandom Random;
  std::unique_ptr<TNetwork> Network;

  explicit TModelFixture(TNetwork::TContent content = TNetwork::TContent::DefaultNetwork)
      : Network(std::make_unique<TNetwork>(Settings, Random, FuzzyDecisionModels(), content)) {}

  // The model refresh that follows the New command or a change.
  void Refresh() {
    Network->UpdateLinkUtilizations();
    Network->ComputeShortestPaths();
  }

  TNode* Node(int id) const { return Network->FindNode(id); }
  int Index(int id) const { return Network->NodeIndex(Network->FindNode(id)); }
};

// Sets one node index's demand and update level on every cluster of a fragment.
inline void SetDemand(TFragment& fragment, int nodeIndex, int demand, int updateLevel = 0) {
  for (auto& cluster : fragment.Clusters()) {
    cluster->SetDemand(nodeIndex, demand);
    cluster->SetUpdateLevel(nodeIndex, updateLevel);
    cluster->UpdateDemand();
  }
}

// True when every copy lists every other copy exactly once and not itself.
inline bool IsCompleteGroup(const std::vector<TFragment*>& group) {
  for (const TFragment* copy : group) {
    if (copy->Replicas().size() + 1 != group.size()) return false;
    for (const TFragment* other : group) {
      const auto count = std::count(copy->Replicas().begin(), copy->Replicas().end(), other);
      if (count != (other == copy ? 0 : 1)) return false;
    }
  }
  return true;
}
