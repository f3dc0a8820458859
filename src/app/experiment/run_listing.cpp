#include "app/experiment/run_listing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "app/experiment/experiment.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/experiment_tables.h"
#include "app/experiment/record_reuse.h"
#include "app/sim/sim_options.h"
#include "app/sim/sim_session.h"

namespace {

// Long enough to be timed, short enough to be gone at once.
constexpr int ProbeTicks = 50;

// Seconds per tick of one run, from a probe of its first ticks.
double SecondsPerTick(const TExperiment& experiment, const TExperimentPlan& plan,
                      const TPlannedRun& run, int& probed) {
  std::vector<std::string> arguments = RunArguments(experiment, plan, run);
  probed = std::min(experiment.Ticks, ProbeTicks);
  // The last --ticks counts.
  arguments.insert(arguments.end(), {"--ticks", std::to_string(probed)});
  const auto start = std::chrono::steady_clock::now();
  TSimSession session(ParseSimOptions(arguments));
  session.Run();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count() / std::max(probed, 1);
}

}  // namespace

std::string ReadableDuration(double seconds) {
  char text[32];
  if (seconds < 90) {
    std::snprintf(text, sizeof(text), "%.0f s", std::max(seconds, 1.0));
  } else if (seconds < 90 * 60) {
    std::snprintf(text, sizeof(text), "%.0f min", seconds / 60);
  } else {
    std::snprintf(text, sizeof(text), "%.1f h", seconds / 3600);
  }
  return text;
}

void ListRuns(const TExperiment& experiment, const TExperimentPlan& plan, const TRecordReuse& reuse,
              int jobs, std::ostream& out) {
  std::set<int> pending;
  for (const TPlannedRun* run : reuse.Pending) pending.insert(run->Id);
  for (const TPlannedRun& run : plan.Runs) {
    const auto values =
        CombinationValues(experiment, plan, static_cast<std::size_t>(run.Combination));
    std::string settings;
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (values[k].empty()) continue;
      settings += (settings.empty() ? "" : ", ") + experiment.Varied[k].Name + "=" + values[k];
    }
    out << "run " << run.Id << ": combination " << run.Combination + 1
        << (settings.empty() ? "" : " (" + settings + ")") << ", seed " << run.Seed << ": "
        << (pending.count(run.Id) > 0 ? "to run" : "done") << '\n';
  }
  out << reuse.Summary();
  if (!reuse.Pending.empty()) {
    int probed = 0;
    const double perTick = SecondsPerTick(experiment, plan, *reuse.Pending.front(), probed);
    const long long count = static_cast<long long>(reuse.Pending.size());
    const long long waves = (count + jobs - 1) / std::max(jobs, 1);
    out << "; about " << ReadableDuration(perTick * experiment.Ticks * static_cast<double>(waves))
        << " on " << std::min<long long>(jobs, count) << (jobs == 1 ? " core" : " cores")
        << " (estimated from the first " << probed << " ticks of run " << reuse.Pending.front()->Id
        << ")";
  }
  out << '\n';
}
