#pragma once

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"

// Makes the default network `nodes` nodes large (2 to 9; other counts are clamped) and lets every
// node demand every cluster 60 with update level 50, so each size is as loaded as it can be. A
// smaller network loses the nodes with ids 6, 4, 5 and 3 in that order, which keeps the rest
// connected; a larger one gains nodes, each joined to the previous node and to the first. Nine
// nodes is the largest network a window can hold. Used by the tick benchmarks and by
// loaded_design; the same count always gives the same network.
inline void MakeLoadedNetwork(TNetwork& network, int nodes) {
  const int removalOrder[] = {6, 4, 5, 3};
  for (const int id : removalOrder) {
    if (network.NodeCount() <= nodes || network.NodeCount() <= 2) break;
    network.RemoveNode(network.NodeIndex(network.FindNode(id)));
  }
  const int positions[3][2] = {{35, 205}, {110, 205}, {185, 205}};
  for (const auto& position : positions) {
    if (network.NodeCount() >= nodes) break;
    TNode* node = network.AddNode(position[0], position[1]);
    network.AddLink(network.Nodes()[network.Nodes().size() - 2].get(), node);
    network.AddLink(network.Nodes()[0].get(), node);
  }
  for (const auto& node : network.Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      for (const auto& cluster : fragment->Clusters()) {
        for (int i = 0; i < network.NodeCount(); ++i) {
          cluster->SetDemand(i, 60);
          cluster->SetUpdateLevel(i, 50);
        }
        cluster->UpdateDemand();
      }
    }
  }
}
