// Cost of one working tick of a network window's simulation.

#include <benchmark/benchmark.h>

#include <memory>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"

namespace {

// A program start, the New command and Run, with the modes of a multi-fragment auto run.
struct TRunningSimulation {
  explicit TRunningSimulation(bool sameClusterDemands) {
    Simulation.NewNetwork();
    Simulation.SingleFragment = false;
    Simulation.AutoDemands = true;
    Simulation.SameClusterDemands = sameClusterDemands;
    Simulation.StartRun();
  }

  // One tick; after an automatic stop the run is started again, as the runner does.
  void Tick() {
    if (!Simulation.IsRunning()) Simulation.StartRun();
    Simulation.Tick();
  }

  TSimulationSettings Settings;
  TRandom Random;
  TSimulation Simulation{Settings, Random};
};

// Nine nodes, each joined to the next and to the first, with every cluster demanded by every
// node: the largest network a window can hold, fully loaded.
void MakeWorstCase(TRunningSimulation& run) {
  TNetwork& network = *run.Simulation.Network;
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
  // Past the first tick: demands only step from here on, none is seeded again.
  run.Simulation.TickCount = 1;
  run.Simulation.RefreshModel();
}

void RunTicks(benchmark::State& state, TRunningSimulation& run) {
  for (auto _ : state) {
    run.Tick();
    benchmark::ClobberMemory();
  }
  state.counters["fragments"] = 0;
  for (const auto& node : run.Simulation.Network->Nodes) {
    state.counters["fragments"] += static_cast<double>(node->Fragments.size());
  }
}

void BM_TickDefaultNetworkMultiAutoSameDemands(benchmark::State& state) {
  TRunningSimulation run(true);
  run.Tick();  // the seeding tick
  RunTicks(state, run);
}
BENCHMARK(BM_TickDefaultNetworkMultiAutoSameDemands)->Unit(benchmark::kMillisecond);

void BM_TickDefaultNetworkMultiAutoDifferentDemands(benchmark::State& state) {
  TRunningSimulation run(false);
  run.Tick();
  RunTicks(state, run);
}
BENCHMARK(BM_TickDefaultNetworkMultiAutoDifferentDemands)->Unit(benchmark::kMillisecond);

void BM_TickNineNodesEveryClusterDemandedByEveryNode(benchmark::State& state) {
  TRunningSimulation run(false);
  MakeWorstCase(run);
  RunTicks(state, run);
}
BENCHMARK(BM_TickNineNodesEveryClusterDemandedByEveryNode)->Unit(benchmark::kMillisecond);

void BM_ModelRefreshDefaultNetwork(benchmark::State& state) {
  TRunningSimulation run(true);
  run.Tick();
  for (auto _ : state) {
    run.Simulation.RefreshModel();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ModelRefreshDefaultNetwork)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
