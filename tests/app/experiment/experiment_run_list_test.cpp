/*
 * Checks how an experiment text with zipped settings, listed runs and ranges becomes numbered
 * combinations and command-line arguments. Two tests parse a text, plan it and read combinations
 * back by zero-based index. One drives the program on a real file: first listed, then worked, then
 * listed again. The last feeds malformed texts and compares the error message each one gives. The
 * texts parsed from memory go under the name /data/sweep.toml, which the messages then cite.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/experiment/experiment.h"
#include "app/experiment/experiment_error.h"
#include "app/experiment/experiment_file.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/experiment_tables.h"
#include "app/experiment/experiment_test_support.h"

namespace {

std::vector<std::string> Arguments(const TExperiment& experiment, const TExperimentPlan& plan,
                                   int combination) {
  return CombinationArguments(experiment, plan, combination);
}

std::string Error(const std::string& text) {
  return ExperimentFileError(text);
}

}  // namespace

TEST(ExperimentRunListTest, ZipVariesSettingsTogetherWithinTheProduct) {
  const TExperiment experiment = ParseExperimentText(R"(ticks = 10
[vary]
replica-sync = [10, 90]
[vary.zip]
thresholds = ["75,50,50,50,5", "60,35,35,50,10", "90,70,70,70,2"]
update-ratio = [20, 50, 80]
)",
                                                     "/data/sweep.toml");
  EXPECT_EQ(experiment.CombinationCount(), 6) << "2 x 3, not 2 x 3 x 3";
  const TExperimentPlan plan = PlanExperiment(experiment);
  ASSERT_EQ(plan.Combinations.size(), 6u);
  // Combinations count from 0 and the last axis turns fastest. The zipped settings form one axis
  // of 3, so 4 = 1 x 3 + 1: replica-sync takes its second value and both zipped settings take
  // their second.
  EXPECT_EQ(Arguments(experiment, plan, 4),
            (std::vector<std::string>{"--replica-sync", "90", "--thresholds", "60,35,35,50,10",
                                      "--update-ratio", "50", "--ticks", "10"}));
  // 2 = 0 x 3 + 2, so this is the first replica-sync value with the third of each zipped list.
  EXPECT_EQ(CombinationValues(experiment, plan, 2),
            (std::vector<std::string>{"10", "90,70,70,70,2", "80"}));
}

TEST(ExperimentRunListTest, ListedRunsSetOnlyWhatTheyNameAndCombineWithVary) {
  const TExperiment experiment = ParseExperimentText(R"(ticks = 10
[base]
demands = "auto"
[[runs]]
replication-level = 20
[[runs]]
replication-level = 80
frequencies = [10, 5, 5, 5, 5, 5]
[[runs]]
frequencies = "10,5,5,5,5,5"
[vary]
update-ratio = [0, 100]
)",
                                                     "/data/sweep.toml");
  // The entries' settings come in order of first appearance, replication-level from entry 0 and
  // frequencies from entry 1, ahead of the setting in [vary]. The assertion stops the test before
  // the indexing below could run past the end.
  ASSERT_EQ(experiment.Varied.size(), 3u);
  EXPECT_EQ(experiment.Varied[0].Name, "replication-level");
  EXPECT_EQ(experiment.Varied[1].Name, "frequencies");
  // 3 listed entries x 2 update-ratio values.
  EXPECT_EQ(experiment.CombinationCount(), 6);
  const TExperimentPlan plan = PlanExperiment(experiment);
  EXPECT_EQ(Arguments(experiment, plan, 0),
            (std::vector<std::string>{"--demands", "auto", "--replication-level", "20",
                                      "--update-ratio", "0", "--ticks", "10"}));
  // 3 = 1 x 2 + 1: the second entry with update-ratio 100. Its frequencies list reaches the
  // command line as the same comma-joined text that the third entry spells out as a string.
  EXPECT_EQ(
      Arguments(experiment, plan, 3),
      (std::vector<std::string>{"--demands", "auto", "--replication-level", "80", "--frequencies",
                                "10,5,5,5,5,5", "--update-ratio", "100", "--ticks", "10"}));
  // An entry leaves a setting unset: its table field stays empty.
  EXPECT_EQ(CombinationValues(experiment, plan, 4),
            (std::vector<std::string>{"", "10,5,5,5,5,5", "0"}));
}

TEST(ExperimentRunListTest, ListedRunsEndToEndWithList) {
  TTestFolder folder;
  const std::string file = folder / "listed.toml";
  WriteText(file, R"(ticks = 20
replications = 2
[base]
demands = "auto"
[[runs]]
replication-level = 20
[[runs]]
update-ratio = 90
)");
  TExperimentRun run = RunExperiment({file, "--list", "--jobs", "2"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // Searching backwards from position 0 can match only at the start, so this tests a prefix. Seeds
  // turn fastest: 2 entries x 2 replications give runs 1 and 2 to the first entry, 3 and 4 to the
  // second.
  EXPECT_EQ(run.Out.rfind("run 1: combination 1 (replication-level=20), seed 1: to run\n"
                          "run 2: combination 1 (replication-level=20), seed 2: to run\n"
                          "run 3: combination 2 (update-ratio=90), seed 1: to run\n",
                          0),
            0u)
      << run.Out;
  // The estimated time differs between machines, so only the text on either side of it is matched.
  EXPECT_NE(run.Out.find("\n4 runs: 0 reused, 4 to run (4 new); about "), std::string::npos);
  EXPECT_NE(run.Out.find(" on 2 cores (estimated from the first 20 ticks of run 1)\n"),
            std::string::npos);
  EXPECT_TRUE(Outputs(folder / "listed-results").empty()) << "listing runs nothing";

  // Without --output the results land beside the experiment file, in a folder named after it:
  // listed.toml gives listed-results.
  ASSERT_EQ(RunExperiment({file}).Status, 0);
  // The first 56 characters reach just into the first result column, enough to show that both
  // settings have a column although each entry sets only one.
  EXPECT_EQ(ReadText(folder / "listed-results/runs.csv").substr(0, 56),
            "run,combination,replication_level,update_ratio,seed,resp");
  run = RunExperiment({file, "--list"});
  EXPECT_NE(
      run.Out.find("run 4: combination 2 (update-ratio=90), seed 2: done\n4 runs: 4 reused, 0 "
                   "to run\n"),
      std::string::npos)
      << run.Out;
}

TEST(ExperimentRunListTest, BadRunListsAndRangesAreNamed) {
  // Positions are line:column, counted from 1. "update-ratio = " is 15 characters long, so a bad
  // value is reported at column 16, while a key that cannot stand there is reported at column 1.
  // In the first case the step gives 0, 30, 60 and 90, and the next value, 120, would pass 100.
  const std::pair<const char*, const char*> cases[] = {
      {"[vary]\nupdate-ratio = { first = 0, step = 30, last = 100 }",
       "/data/sweep.toml:2:16: vary.update-ratio: the step 30 from 0 misses last (100): the values "
       "would end at 90"},
      {"[vary.zip]\nupdate-ratio = [1, 2]\nreplica-sync = [1, 2, 3]",
       "/data/sweep.toml:3:16: vary.zip.replica-sync: has 3 values but vary.zip.update-ratio has 2 "
       "(settings varied together need as many values each)"},
      {"[vary]\nupdate-ratio = [1, 2]\n[vary.zip]\nupdate-ratio = [3, 4]",
       "/data/sweep.toml:4:1: vary.zip.update-ratio: 'update-ratio' is varied twice"},
      {"[[runs]]\nupdate-ratio = 5\n[[runs]]\nupdate-ratio = 5",
       "/data/sweep.toml:3:1: runs[1]: repeats runs[0] (the same settings)"},
      {"runs = 3",
       "/data/sweep.toml:1:8: runs: must be a list of tables [[runs]], one per "
       "combination"},
      {"[[runs]]\nseed = 4",
       "/data/sweep.toml:2:1: runs[0].seed: 'seed' cannot be set here: the seeds come from "
       "'replications' or 'seeds' at the top of the file"},
      {"[[runs]]\nupdate-ratio = 500",
       "/data/sweep.toml:2:16: runs[0].update-ratio: 500 is out of range (0..100)"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(Error(text), message) << text;
}
