#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/experiment/plot_options.h"

// One value of a varied setting: as the experiment file wrote it (for the tables and plots)
// and as the quorlane-sim option takes it.
struct TSettingValue {
  std::string Text;
  std::string Argument;
};

// A quorlane-sim option that takes several values, one per combination.
struct TVariedSetting {
  std::string Name;  // the option's name without the leading --
  std::vector<TSettingValue> Values;
  // A value may be refused only by the set-up of a run, with the network it starts from (a
  // selection); every other value was checked on its own when the file was read.
  bool NeedsTheNetwork = false;
};

// Settings that vary together. Each tuple is one step of the group: for every member, the index
// of its value, or -1 where the step does not set it (the base, or quorlane-sim's default,
// holds). A setting of [vary] alone is a group of one; the settings of [vary.zip] take their
// i-th values together; the entries of [[runs]] are the steps of one group.
struct TSettingGroup {
  std::vector<std::size_t> Members;  // indices into TExperiment::Varied
  std::vector<std::vector<int>> Tuples;
};

// How the experiment goes to a Slurm cluster as an array job.
struct TSlurmSettings {
  int Tasks = 0;  // array tasks; 0: one per run, at most DefaultMaximumTasks
  int CpusPerTask = 1;
  std::string JobName;               // empty: "quorlane-" and the experiment file's name
  std::string Partition;             // empty: the cluster's default
  std::string Time;                  // empty: the partition's default limit
  std::vector<std::string> Options;  // further sbatch options, one per #SBATCH line

  static constexpr int DefaultMaximumTasks = 16;
};

// An experiment as its file describes it: every combination of the varied settings on top of
// the base options, each run once per seed.
struct TExperiment {
  static constexpr int DefaultTicks = 100;
  static constexpr int DefaultMaximumRuns = 10000;
  static constexpr int LargestMaximumRuns = 1000000;

  std::string FilePath;      // the experiment file as given
  std::string FileText;      // its content, for the manifest
  std::string OutputFolder;  // where the results go
  int Ticks = DefaultTicks;
  int WarmUp = 0;  // ticks at the start of each run that the per-run figures leave out
  std::vector<std::uint64_t> Seeds;
  int MaximumRuns = DefaultMaximumRuns;
  // quorlane-sim arguments that every run starts with: "--name", "value", ...
  std::vector<std::string> BaseArguments;
  // In the order of the file; the last one changes fastest from one combination to the next.
  std::vector<TVariedSetting> Varied;
  // Every combination takes one step of each group; the last group changes fastest.
  std::vector<TSettingGroup> Groups;
  TSlurmSettings Slurm;
  TPlotOptions Plots;
  bool SampledMetrics = false;  // [metrics]: each run samples metrics, gathered in metrics.csv

  // Combinations times seeds; beyond LargestMaximumRuns, some count above it.
  long long RunCount() const;
  long long CombinationCount() const;
  // The exact counts in decimal, however large.
  std::string RunCountText() const;
  std::string CombinationCountText() const;
};
