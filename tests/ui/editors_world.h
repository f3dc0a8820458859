#pragma once

// A default network with its program-wide settings and random source, for the model editor
// tests: a fragment's own decision models and demands set by hand.
#include <memory>

#include "decisions/fuzzy_decisions.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"

struct TEditorsWorld {
  TSimulationSettings Settings;
  TRandom Random;
  std::unique_ptr<TNetwork> Network;

  TEditorsWorld() : Network(std::make_unique<TNetwork>(Settings, Random, FuzzyDecisionModels())) {
    Network->UpdateLinkUtilizations();
  }

  TFragment& FragmentAt(int nodeIndex, int fragmentIndex) {
    return *Network->Nodes()[nodeIndex]->Fragments()[fragmentIndex];
  }

  // Every cluster of the fragment gets the demand (and update level) from one node index.
  static void SetDemand(TFragment& fragment, int nodeIndex, int demand, int updateLevel = 0) {
    for (auto& cluster : fragment.Clusters()) {
      cluster->SetDemand(nodeIndex, demand);
      cluster->SetUpdateLevel(nodeIndex, updateLevel);
      cluster->UpdateDemand();
    }
  }
};
