#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A temporary folder for one test, removed afterwards.
class TTestFolder {
 public:
  TTestFolder();
  ~TTestFolder();
  TTestFolder(const TTestFolder&) = delete;
  TTestFolder& operator=(const TTestFolder&) = delete;

  const std::filesystem::path& Path() const { return Folder; }
  std::string operator/(const std::string& name) const { return (Folder / name).string(); }

 private:
  std::filesystem::path Folder;
};

struct TExperimentRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// quorlane-experiment in this process, not on a terminal.
TExperimentRun RunExperiment(const std::vector<std::string>& arguments);

std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

// Every output of an experiment (tables and plots, not the run records nor the manifest), by
// path in the folder.
std::map<std::string, std::string> Outputs(const std::filesystem::path& folder);

struct TExperiment;
struct TExperimentPlan;

// The rows of run id in one of the experiment's long tables (ticks.csv, metrics.csv), each
// without the columns that name the run: all but the last fields.
std::string RowsOfRun(const std::string& table, int id, int fields);

// Checks that every run of the experiment worked into the output folder is quorlane-sim's run
// of the command its record holds: its rows in ticks.csv and, when sampled, metrics.csv are the
// trace and the metrics quorlane-sim writes. Returns how many runs a stop condition ended.
int ExpectQuorlaneSimRuns(const TExperiment& experiment, const TExperimentPlan& plan,
                          const std::filesystem::path& output);

// A small sweep: 2 replication levels x 2 threshold sets, 3 seeds, 30 ticks (12 runs).
extern const char* const SmallSweep;

// The message with which the experiment file text at /data/sweep.toml is refused, or "accepted".
std::string ExperimentFileError(const std::string& text);
