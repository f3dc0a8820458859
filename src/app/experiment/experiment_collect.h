#pragma once

#include <string>
#include <vector>

struct TExperiment;
struct TExperimentPlan;

enum class TCollected {
  Everything,  // the tables and the plots
  Plots,       // only the plots (--plot: drawn again, as [plots] now asks, without running)
};

// Merges the records of every run into the experiment's outputs: runs.csv, ticks.csv and
// summary.csv in the output folder, and the plots in its plots/ in the formats [plots] asks for.
// The outputs depend only on the records, so runs worked here, by Slurm array tasks or over several
// sessions give the same files, byte for byte. Each file is replaced in one piece. Throws
// TExperimentError when a run has no complete record (naming how many and the first) or a file
// cannot be written. Each output is whole: its old content or its new one.
// With the tables comes manifest.json, naming the command that made them.
void CollectExperiment(const TExperiment& experiment, const TExperimentPlan& plan,
                       TCollected what = TCollected::Everything,
                       const std::vector<std::string>& command = {});
