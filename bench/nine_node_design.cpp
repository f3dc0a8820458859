// Writes the nine-node design that scripts/bench-compare runs as its third scenario: the default
// network with three more nodes, each linked to the previous node and to the first, every cluster
// demanded 60 (update level 50) by all nine nodes, one tick past the seeding tick, in
// multi-fragment auto mode with different cluster demands. The network is built as the nine-node
// case of simulation_tick_bench builds it; the same program always writes the same file.
//
// Usage: nine_node_design FILE

#include <cstdio>
#include <exception>

#include "design/writer.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nine_node_design FILE\n");
    return 2;
  }
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random);
  simulation.NewNetwork();
  simulation.SingleFragment = false;
  simulation.AutoDemands = true;
  simulation.SameClusterDemands = false;
  TNetwork& network = *simulation.Network;
  const int positions[3][2] = {{35, 205}, {110, 205}, {185, 205}};
  for (const auto& position : positions) {
    TNode* node = network.AddNode(position[0], position[1]);
    network.AddLink(network.Nodes[network.Nodes.size() - 2].get(), node);
    network.AddLink(network.Nodes[0].get(), node);
  }
  for (const auto& node : network.Nodes) {
    for (const auto& fragment : node->Fragments) {
      for (const auto& cluster : fragment->Clusters) {
        for (int i = 0; i < network.NodeCount(); ++i) {
          cluster->Demand[i] = 60;
          cluster->UpdateLevel[i] = 50;
        }
        cluster->UpdateDemand();
      }
    }
  }
  // Past the seeding tick: demands only step from here on.
  simulation.TickCount = 1;
  simulation.RefreshModel();
  try {
    TDesignWriter::Save(simulation, argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
