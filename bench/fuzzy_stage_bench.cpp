// One two-input stage evaluation (the migration's attraction stage: "RemoteDemand" x
// "LocalDemand" -> "RemoteAttraction", default centres and rules) by the fast route and by the
// reference route that fires every rule, walking the 101 x 101 grid of whole-percent inputs so
// the time is per evaluation. Before timing, both routes are compared on the whole grid; the
// counter `differing` is the number of inputs whose result or stored set differ (0 expected).

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "decisions/decision_stage.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_set.h"
#include "grid_walk.h"

namespace {

constexpr int GridSize = TGridWalk::GridSize;

using TStageEvaluation = double (*)(TFuzzyController&, double, double, const TFuzzyOperators&,
                                    std::unique_ptr<TFuzzySet>&);

bool SameSet(const TFuzzySet& a, const TFuzzySet& b) {
  return a.Name == b.Name && a.Variable == b.Variable &&
         std::memcmp(&a.Kind, &b.Kind,
                     reinterpret_cast<const char*>(&a.Alpha + 1) -
                         reinterpret_cast<const char*>(&a.Kind)) == 0;
}

int DifferingInputs(TFuzzyController& stage, int aggregation) {
  std::unique_ptr<TFuzzySet> fastSet, referenceSet;
  int differing = 0;
  for (int first = 0; first < GridSize; ++first) {
    for (int second = 0; second < GridSize; ++second) {
      const double fast =
          EvaluateStage(stage, first, second,
                        TFuzzyOperators{aggregation, Correlation::Truncate, AlphaCut::Strong,
                                        Composition::BoundedSum, Defuzzification::NearEdge},
                        fastSet);
      const double reference = EvaluateStageReference(
          stage, first, second,
          TFuzzyOperators{aggregation, Correlation::Truncate, AlphaCut::Strong,
                          Composition::BoundedSum, Defuzzification::NearEdge},
          referenceSet);
      if (std::bit_cast<std::uint64_t>(fast) != std::bit_cast<std::uint64_t>(reference) ||
          !SameSet(*fastSet, *referenceSet))
        ++differing;
    }
  }
  return differing;
}

// The stage with the decision's codes (Zadeh for the migration's first two stages, Product for
// the others, truncation, strong cut, bounded sum, near edge).
void RunStage(benchmark::State& state, TFuzzyController& stage, int aggregation,
              TStageEvaluation evaluate) {
  state.counters["differing"] = DifferingInputs(stage, aggregation);
  std::unique_ptr<TFuzzySet> composed;
  const TFuzzyOperators operators{aggregation, Correlation::Truncate, AlphaCut::Strong,
                                  Composition::BoundedSum, Defuzzification::NearEdge};
  TGridWalk walk;
  for (auto _ : state) {
    benchmark::DoNotOptimize(evaluate(stage, walk.First, walk.Second, operators, composed));
    walk.Next();
  }
}

void BM_MigrationAttraction(benchmark::State& state, TStageEvaluation evaluate) {
  TMigrationFC model(nullptr);
  RunStage(state, *model.AttractionController, Aggregation::Zadeh, evaluate);
}

void BM_MigrationForce(benchmark::State& state, TStageEvaluation evaluate) {
  TMigrationFC model(nullptr);
  RunStage(state, *model.ForceController, Aggregation::Product, evaluate);
}

void BM_ReplicationAttraction(benchmark::State& state, TStageEvaluation evaluate) {
  TReplicationFC model(nullptr);
  RunStage(state, *model.AttractionController, Aggregation::Product, evaluate);
}

BENCHMARK_CAPTURE(BM_MigrationAttraction, Fast, EvaluateStage)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_MigrationAttraction, Reference, EvaluateStageReference)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_MigrationForce, Fast, EvaluateStage)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_MigrationForce, Reference, EvaluateStageReference)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_ReplicationAttraction, Fast, EvaluateStage)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_ReplicationAttraction, Reference, EvaluateStageReference)
    ->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
