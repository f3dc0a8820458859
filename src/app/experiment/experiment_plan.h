#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/experiment/experiment.h"
#include "app/experiment/run_identity.h"
#include "app/experiment/shell_quoting.h"

// One run of an experiment: a combination of the varied settings and one seed. Its arguments
// are made when they are needed (RunArguments), so that a plan of a million runs stays small.
struct TPlannedRun {
  int Id = 0;           // 1, 2, ...: combinations in order, the seeds of each in order
  int Combination = 0;  // 0, 1, ...
  std::uint64_t Seed = 0;
};

struct TExperimentPlan {
  // For each combination, the index of its value of each varied setting.
  std::vector<std::vector<int>> Combinations;
  std::vector<TPlannedRun> Runs;
  // What the runs' identities name: the build that works them and the digest of each design.
  std::string Build;
  TDesignDigests Designs;
};

// Every combination times every seed. The last varied setting changes fastest. The identities
// of the runs name the given build (by default this program's: version and commit) and the
// bytes of their designs as they are now; throws TExperimentError when a design cannot be read.
TExperimentPlan PlanExperiment(const TExperiment& experiment);
TExperimentPlan PlanExperiment(const TExperiment& experiment, const std::string& build);

// What a run's result depends on; its record is found by the digest.
TRunIdentity RunIdentity(const TExperiment& experiment, const TExperimentPlan& plan,
                         const TPlannedRun& run);

// The quorlane-sim arguments of a combination without --seed and any output: the base options,
// the varied settings in the file's order and --ticks.
std::vector<std::string> CombinationArguments(const TExperiment& experiment,
                                              const TExperimentPlan& plan, int combination);

// The quorlane-sim arguments of a run without any output: its combination's, then --seed.
std::vector<std::string> RunArguments(const TExperiment& experiment, const TExperimentPlan& plan,
                                      const TPlannedRun& run);
