// Cost of one working tick of a network window's simulation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "decisions/fuzzy_decisions.h"
#include "design/loaded.h"
#include "design/reader.h"
#include "loaded_network.h"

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
  TSimulation Simulation{Settings, Random, FuzzyDecisionModels()};
};

// The default network grown or shrunk to `nodes` nodes with every cluster demanded by every node
// (loaded_network.h); nine is the largest network a window can hold, fully loaded.
void MakeLoaded(TRunningSimulation& run, int nodes) {
  MakeLoadedNetwork(*run.Simulation.Network, nodes);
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
  for (const auto& node : run.Simulation.Network->Nodes()) {
    state.counters["fragments"] += static_cast<double>(node->Fragments().size());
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
  MakeLoaded(run, 9);
  RunTicks(state, run);
}
BENCHMARK(BM_TickNineNodesEveryClusterDemandedByEveryNode)->Unit(benchmark::kMillisecond);

// Every size from 2 to 9 nodes, fully loaded, without (0) and with (1) self-organization and all
// five operations, 500 ticks each from the same start: a slowdown at any one size shows here
// (scripts/bench-compare runs the same networks through quorlane-sim against a base commit).
void BM_TickLoadedNetwork(benchmark::State& state) {
  TRunningSimulation run(false);
  MakeLoaded(run, static_cast<int>(state.range(0)));
  if (state.range(1) != 0) {
    TSimulation& simulation = run.Simulation;
    run.Settings.SelfOrganizationEnabled = true;
    simulation.EnableSelfOrganization();
    simulation.PartitioningEnabled = simulation.MigrationEnabled = true;
    simulation.CombiningEnabled = simulation.ReplicationEnabled = true;
    simulation.DestructionEnabled = true;
  }
  RunTicks(state, run);
}
BENCHMARK(BM_TickLoadedNetwork)
    ->ArgsProduct({benchmark::CreateDenseRange(2, 9, 1), {0, 1}})
    ->ArgNames({"nodes", "organizing"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500);

void BM_ModelRefreshDefaultNetwork(benchmark::State& state) {
  TRunningSimulation run(true);
  run.Tick();
  for (auto _ : state) {
    run.Simulation.RefreshModel();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ModelRefreshDefaultNetwork)->Unit(benchmark::kMicrosecond);

// The nine-node design scripts/bench-compare runs as its third scenario, with self-organization
// and all five operations on, as quorlane-sim runs it with --network and the options of the
// second scenario. Each iteration is one tick once the fragments have multiplied (the first 300
// ticks run before measuring); max_tick_ms is the slowest of them.
void BM_TickNineNodeDesignSelfOrganizing(benchmark::State& state) {
  TSimulationSettings settings;
  TRandom random;
  TLoadedDesign design = TDesignReader::Load(QUORLANE_BENCH_DATA "/nine_nodes.net", settings,
                                             random, FuzzyDecisionModels());
  design.ApplyProgramState(settings, random);
  TSimulation& simulation = *design.Simulation;
  simulation.AutoDemands = true;
  simulation.SingleFragment = false;
  simulation.SameClusterDemands = false;
  settings.SelfOrganizationEnabled = true;
  simulation.EnableSelfOrganization();
  simulation.PartitioningEnabled = simulation.MigrationEnabled = true;
  simulation.CombiningEnabled = simulation.ReplicationEnabled = true;
  simulation.DestructionEnabled = true;
  auto tick = [&simulation] {
    if (!simulation.IsRunning()) simulation.StartRun();
    simulation.Tick();
  };
  for (int i = 0; i < 300; ++i) tick();
  double slowest = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    tick();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    slowest = std::max(slowest, took.count());
    benchmark::ClobberMemory();
  }
  state.counters["max_tick_ms"] = slowest;
  state.counters["fragments"] = 0;
  for (const auto& node : simulation.Network->Nodes())
    state.counters["fragments"] += static_cast<double>(node->Fragments().size());
}
BENCHMARK(BM_TickNineNodeDesignSelfOrganizing)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
