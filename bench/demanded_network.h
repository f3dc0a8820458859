#pragma once

#include "decisions/fuzzy_decisions.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"

// A network of `nodes` nodes in a chain (the default network's links kept) whose first fragment
// every node demands: its first four clusters, demand rising with the node index.
struct TDemandedNetwork {
  TSimulationSettings Settings;
  TRandom Random;
  TNetwork Network{Settings, Random, FuzzyDecisionModels()};
  TFragment* Fragment = nullptr;

  explicit TDemandedNetwork(int nodes) {
    while (Network.NodeCount() < nodes) Network.AddNode(30 * Network.NodeCount(), 200);
    for (int i = 1; i < Network.NodeCount(); ++i)
      if (Network.Nodes()[i]->Links().empty())
        Network.AddLink(Network.Nodes()[i - 1].get(), Network.Nodes()[i].get());
    Fragment = Network.Nodes()[0]->Fragments()[0].get();
    for (int k = 0; k < 4; ++k) {
      TCluster& cluster = *Fragment->Clusters()[k];
      for (int i = 0; i < Network.NodeCount(); ++i) {
        cluster.SetDemand(i, 10 + 10 * i);
        cluster.SetUpdateLevel(i, 20);
      }
      cluster.UpdateDemand();
    }
    Network.UpdateLinkUtilizations();
  }
};
