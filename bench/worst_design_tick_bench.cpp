// Cost of the ticks of the worst designs the reader accepts: nine nodes holding as many
// fragments and clusters as a design may (DesignFormat::MaximumFragmentsPerNode,
// MaximumClusters), with every operation due in every tick. Each case opens its design through
// the reader (so the reader is shown to accept it) and reports the mean and the slowest of its
// ticks; README.md states the bound these stay under.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "decisions/fuzzy_decisions.h"
#include "design/format.h"
#include "design/reader.h"
#include "design/writer.h"
#include "loaded_network.h"
#include "model/network.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"

namespace {

struct TWorstDesign {
  const char* Name;
  int FragmentsPerNode;
  // Of the first fragments of each node; the others have none.
  int ClustersPerFragment;
  int FragmentsWithClusters;
  // Only the first node holds fragments.
  bool OneNode;
  // Every cluster draws its own demands, so fragments split.
  bool DifferentClusterDemands;
  const char* Operations;
};

// The nine-node network with each node's fragments replaced by copies of its first one (same
// clusters, own ids, no replicas), up to the reader's limits.
std::string DesignText(const TWorstDesign& shape) {
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.NewNetwork();
  MakeLoadedNetwork(*simulation.Network, 9);
  nlohmann::json design = nlohmann::json::parse(TDesignWriter::ToText(simulation));
  int id = 10;
  bool first = true;
  for (auto& node : design["network"]["nodes"]) {
    nlohmann::json fragment = node["fragments"][0];
    const nlohmann::json cluster = fragment["clusters"][0];
    fragment["clusters"] = nlohmann::json::array();
    for (int k = 0; k < shape.ClustersPerFragment; ++k) {
      fragment["clusters"].push_back(cluster);
      fragment["clusters"].back()["id"] = k;
    }
    fragment["cluster_counter"] = shape.ClustersPerFragment;
    nlohmann::json empty = fragment;
    empty["clusters"] = nlohmann::json::array();
    node["fragments"] = nlohmann::json::array();
    node["selected_fragment"] = -1;
    if (shape.OneNode && !first) continue;
    first = false;
    for (int f = 0; f < shape.FragmentsPerNode; ++f) {
      node["fragments"].push_back(f < shape.FragmentsWithClusters ? fragment : empty);
      node["fragments"].back()["id"] = id++;
    }
  }
  design["simulation"]["selected_fragment_index"] = -1;
  design["simulation"]["selected_cluster_index"] = -1;
  for (auto& frequency : design["simulation"]["frequencies"]) frequency = 1;
  return design.dump();
}

void WorstDesignTicks(benchmark::State& state, const TWorstDesign& shape) {
  const std::string text = DesignText(shape);
  constexpr int Ticks = 5;
  double worst = 0;
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TSimulationSettings settings;
    TRandom random;
    TLoadedDesign loaded = TDesignReader::FromText(text, settings, random, FuzzyDecisionModels());
    loaded.ApplyProgramState(settings, random);
    TSimulation& simulation = *loaded.Simulation;
    simulation.AutoDemands = true;
    simulation.SingleFragment = false;
    simulation.SameClusterDemands = !shape.DifferentClusterDemands;
    settings.SelfOrganizationEnabled = true;
    simulation.EnableSelfOrganization();
    const std::string operations = shape.Operations;
    simulation.PartitioningEnabled = operations.find('p') != std::string::npos;
    simulation.MigrationEnabled = operations.find('m') != std::string::npos;
    simulation.CombiningEnabled = operations.find('c') != std::string::npos;
    simulation.ReplicationEnabled = operations.find('r') != std::string::npos;
    simulation.DestructionEnabled = operations.find('d') != std::string::npos;
    simulation.StartRun();
    state.ResumeTiming();
    for (int tick = 0; tick < Ticks; ++tick) {
      const auto start = std::chrono::steady_clock::now();
      if (!simulation.IsRunning()) simulation.StartRun();
      simulation.Tick();
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      worst = std::max(worst, took.count());
      total += took.count();
    }
  }
  state.counters["mean_tick_ms"] = total / (static_cast<double>(state.iterations()) * Ticks);
  state.counters["worst_tick_ms"] = worst;
}

constexpr int Fragments = DesignFormat::MaximumFragmentsPerNode;
constexpr int PerNode = std::min(DesignFormat::MaximumClusters / 9, Fragments);
constexpr int Largest = DesignFormat::MaximumClusters / DesignFormat::MaximumClustersPerFragment;

const TWorstDesign WorstDesigns[] = {
    // The same fragment many times on every node: long chains of merges.
    {"identical_fragments_combining", PerNode, 1, PerNode, false, false, "c"},
    {"identical_fragments_all_operations", PerNode, 1, PerNode, false, false, "pmcrd"},
    // As many fragments as a node may hold, each with clusters of its own demands.
    {"most_fragments_all_operations", Fragments, 1, PerNode, false, true, "pmcrd"},
    // Few large fragments whose clusters all differ: each splits into one fragment per cluster.
    {"splitting_fragments", 5, PerNode / 5, 5, false, true, "pc"},
    {"splitting_fragments_all_operations", 5, PerNode / 5, 5, false, true, "pmcrd"},
    // Every cluster on one node, in fragments as large as they may be, splitting there.
    {"one_node_splitting", Largest, DesignFormat::MaximumClustersPerFragment, Largest, true, true,
     "pcm"},
};

}  // namespace

int main(int argc, char** argv) {
  for (const TWorstDesign& shape : WorstDesigns) {
    benchmark::RegisterBenchmark(
        shape.Name, [&shape](benchmark::State& state) { WorstDesignTicks(state, shape); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
