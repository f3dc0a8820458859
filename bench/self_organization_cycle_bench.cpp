// Cost of one self-organization cycle with every operation switched on and due: partitioning,
// migration, combining, replication and replica destruction in every fragment's step.

#include <benchmark/benchmark.h>

#include <memory>

#include "decisions/fuzzy_decisions.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"

namespace {

// A window in multi-fragment mode about to run the cycle of tick 30, where the default
// periods make every operation due; the partitioning and combining frequencies differ, so
// both are considered in every step.
struct TWindow {
  TWindow() {
    Simulation.NewNetwork();
    Simulation.SingleFragment = false;
    Simulation.AutoDemands = true;
    Simulation.SameClusterDemands = false;
    Simulation.Frequencies[TFrequency::Combining] = 4;
  }

  void SwitchEverythingOn() {
    Settings.SelfOrganizationEnabled = true;
    Simulation.EnableSelfOrganization();
    Simulation.PartitioningEnabled = true;
    Simulation.MigrationEnabled = true;
    Simulation.CombiningEnabled = true;
    Simulation.ReplicationEnabled = true;
    Simulation.DestructionEnabled = true;
    Simulation.TickCount = 30;
    Simulation.RefreshModel();
  }

  int Fragments() const {
    int total = 0;
    for (const auto& node : Simulation.Network->Nodes())
      total += static_cast<int>(node->Fragments().size());
    return total;
  }

  TSimulationSettings Settings;
  TRandom Random;
  TSimulation Simulation{Settings, Random, FuzzyDecisionModels()};
};

// The default network after its seeding tick: random demands from every node.
std::unique_ptr<TWindow> DefaultNetwork() {
  auto window = std::make_unique<TWindow>();
  window->Simulation.StartRun();
  window->Simulation.Tick();
  window->SwitchEverythingOn();
  return window;
}

// Nine nodes, each joined to the next and to the first, every cluster demanded by every node
// and each cluster of a fragment by one remote node far more than by the others: every
// fragment splits into one fragment per cluster, each of which then wants to move and to be
// copied towards its own remote node.
std::unique_ptr<TWindow> NineNodesWorstCase() {
  auto window = std::make_unique<TWindow>();
  TNetwork& network = *window->Simulation.Network;
  const int positions[3][2] = {{35, 205}, {110, 205}, {185, 205}};
  for (const auto& position : positions) {
    TNode* node = network.AddNode(position[0], position[1]);
    network.AddLink(network.Nodes()[network.Nodes().size() - 2].get(), node);
    network.AddLink(network.Nodes()[0].get(), node);
  }
  const int n = network.NodeCount();
  for (int h = 0; h < n; ++h) {
    for (const auto& fragment : network.Nodes()[static_cast<std::size_t>(h)]->Fragments()) {
      for (std::size_t k = 0; k < fragment->Clusters().size(); ++k) {
        TCluster& cluster = *fragment->Clusters()[k];
        for (int i = 0; i < n; ++i) {
          cluster.SetDemand(static_cast<std::size_t>(i), 20);
          cluster.SetUpdateLevel(static_cast<std::size_t>(i), 10);
        }
        cluster.SetDemand(static_cast<std::size_t>((h + static_cast<int>(k) + 1) % n), 100);
        cluster.UpdateDemand();
      }
    }
  }
  window->SwitchEverythingOn();
  return window;
}

void RunCycles(benchmark::State& state, std::unique_ptr<TWindow> (*make)()) {
  double before = 0;
  double after = 0;
  double operations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TWindow> window = make();
    before = window->Fragments();
    state.ResumeTiming();

    window->Simulation.SelfOrganizationCycle();
    benchmark::ClobberMemory();

    state.PauseTiming();
    after = window->Fragments();
    operations = window->Simulation.OperationCount;
    window.reset();
    state.ResumeTiming();
  }
  state.counters["fragments_before"] = before;
  state.counters["fragments_after"] = after;
  state.counters["operations"] = operations;
}

void BM_CycleDefaultNetworkEveryOperation(benchmark::State& state) {
  RunCycles(state, DefaultNetwork);
}
BENCHMARK(BM_CycleDefaultNetworkEveryOperation)->Unit(benchmark::kMillisecond);

void BM_CycleNineNodesWorstCase(benchmark::State& state) {
  RunCycles(state, NineNodesWorstCase);
}
BENCHMARK(BM_CycleNineNodesWorstCase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
