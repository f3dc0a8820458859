#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/experiment/experiment_file.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/experiment_test_support.h"

// The study of the decision models on generated networks that examples/ ships: run with one
// command, every run is quorlane-sim's run of its record's command, with per-node and per-link
// metrics every 10 ticks, and runs end at their steady state. (Through the local Slurm, the same
// study gives the same files: example_study_slurm_test.sh.)
TEST(ExampleStudyTest, EveryRunIsQuorlaneSimsRunOfItsCommand) {
  const std::string file =
      std::string(QUORLANE_EXAMPLES) + "/decision-models-on-generated-networks.toml";
  TTestFolder folder;
  const TExperimentRun run = RunExperiment({file, "--output", folder / "out"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  TExperiment experiment = ReadExperimentFile(file);
  experiment.OutputFolder = folder / "out";
  const TExperimentPlan plan = PlanExperiment(experiment);
  ASSERT_EQ(plan.Runs.size(), 108u);

  const int stopped = ExpectQuorlaneSimRuns(experiment, plan, folder / "out");
  EXPECT_EQ(stopped, 108) << "every run of the study reaches its steady state";

  // The sampled metrics: nodes and links only, at ticks 0, 10, 20, ... and the last tick.
  std::istringstream metrics(ReadText(folder / "out/metrics.csv"));
  std::string line;
  std::getline(metrics, line);
  EXPECT_EQ(line,
            "run,combination,generate,generate_nodes,migration_remote_demand_centre,"
            "migration_rules_3,seed,tick,entity_kind,entity_id,metric,value");
  std::set<std::string> kinds;
  std::set<std::string> metricNames;
  while (std::getline(metrics, line)) {
    std::vector<std::string> fields;
    std::size_t at = line.size();
    for (int k = 0; k < 5; ++k) {
      const std::size_t comma = line.rfind(',', at - 1);
      fields.insert(fields.begin(), line.substr(comma + 1, at - comma - 1));
      at = comma;
    }
    kinds.insert(fields[1]);
    metricNames.insert(fields[1] + "." + fields[3]);
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"link", "node"}));
  for (const char* name : {"node.utilization", "node.local_demand", "link.load", "link.delay"}) {
    EXPECT_EQ(metricNames.count(name), 1u) << name;
  }
}
