// One migration and one replication decision of a fragment of the default network that every
// node demands (the fragment's first four clusters, demand rising with the node index), and of
// the nine-node case.

#include <benchmark/benchmark.h>

#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "demanded_network.h"

namespace {

void BM_MigrationDecision(benchmark::State& state) {
  TDemandedNetwork network(static_cast<int>(state.range(0)));
  TMigrationFC& model = *MigrationModel(*network.Fragment);
  for (auto _ : state) benchmark::DoNotOptimize(model.ChooseMigrationTarget());
  state.counters["candidates"] = model.CandidateCount;
}

void BM_ReplicationDecision(benchmark::State& state) {
  TDemandedNetwork network(static_cast<int>(state.range(0)));
  TReplicationFC& model = *ReplicationModel(*network.Fragment);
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
