#pragma once

#include <vector>

#include "app/experiment/chart_content.h"
#include "app/experiment/collected_run.h"

struct TExperiment;
struct TExperimentPlan;

// The experiment's plots: response and resource over the ticks, one line per combination with
// its 95 % confidence band over the replications; and each per-run figure against each varied
// setting, one line per combination of the other settings, with 95 % error bars.
std::vector<TNamedChart> ExperimentCharts(const TExperiment& experiment,
                                          const TExperimentPlan& plan,
                                          const std::vector<TCollectedRun>& runs);
