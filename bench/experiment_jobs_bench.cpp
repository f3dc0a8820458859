// Runs per second of an experiment worked with 1, 2, ... up to every core as --jobs: the
// self-organizing sweep of the examples (60 runs), shortened to 100 ticks a run. The CPU time
// per run shows whether parallel runs slow each other down.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/experiment/experiment_file.h"
#include "app/experiment/experiment_options.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/run_pool.h"

namespace fs = std::filesystem;

namespace {

// CPU seconds this process has used on all its threads.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

constexpr const char* Sweep = R"(ticks = 100
replications = 10
[base]
demands = "auto"
fragments = "multi"
self-organization = "on"
operations = "pmcrd"
[vary]
thresholds = ["75,50,50,50,5", "60,35,35,50,10"]
replication-level = [20, 50, 80]
)";

void BM_ExperimentRunsPerSecond(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  TExperiment experiment = ParseExperimentText(Sweep, "bench.toml");
  const TExperimentPlan plan = PlanExperiment(experiment);
  std::vector<const TPlannedRun*> runs;
  for (const TPlannedRun& run : plan.Runs) runs.push_back(&run);

  std::string pattern = (fs::temp_directory_path() / "quorlane-experiment-bench-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path folder = name.data();
  experiment.OutputFolder = folder.string();
  fs::create_directories(folder / "runs");
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) WorkRuns(experiment, plan, runs, jobs, nullptr);
  const double cpu = ProcessCpuSeconds() - cpuBefore;
  fs::remove_all(folder);
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(runs.size()));
  state.counters["runs_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * static_cast<long long>(runs.size())),
      benchmark::Counter::kIsRate);
  // Stays level as the jobs rise while runs do not slow each other down; runs per second then
  // grow with the cores that are free.
  state.counters["cpu_ms_per_run"] =
      1000.0 * cpu / static_cast<double>(state.iterations() * static_cast<long long>(runs.size()));
}

BENCHMARK(BM_ExperimentRunsPerSecond)
    ->Apply([](benchmark::internal::Benchmark* bench) {
      for (int jobs = 1; jobs <= AvailableCores(); ++jobs) bench->Arg(jobs);
    })
    ->ArgName("jobs")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
