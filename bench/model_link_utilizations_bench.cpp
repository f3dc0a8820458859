#include <benchmark/benchmark.h>

#include <memory>

#include "decisions/fuzzy_decisions.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/random.h"
#include "model/settings.h"

namespace {

// The default network after the model refresh of the New command, without demand.
void BM_UpdateLinkUtilizationsDefaultNetwork(benchmark::State& state) {
  TSimulationSettings settings;
  TRandom random;
  TNetwork network(settings, random, FuzzyDecisionModels());
  network.UpdateLinkUtilizations();
  network.ComputeShortestPaths();
  for (auto _ : state) {
    network.UpdateLinkUtilizations();
    benchmark::DoNotOptimize(network.Links().front()->Utilization);
  }
}
BENCHMARK(BM_UpdateLinkUtilizationsDefaultNetwork);

// The largest case: nine nodes (the default six plus three linked into a ring) and every
// cluster of every fragment demanded by every node, so every pair's route carries load.
void BM_UpdateLinkUtilizationsNineNodesFullDemand(benchmark::State& state) {
  TSimulationSettings settings;
  TRandom random;
  TNetwork network(settings, random, FuzzyDecisionModels());
  TNode* node7 = network.AddNode(35, 205);
  TNode* node8 = network.AddNode(110, 205);
  TNode* node9 = network.AddNode(185, 205);
  network.AddLink(network.FindNode(4), node7);
  network.AddLink(node7, node8);
  network.AddLink(node8, node9);
  network.AddLink(node9, network.FindNode(6));
  network.UpdateLinkUtilizations();
  network.ComputeShortestPaths();
  for (auto& node : network.Nodes())
    for (auto& fragment : node->Fragments())
      for (auto& cluster : fragment->Clusters()) {
        for (int i = 0; i < TNetwork::MaxNodes; ++i) {
          cluster->SetDemand(i, 50 + 5 * i);
          cluster->SetUpdateLevel(i, 30);
        }
        cluster->UpdateDemand();
      }
  for (auto _ : state) {
    network.UpdateLinkUtilizations();
    benchmark::DoNotOptimize(network.Links().front()->Utilization);
  }
}
BENCHMARK(BM_UpdateLinkUtilizationsNineNodesFullDemand);

}  // namespace

BENCHMARK_MAIN();
