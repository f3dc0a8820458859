// Writes a design of the default network made NODES nodes large with every cluster demanded by
// every node (see loaded_network.h), one tick past the seeding tick, in multi-fragment auto mode
// with different cluster demands. scripts/bench-compare runs these designs; nine nodes is the
// committed bench/data/nine_nodes.net and five nodes bench/data/five_nodes.net. The same
// arguments always write the same file.
//
// Usage: loaded_design NODES FILE

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "decisions/fuzzy_decisions.h"
#include "design/writer.h"
#include "loaded_network.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"

int main(int argc, char** argv) {
  const std::string nodes = argc == 3 ? argv[1] : "";
  if (nodes.size() != 1 || nodes[0] < '2' || nodes[0] > '9') {
    std::fprintf(stderr, "usage: loaded_design NODES FILE (NODES from 2 to 9)\n");
    return 2;
  }
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.NewNetwork();
  simulation.SingleFragment = false;
  simulation.AutoDemands = true;
  simulation.SameClusterDemands = false;
  MakeLoadedNetwork(*simulation.Network, nodes[0] - '0');
  // Past the seeding tick: demands only step from here on.
  simulation.TickCount = 1;
  simulation.RefreshModel();
  try {
    TDesignWriter::Save(simulation, argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
