#include "app/experiment/experiment_plan.h"

TExperimentPlan PlanExperiment(const TExperiment& experiment) {
  TExperimentPlan plan;
  const long long count = experiment.CombinationCount();
  std::vector<int> index(experiment.Varied.size(), 0);
  for (long long c = 0; c < count; ++c) {
    plan.Combinations.push_back(index);
    // The next combination: count up from the last setting.
    for (std::size_t k = index.size(); k-- > 0;) {
      if (++index[k] < static_cast<int>(experiment.Varied[k].Values.size())) break;
      index[k] = 0;
    }
  }

  int id = 1;
  for (std::size_t c = 0; c < plan.Combinations.size(); ++c) {
    std::vector<std::string> arguments = experiment.BaseArguments;
    for (std::size_t k = 0; k < experiment.Varied.size(); ++k) {
      const TVariedSetting& setting = experiment.Varied[k];
      arguments.push_back("--" + setting.Name);
      arguments.push_back(
          setting.Values[static_cast<std::size_t>(plan.Combinations[c][k])].Argument);
    }
    arguments.push_back("--ticks");
    arguments.push_back(std::to_string(experiment.Ticks));
    for (const std::uint64_t seed : experiment.Seeds) {
      TPlannedRun run;
      run.Id = id++;
      run.Combination = static_cast<int>(c);
      run.Seed = seed;
      run.Arguments = arguments;
      run.Arguments.push_back("--seed");
      run.Arguments.push_back(std::to_string(seed));
      plan.Runs.push_back(std::move(run));
    }
  }
  return plan;
}
