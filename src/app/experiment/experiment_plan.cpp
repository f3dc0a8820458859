/*
 * Expands an experiment into numbered runs and makes a run's arguments and identity when they are
 * asked for. PlanExperiment first digests the designs, then counts through the tuples of the
 * groups and crosses the combinations with the seeds. The other functions look up the plan's
 * indexes in the experiment, so both must belong together and the varied settings must keep their
 * order.
 */
#include "app/experiment/experiment_plan.h"

#include "version/version.h"

TExperimentPlan PlanExperiment(const TExperiment& experiment) {
  return PlanExperiment(experiment, QuorlaneBuildId());
}

TExperimentPlan PlanExperiment(const TExperiment& experiment, const std::string& build) {
  TExperimentPlan plan;
  plan.Build = build;
  // Each design once, however many runs read it.
  for (std::size_t k = 0; k + 1 < experiment.BaseArguments.size(); k += 2) {
    // BaseArguments is read as pairs: k stands on an option and k + 1 on its value.
    if (NamesDesign(experiment.BaseArguments[k])) {
      AddDesignDigest(experiment.BaseArguments[k + 1], plan.Designs);
    }
  }
  for (const TVariedSetting& setting : experiment.Varied) {
    if (!NamesDesign("--" + setting.Name)) continue;
    for (const TSettingValue& value : setting.Values) AddDesignDigest(value.Argument, plan.Designs);
  }
  const long long count = experiment.CombinationCount();
  // The step of each group; the last group counts up fastest.
  std::vector<std::size_t> step(experiment.Groups.size(), 0);
  plan.Combinations.reserve(static_cast<std::size_t>(count));
  for (long long c = 0; c < count; ++c) {
    // An index of -1 marks a setting that no group sets; CombinationArguments leaves its option
    // out.
    std::vector<int> index(experiment.Varied.size(), -1);
    for (std::size_t g = 0; g < step.size(); ++g) {
      const TSettingGroup& group = experiment.Groups[g];
      for (std::size_t m = 0; m < group.Members.size(); ++m) {
        // Settings of one group move together: two members with the tuples {0, 0} and {1, 1} give
        // two combinations, not four.
        index[group.Members[m]] = group.Tuples[step[g]][m];
      }
    }
    plan.Combinations.push_back(std::move(index));
    // Counts up with carry. For groups of 2 and 3 tuples the steps run 00, 01, 02, 10, 11, 12:
    // after 02 the last group wraps to 0 and the first moves on.
    for (std::size_t g = step.size(); g-- > 0;) {
      if (++step[g] < experiment.Groups[g].Tuples.size()) break;
      step[g] = 0;
    }
  }

  int id = 1;
  plan.Runs.reserve(static_cast<std::size_t>(experiment.RunCount()));
  for (std::size_t c = 0; c < plan.Combinations.size(); ++c) {
    // The runs of a combination stay next to each other: with 3 seeds, combination 1 gets the ids
    // 4 to 6. CheckCombinations steps through the runs relying on this.
    for (const std::uint64_t seed : experiment.Seeds) {
      plan.Runs.push_back(TPlannedRun{id++, static_cast<int>(c), seed});
    }
  }
  return plan;
}

std::vector<std::string> CombinationArguments(const TExperiment& experiment,
                                              const TExperimentPlan& plan, int combination) {
  std::vector<std::string> arguments = experiment.BaseArguments;
  const std::vector<int>& index = plan.Combinations[static_cast<std::size_t>(combination)];
  for (std::size_t k = 0; k < experiment.Varied.size(); ++k) {
    const TVariedSetting& setting = experiment.Varied[k];
    if (index[k] < 0) continue;
    arguments.push_back("--" + setting.Name);
    arguments.push_back(setting.Values[static_cast<std::size_t>(index[k])].Argument);
  }
  arguments.push_back("--ticks");
  arguments.push_back(std::to_string(experiment.Ticks));
  return arguments;
}

std::vector<std::string> RunArguments(const TExperiment& experiment, const TExperimentPlan& plan,
                                      const TPlannedRun& run) {
  std::vector<std::string> arguments = CombinationArguments(experiment, plan, run.Combination);
  arguments.push_back("--seed");
  arguments.push_back(std::to_string(run.Seed));
  return arguments;
}

TRunIdentity RunIdentity(const TExperiment& experiment, const TExperimentPlan& plan,
                         const TPlannedRun& run) {
  return IdentifyRun(RunArguments(experiment, plan, run), plan.Build, plan.Designs);
}
