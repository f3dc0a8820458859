// One migration and one replication decision of a fragment of the default network that every
// node demands (the fragment's first four clusters, demand rising with the node index), and of
// the nine-node case.

#include <benchmark/benchmark.h>

#include <memory>

#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"

namespace {

struct TDemandedNetwork {
  TSimulationSettings Settings;
  TRandom Random;
  TNetwork Network{Settings, Random};
  TFragment* Fragment = nullptr;

  explicit TDemandedNetwork(int nodes) {
    while (Network.NodeCount() < nodes) Network.AddNode(30 * Network.NodeCount(), 200);
    for (int i = 1; i < Network.NodeCount(); ++i)
      if (Network.Nodes[i]->Links.empty())
        Network.AddLink(Network.Nodes[i - 1].get(), Network.Nodes[i].get());
    Fragment = Network.Nodes[0]->Fragments[0].get();
    for (int k = 0; k < 4; ++k) {
      TCluster& cluster = *Fragment->Clusters[k];
      for (int i = 0; i < Network.NodeCount(); ++i) {
        cluster.Demand[i] = 10 + 10 * i;
        cluster.UpdateLevel[i] = 20;
      }
      cluster.UpdateDemand();
    }
    Network.UpdateLinkUtilizations();
  }
};

void BM_MigrationDecision(benchmark::State& state) {
  TDemandedNetwork network(static_cast<int>(state.range(0)));
  TMigrationFC& model = *network.Fragment->MigrationFC;
  for (auto _ : state) benchmark::DoNotOptimize(model.ChooseMigrationTarget());
  state.counters["candidates"] = model.CandidateCount;
}

void BM_ReplicationDecision(benchmark::State& state) {
  TDemandedNetwork network(static_cast<int>(state.range(0)));
  TReplicationFC& model = *network.Fragment->ReplicationFC;
  TReplicationFC::TTargetList ids;
  for (auto _ : state) {
    ids.fill(-1);
    model.ChooseReplicationTarget(ids);
    benchmark::DoNotOptimize(ids);
  }
  state.counters["candidates"] = model.CandidateCount;
}

BENCHMARK(BM_MigrationDecision)->Arg(6)->Arg(9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplicationDecision)->Arg(6)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
