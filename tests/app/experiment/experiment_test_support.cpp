/*
 * Runs the experiment program inside the test process, reads back what it left on disk, and checks
 * its long tables against separate simulator runs of the same commands. The check cuts one run's
 * rows out of a table and compares them as text with the simulator's trace and metrics, after both
 * are stripped to the same columns. The experiment must therefore have finished writing its output
 * folder before the check starts. A sample sweep, a temporary folder tied to an object's lifetime
 * and a probe that turns a parser's refusal into text serve the tests.
 */
#include "app/experiment/experiment_test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "app/experiment/experiment_error.h"
#include "app/experiment/experiment_file.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/experiment_runner.h"
#include "app/experiment/run_record.h"
#include "app/experiment/shell_quoting.h"
#include "app/sim/sim_runner.h"

namespace fs = std::filesystem;

const char* const SmallSweep = R"(ticks = 30
warm-up = 10
replications = 3

[base]
demands = "auto"
fragments = "multi"
self-organization = "on"
operations = "pmcrd"

[vary]
replication-level = [20, 80]
thresholds = ["75,50,50,50,5", "60,35,35,50,10"]
)";

TTestFolder::TTestFolder() {
  // mkdtemp overwrites the six X characters in place, so the pattern is copied into a writable
  // buffer that ends in a null.
  std::string pattern = (fs::temp_directory_path() / "quorlane-experiment-test-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
  Folder = name.data();
}

TTestFolder::~TTestFolder() {
  // With an error code remove_all does not throw file system errors, which would end the whole
  // test program if they left a destructor.
  std::error_code error;
  fs::remove_all(Folder, error);
}

TExperimentRun RunExperiment(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  TExperimentRun run;
  run.Status = RunQuorlaneExperiment(arguments, out, err, false);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

std::string ReadText(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, so callers cannot tell a missing file
  // from an empty one.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::map<std::string, std::string> Outputs(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // The directory iterator would throw on a missing folder; an experiment that wrote nothing gives
  // an empty map instead.
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), folder).string();
    // rfind from position 0 tests for a prefix. Only the top-level folders are skipped: "runs/a"
    // goes, "plots/runs/a" would stay.
    if (relative.rfind("runs/", 0) == 0 || relative.rfind("slurm/", 0) == 0) continue;
    // The manifest names the session's date, host and command.
    if (relative == "manifest.json") continue;
    files[relative] = ReadText(entry.path());
  }
  return files;
}

std::string ExperimentFileError(const std::string& text) {
  try {
    ParseExperimentText(text, "/data/sweep.toml");
  } catch (const TExperimentError& error) {
    // Only the experiment's own error type becomes text; another exception leaves the function and
    // fails the test.
    return error.what();
  }
  return "accepted";
}

std::string RowsOfRun(const std::string& table, int id, int fields) {
  std::istringstream in(table);
  std::string line;
  std::getline(in, line);
  std::string rows;
  // The comma belongs to the prefix, or run 1 would also take the rows of runs 10 to 19.
  const std::string prefix = std::to_string(id) + ",";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::size_t at = line.size();
    // Steps back one comma per field wanted. With "7,a,b,c" and two fields, at goes from 7 to 5 to
    // 3, and the row kept is "b,c". A row needs at least that many commas.
    for (int k = 0; k < fields; ++k) at = line.rfind(',', at - 1);
    rows += line.substr(at + 1) + "\n";
  }
  return rows;
}

namespace {

// What quorlane-sim writes for a run's command: the trace and, when asked, the metrics, each
// without its header.
struct TSimOutputs {
  int Status = -1;
  std::string Err;
  std::string Trace;
  std::string Metrics;
};

std::string WithoutHeader(const std::string& text) {
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(end + 1);
}

// Takes the arguments by value because it appends options to them, and keeps its streams local so
// that several calls can run at once.
TSimOutputs SimOutputs(std::vector<std::string> arguments, const std::string& metricsFile) {
  TSimOutputs outputs;
  std::ostringstream err;
  if (!metricsFile.empty()) arguments.insert(arguments.end(), {"--metrics", metricsFile});
  arguments.insert(arguments.end(), {"--trace", "-"});
  std::ostringstream trace;
  outputs.Status = RunQuorlaneSim(arguments, trace, err);
  outputs.Err = err.str();
  outputs.Trace = WithoutHeader(trace.str());
  // The metrics go through a file, which is complete only once the run above has returned.
  if (!metricsFile.empty()) outputs.Metrics = WithoutHeader(ReadText(metricsFile));
  return outputs;
}

}  // namespace

int ExpectQuorlaneSimRuns(const TExperiment& experiment, const TExperimentPlan& plan,
                          const fs::path& output) {
  const std::string ticks = ReadText(output / "ticks.csv");
  const std::string metrics =
      experiment.SampledMetrics ? ReadText(output / "metrics.csv") : std::string();
  // The scratch folder stands beside the output folder, not in it, so the check adds nothing to
  // the experiment's outputs.
  const fs::path scratch = output.string() + "-sim-metrics";
  fs::create_directories(scratch);
  // hardware_concurrency may return 0, and a step of 0 would keep the loop below from ever
  // advancing.
  const std::size_t parallel = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  int stopped = 0;
  // Works in batches: 12 runs with four at a time give the ranges 0-3, 4-7 and 8-11. Each batch is
  // finished before the next one starts.
  for (std::size_t first = 0; first < plan.Runs.size(); first += parallel) {
    const std::size_t last = std::min(plan.Runs.size(), first + parallel);
    std::vector<std::future<TSimOutputs>> sims;
    std::vector<std::optional<TRunRecord>> records;
    for (std::size_t k = first; k < last; ++k) {
      const TPlannedRun& run = plan.Runs[k];
      records.push_back(LoadRunRecord(output.string(), RunIdentity(experiment, plan, run).Digest,
                                      experiment.Ticks));
      const std::vector<std::string> arguments = RunArguments(experiment, plan, run);
      const std::string metricsFile =
          experiment.SampledMetrics ? (scratch / (std::to_string(run.Id) + ".csv")).string() : "";
      sims.push_back(std::async(std::launch::async, SimOutputs, arguments, metricsFile));
    }
    for (std::size_t k = first; k < last; ++k) {
      const TPlannedRun& run = plan.Runs[k];
      // Waits for that simulation. Futures and records are indexed from the start of the batch,
      // hence k - first.
      const TSimOutputs sim = sims[k - first].get();
      const std::optional<TRunRecord>& record = records[k - first];
      EXPECT_EQ(sim.Status, 0) << sim.Err;
      EXPECT_TRUE(record) << "run " << run.Id << " has no record";
      if (record) {
        // The command the record gives is the one worked here.
        EXPECT_EQ(record->Command, ShellWords(RunArguments(experiment, plan, run))) << run.Id;
        if (record->StopTick) ++stopped;
      }
      // A trace row has ten columns, starting with the tick, so the last ten fields of a table row
      // must equal it exactly.
      EXPECT_EQ(RowsOfRun(ticks, run.Id, 10), sim.Trace) << "run " << run.Id;
      if (experiment.SampledMetrics) {
        EXPECT_EQ(RowsOfRun(metrics, run.Id, 5), sim.Metrics) << "run " << run.Id;
      }
    }
  }
  fs::remove_all(scratch);
  return stopped;
}
