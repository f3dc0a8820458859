#pragma once

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"

// Grows the default network to nine nodes, each new one joined to the previous node and to the
// first, and lets every node demand every cluster 60 with update level 50: the largest network
// a window can hold, fully loaded. Used by the tick benchmark and by nine_node_design.
inline void MakeNineNodeNetwork(TNetwork& network) {
  const int positions[3][2] = {{35, 205}, {110, 205}, {185, 205}};
  for (const auto& position : positions) {
    TNode* node = network.AddNode(position[0], position[1]);
    network.AddLink(network.Nodes[network.Nodes.size() - 2].get(), node);
    network.AddLink(network.Nodes[0].get(), node);
  }
  for (const auto& node : network.Nodes) {
    for (const auto& fragment : node->Fragments()) {
      for (const auto& cluster : fragment->Clusters) {
        for (int i = 0; i < network.NodeCount(); ++i) {
          cluster->SetDemand(i, 60);
          cluster->SetUpdateLevel(i, 50);
        }
        cluster->UpdateDemand();
      }
    }
  }
}
