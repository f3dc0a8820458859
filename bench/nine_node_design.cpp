// Writes the nine-node design that scripts/bench-compare runs as its third scenario: the default
// network with three more nodes, each linked to the previous node and to the first, every cluster
// demanded 60 (update level 50) by all nine nodes, one tick past the seeding tick, in
// multi-fragment auto mode with different cluster demands. The network is built as the nine-node
// case of simulation_tick_bench builds it
// (nine_node_network.h); the same program always writes the same file.
//
// Usage: nine_node_design FILE

#include <cstdio>
#include <exception>

#include "design/writer.h"
#include "model/random.h"
#include "model/settings.h"
#include "nine_node_network.h"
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
  MakeNineNodeNetwork(*simulation.Network);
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
