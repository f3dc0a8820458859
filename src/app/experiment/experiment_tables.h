#pragma once

#include <string>
#include <vector>

#include "app/experiment/collected_run.h"

struct TExperiment;
struct TExperimentPlan;

// runs.csv: one row per run: run id, combination, each varied setting, seed, the figures.
std::string RunsTable(const TExperiment& experiment, const TExperimentPlan& plan,
                      const std::vector<TCollectedRun>& runs);

// ticks.csv: every run's trace in one long table, the run id before the trace's columns.
std::string TicksTable(const std::vector<TCollectedRun>& runs);

// summary.csv: one row per combination: its settings, its number of runs and, for each figure,
// the mean, the standard deviation and the 95 % confidence interval over its replications.
std::string SummaryTable(const TExperiment& experiment, const TExperimentPlan& plan,
                         const std::vector<TCollectedRun>& runs);

// The runs of each combination, in seed order.
std::vector<std::vector<const TCollectedRun*>> RunsByCombination(
    const TExperimentPlan& plan, const std::vector<TCollectedRun>& runs);

// The value text of each varied setting in a combination.
std::vector<std::string> CombinationValues(const TExperiment& experiment,
                                           const TExperimentPlan& plan, std::size_t combination);
