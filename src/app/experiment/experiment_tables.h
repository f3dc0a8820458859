#pragma once

#include <string>
#include <vector>

#include "app/experiment/collected_run.h"

struct TExperiment;
struct TExperimentPlan;
struct TPlannedRun;

// runs.csv: one row per run: run id, combination, each varied setting, seed, the figures.
std::string RunsTable(const TExperiment& experiment, const TExperimentPlan& plan,
                      const std::vector<TCollectedRun>& runs);

// ticks.csv: every run's trace in one long table; before the trace's columns each row names its
// run as runs.csv does (run id, combination, each varied setting, seed), so no join is needed.
std::string TicksTable(const TExperiment& experiment, const TExperimentPlan& plan,
                       const std::vector<TCollectedRun>& runs);

// metrics.csv: every run's sampled metrics in one long table; before quorlane-sim's metrics
// columns (tick, entity_kind, entity_id, metric, value) each row names its run as ticks.csv does.
std::string MetricsTable(const TExperiment& experiment, const TExperimentPlan& plan,
                         const std::vector<TCollectedRun>& runs);

// The columns that name a run, as the first columns of runs.csv and ticks.csv, and one run's
// fields under them.
std::string RunColumns(const TExperiment& experiment);
std::string RunFields(const TExperiment& experiment, const TExperimentPlan& plan,
                      const TPlannedRun& run);

// The column of a varied setting: its option name in snake_case ("replication_level").
std::string ColumnName(const std::string& setting);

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
