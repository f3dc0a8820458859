#pragma once

struct TExperiment;
struct TExperimentPlan;

// Merges the records of every run into the experiment's outputs: runs.csv, ticks.csv and
// summary.csv in the output folder, and the plots as SVG and PNG in its plots/. The outputs
// depend only on the records, so runs worked here, by Slurm array tasks or over several
// sessions give the same files, byte for byte. Each file is replaced in one piece. Throws
// TExperimentError when a run has no complete record (naming how many and the first) or a file
// cannot be written. Each output is whole: its old content or its new one.
void CollectExperiment(const TExperiment& experiment, const TExperimentPlan& plan);
