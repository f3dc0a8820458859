// Stage 1 of the migration model ("RemoteDemand" x "LocalDemand" -> "RemoteAttraction",
// centre 50, the nine default rules) in our engine and in fuzzylite, side by side: how far the
// results differ over the whole 101 x 101 grid of integer inputs, and the time per evaluation.
//
// Both use minimum AND, minimum implication and maximum accumulation. Our engine samples each
// set at the 101 whole percents; fuzzylite integrates at the midpoints of `resolution` equal
// intervals. Centroid is compared with fuzzylite's Centroid, our NearEdge with fuzzylite's
// SmallestOfMaximum, at resolution 100 (the same step of 1 %) and 1000 (finer).

#include <benchmark/benchmark.h>
#include <fl/Headers.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "decisions/migration_fc.h"
#include "fuzzy/fuzzy_codes.h"
#include "grid_walk.h"

namespace {

constexpr int GridSize = TGridWalk::GridSize;
const char* const TermNames[] = {"Low", "Medium", "High"};

void AddTerms(fl::Variable* variable) {
  variable->addTerm(new fl::ZShape("Low", 0, 50));
  variable->addTerm(new fl::PiShape("Medium", 0, 50, 50, 100));
  variable->addTerm(new fl::SShape("High", 50, 100));
}

// fuzzylite's copy of the stage; `centroid` chooses Centroid or SmallestOfMaximum.
class TFuzzyliteStage {
 public:
  TFuzzyliteStage(bool centroid, int resolution) : Engine("RemoteAttraction") {
    Remote = new fl::InputVariable("RemoteDemand", 0, 100);
    Local = new fl::InputVariable("LocalDemand", 0, 100);
    Output = new fl::OutputVariable("RemoteAttraction", 0, 100);
    AddTerms(Remote);
    AddTerms(Local);
    AddTerms(Output);
    Output->setAggregation(new fl::Maximum);
    if (centroid)
      Output->setDefuzzifier(new fl::Centroid(resolution));
    else
      Output->setDefuzzifier(new fl::SmallestOfMaximum(resolution));
    Output->setDefaultValue(fl::nan);
    Output->setLockPreviousValue(false);
    Engine.addInputVariable(Remote);
    Engine.addInputVariable(Local);
    Engine.addOutputVariable(Output);

    auto* rules = new fl::RuleBlock("Rules");
    rules->setConjunction(new fl::Minimum);
    rules->setDisjunction(new fl::Maximum);
    rules->setImplication(new fl::Minimum);
    rules->setActivation(new fl::General);
    const auto table = TMigrationFC::DefaultRuleTable();
    for (int k = 0; k < 9; ++k) {
      const std::string rule = std::string("if RemoteDemand is ") + TermNames[k / 3] +
                               " and LocalDemand is " + TermNames[k % 3] +
                               " then RemoteAttraction is " + TermNames[table[k].OutputTerm];
      rules->addRule(fl::Rule::parse(rule, &Engine));
    }
    Engine.addRuleBlock(rules);
    std::string status;
    if (!Engine.isReady(&status)) std::fprintf(stderr, "fuzzylite engine: %s\n", status.c_str());
  }

  double Evaluate(double remote, double local) {
    Remote->setValue(remote);
    Local->setValue(local);
    Engine.process();
    return Output->getValue();
  }

 private:
  fl::Engine Engine;
  fl::InputVariable* Remote = nullptr;
  fl::InputVariable* Local = nullptr;
  fl::OutputVariable* Output = nullptr;
};

// Our stage exactly as the migration model evaluates it, with maximum accumulation.
double EvaluateOurs(TMigrationFC& model, double remote, double local, int defuzzification) {
  return model.EvaluateAttraction(
      0, remote, local,
      TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                      Composition::Zadeh, defuzzification});
}

void CompareOverTheGrid(const char* title, int defuzzification, bool centroid, int resolution) {
  TMigrationFC model(nullptr);
  TFuzzyliteStage theirs(centroid, resolution);
  double largest = 0.0, sum = 0.0;
  int atRemote = 0, atLocal = 0, differing = 0, undefined = 0;
  for (int remote = 0; remote < GridSize; ++remote) {
    for (int local = 0; local < GridSize; ++local) {
      const double ours = EvaluateOurs(model, remote, local, defuzzification);
      const double other = theirs.Evaluate(remote, local);
      if (std::isnan(other)) {
        ++undefined;
        continue;
      }
      const double difference = std::fabs(ours - other);
      sum += difference;
      if (difference > 1e-9) ++differing;
      if (difference > largest) {
        largest = difference;
        atRemote = remote;
        atLocal = local;
      }
    }
  }
  TFuzzyliteStage probe(centroid, resolution);
  std::printf(
      "%-44s largest difference %.4f at (%d, %d): ours %.4f, fuzzylite %.4f; mean %.4f; "
      "%d of %d inputs differ; %d undefined\n",
      title, largest, atRemote, atLocal, EvaluateOurs(model, atRemote, atLocal, defuzzification),
      probe.Evaluate(atRemote, atLocal), sum / (GridSize * GridSize), differing,
      GridSize * GridSize, undefined);
}

// Where the centroids part: the shapes agree at every whole percent, and our composed set
// weighted like an integral (the two end samples at half weight, the trapezoid rule) comes
// close to fuzzylite's fine integration; our centroid gives the end samples full weight.
void ExplainCentroidDifference() {
  TMigrationFC model(nullptr);
  fl::ZShape low("Low", 0, 50);
  fl::PiShape medium("Medium", 0, 50, 50, 100);
  fl::SShape high("High", 50, 100);
  const fl::Term* terms[] = {&low, &medium, &high};
  double shapes = 0.0;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < GridSize; ++i)
      shapes = std::max(shapes, std::fabs(model.AttractionController->Output->Sets[k]->Samples[i] -
                                          terms[k]->membership(i)));
  std::printf("%-44s largest difference %.3g\n", "Term shapes at the 101 whole percents", shapes);

  TFuzzyliteStage fine(true, 10000);
  double largest = 0.0;
  for (int remote = 0; remote < GridSize; ++remote) {
    for (int local = 0; local < GridSize; ++local) {
      EvaluateOurs(model, remote, local, Defuzzification::Centroid);
      const auto& samples = model.AttractionSets[0]->Samples;
      double area = 0.0, moment = 0.0;
      for (int i = 0; i < GridSize; ++i) {
        const double weight = i == 0 || i == GridSize - 1 ? 0.5 : 1.0;
        area += weight * samples[i];
        moment += weight * i * samples[i];
      }
      largest = std::max(largest, std::fabs(moment / area - fine.Evaluate(remote, local)));
    }
  }
  std::printf("%-44s largest difference %.4f\n", "Trapezoid-weighted ours vs Centroid(10000)",
              largest);
}

void BM_Ours(benchmark::State& state, int defuzzification) {
  TMigrationFC model(nullptr);
  TGridWalk walk;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EvaluateOurs(model, walk.First, walk.Second, defuzzification));
    walk.Next();
  }
}

// The decision's own codes (bounded-sum composition, near edge) for reference.
void BM_OursDecisionCodes(benchmark::State& state) {
  TMigrationFC model(nullptr);
  TGridWalk walk;
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.EvaluateAttraction(
        0, walk.First, walk.Second,
        TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                        Composition::BoundedSum, Defuzzification::NearEdge}));
    walk.Next();
  }
}

void BM_Fuzzylite(benchmark::State& state, bool centroid) {
  TFuzzyliteStage engine(centroid, static_cast<int>(state.range(0)));
  TGridWalk walk;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.Evaluate(walk.First, walk.Second));
    walk.Next();
  }
}

BENCHMARK_CAPTURE(BM_Ours, Centroid, Defuzzification::Centroid)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Fuzzylite, Centroid, true)->Arg(100)->Arg(1000)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Ours, NearEdge, Defuzzification::NearEdge)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Fuzzylite, SmallestOfMaximum, false)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kNanosecond);
BENCHMARK(BM_OursDecisionCodes)->Unit(benchmark::kNanosecond);

// Prints the console table and keeps each benchmark's time per iteration for the ratios.
class TCollectingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Nanoseconds;
  // Keyed by the benchmark's name; with repetitions the mean is kept.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
      if (run.run_type == Run::RT_Iteration || mean)
        Nanoseconds[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio(const std::string& theirs, const std::string& ours) const {
    const auto a = Nanoseconds.find(theirs);
    const auto b = Nanoseconds.find(ours);
    if (a == Nanoseconds.end() || b == Nanoseconds.end()) return;
    std::printf("%-40s %10.0f ns  /  %-20s %8.0f ns  = %.1f x\n", theirs.c_str(), a->second,
                ours.c_str(), b->second, a->second / b->second);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::printf("Agreement over the %d x %d grid of integer inputs:\n", GridSize, GridSize);
  CompareOverTheGrid("Centroid vs fuzzylite Centroid(100)", Defuzzification::Centroid, true, 100);
  CompareOverTheGrid("Centroid vs fuzzylite Centroid(1000)", Defuzzification::Centroid, true, 1000);
  ExplainCentroidDifference();
  CompareOverTheGrid("NearEdge vs fuzzylite SmallestOfMaximum(100)", Defuzzification::NearEdge,
                     false, 100);
  CompareOverTheGrid("NearEdge vs fuzzylite SmallestOfMaximum(1000)", Defuzzification::NearEdge,
                     false, 1000);
  std::printf("\n");

  TCollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nTime per evaluation, fuzzylite / ours:\n");
  reporter.PrintRatio("BM_Fuzzylite/Centroid/100", "BM_Ours/Centroid");
  reporter.PrintRatio("BM_Fuzzylite/Centroid/1000", "BM_Ours/Centroid");
  reporter.PrintRatio("BM_Fuzzylite/SmallestOfMaximum/100", "BM_Ours/NearEdge");
  reporter.PrintRatio("BM_Fuzzylite/SmallestOfMaximum/1000", "BM_Ours/NearEdge");
  return 0;
}
