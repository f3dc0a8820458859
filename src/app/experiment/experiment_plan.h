#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/experiment/experiment.h"
#include "app/experiment/shell_quoting.h"

// One run of an experiment: a combination of the varied settings and one seed.
struct TPlannedRun {
  int Id = 0;           // 1, 2, ...: combinations in order, the seeds of each in order
  int Combination = 0;  // 0, 1, ...
  std::uint64_t Seed = 0;
  // The quorlane-sim arguments of the run without any output: the base options, the varied
  // settings in the file's order, --ticks and --seed.
  std::vector<std::string> Arguments;
};

struct TExperimentPlan {
  // For each combination, the index of its value of each varied setting.
  std::vector<std::vector<int>> Combinations;
  std::vector<TPlannedRun> Runs;
};

// Every combination times every seed. The last varied setting changes fastest.
TExperimentPlan PlanExperiment(const TExperiment& experiment);
