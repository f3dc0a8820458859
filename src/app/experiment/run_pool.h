#pragma once

#include <functional>
#include <string>
#include <vector>

struct TExperiment;
struct TExperimentPlan;
struct TPlannedRun;

// Called on the calling thread while runs are worked: how many of them are done so far.
using TRunProgress = std::function<void(int done)>;

// Works the runs of the experiment's plan on `jobs` threads, in the order given as far as threads
// take them, each in a simulation of its own. Every finished run's record goes to its own file
// in the output folder's runs/ (which must exist) in one piece, so an interrupted experiment loses
// only the runs under way. Throws TExperimentError on the first run that fails; runs not yet
// started are left out, records already written stay.
void WorkRuns(const TExperiment& experiment, const TExperimentPlan& plan,
              const std::vector<const TPlannedRun*>& runs, int jobs, const TRunProgress& progress);
