/*
 * Checks when the experiment program may reuse a finished run and what its records and output
 * tables hold. Most tests write an experiment file into a temporary folder, run the program on it,
 * change the file, a design or the build, and look at which runs are worked again. A run is
 * recognised by the digest of its identity, which also gives the path of its record, so
 * RecordTimes can tell a reused record from a rewritten one by its file time. Comparing a reused
 * folder with one made from scratch shows that reuse leaves no trace in the outputs. The last
 * tests hold the runs against quorlane-sim itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/experiment/experiment_file.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/experiment_test_support.h"
#include "app/experiment/record_reuse.h"
#include "app/experiment/run_identity.h"
#include "app/experiment/run_record.h"
#include "app/experiment/sha256_text.h"
#include "app/sim/sim_runner.h"
#include "version/version.h"

namespace fs = std::filesystem;

namespace {

// Runs the simulator inside the test process, here to save the design files that experiments start
// from. A failed ASSERT returns from this helper only, and the calling test goes on.
void Sim(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunQuorlaneSim(arguments, out, err), 0) << err.str();
}

// When each run's record was written, by run id.
std::map<int, fs::file_time_type> RecordTimes(const std::string& file, const std::string& out) {
  std::map<int, fs::file_time_type> times;
  const TExperiment experiment = ReadExperimentFile(file);
  const TExperimentPlan plan = PlanExperiment(experiment);
  for (const TPlannedRun& run : plan.Runs) {
    std::error_code error;
    // The path comes from the digest and not from the run's id, so a record is still found after
    // the plan has numbered its runs anew.
    const std::string record = RunRecordPath(out, RunIdentity(experiment, plan, run).Digest);
    // With an error code the call does not throw for a missing record. Such a run is left out of
    // the map, so the size of the map is the number of records present.
    const auto time = fs::last_write_time(record, error);
    if (!error) times[run.Id] = time;
  }
  return times;
}

// Gives each test a folder of its own with one experiment file, which the test writes before it
// calls Run. A second output name lets a test work the same file from nothing and compare the two
// folders.
class ExperimentReuseTest : public ::testing::Test {
 protected:
  TExperimentRun Run(const std::string& output = "out") {
    return RunExperiment({File, "--output", Folder / output, "--jobs", "4"});
  }

  // Must stay declared before File, whose initializer uses it.
  TTestFolder Folder;
  std::string File = Folder / "study.toml";
};

}  // namespace

TEST_F(ExperimentReuseTest, AChangedDesignRerunsExactlyItsRunsAndSaysSo) {
  const std::string a = Folder / "a.net";
  const std::string b = Folder / "b.net";
  Sim({"--ticks", "3", "--demands", "auto", "--save", a});
  Sim({"--ticks", "5", "--demands", "auto", "--save", b});
  WriteText(File, R"(ticks = 20
replications = 3
[base]
demands = "auto"
[vary]
network = ["a.net", "b.net"]
)");
  // Two designs times three seeds make six runs: 1 to 3 start from a.net and 4 to 6 from b.net.
  // The first run in an empty folder has nothing to reuse and prints no line about it.
  TExperimentRun run = Run();
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const auto before = RecordTimes(File, Folder / "out");
  ASSERT_EQ(before.size(), 6u);

  // a.net saved again, as a continued run would leave it.
  Sim({"--network", a, "--ticks", "4", "--save", Folder / "a-continued.net"});
  // The path stays the same and only the bytes behind it change, so nothing but the content of the
  // file can tell the program to work runs 1 to 3 again.
  fs::rename(Folder / "a-continued.net", a);
  run = Run();
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "quorlane-experiment: 6 runs: 3 reused, 3 to run (3 whose design " + a + " changed)\n");
  const auto after = RecordTimes(File, Folder / "out");
  ASSERT_EQ(after.size(), 6u);
  // An unchanged file time shows that the record was not even rewritten with equal content.
  for (int id = 4; id <= 6; ++id) EXPECT_EQ(after.at(id), before.at(id)) << "b.net's run " << id;

  // The tables describe the designs as they are now: as a fresh folder's do.
  ASSERT_EQ(Run("fresh").Status, 0);
  EXPECT_EQ(Outputs(Folder / "out"), Outputs(Folder / "fresh"));

  // Moved, with the same bytes, the design's runs are the same runs.
  fs::create_directories(Folder / "designs");
  fs::rename(a, Folder / "designs/a.net");
  fs::rename(b, Folder / "designs/b.net");
  // The 18 is the length of the replaced list, from its opening to its closing bracket. Another
  // spelling of the list in the text above needs another count.
  WriteText(File, ReadText(File).replace(ReadText(File).find("[\"a.net\", \"b.net\"]"), 18,
                                         "[\"designs/a.net\", \"designs/b.net\"]"));
  run = Run();
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "quorlane-experiment: 6 runs: 6 reused, 0 to run\n");
}

TEST_F(ExperimentReuseTest, AddingSeedsOrValuesAnywhereRunsOnlyTheNewRuns) {
  // Leaves out the replications because each step puts its own in front. They have to come before
  // the first table header, as TOML would otherwise count them to that table.
  const std::string sweep = R"(ticks = 10
[base]
demands = "auto"
fragments = "multi"
[vary]
update-ratio = [20, 80]
)";
  WriteText(File, "replications = 20\n" + std::string(sweep));
  ASSERT_EQ(Run().Status, 0);
  const auto twenty = RecordTimes(File, Folder / "out");
  ASSERT_EQ(twenty.size(), 40u);

  // Two ratios times 22 seeds make 44 runs, of which 2 x 20 have records already; seeds 21 and 22
  // of each ratio are the 4 new ones.
  WriteText(File, "replications = 22\n" + std::string(sweep));
  TExperimentRun run = Run();
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "quorlane-experiment: 44 runs: 40 reused, 4 to run (4 new)\n");
  // Runs 1..20 and 23..42 are the runs that were there; ids moved, records did not.
  const auto plan = PlanExperiment(ReadExperimentFile(File));
  const auto times = RecordTimes(File, Folder / "out");
  ASSERT_EQ(times.size(), 44u);
  // The runs of one ratio follow each other by seed. Seed 1 of the second ratio was run 21 while
  // there were 20 seeds and is run 23 now, so times.at(22 + 1) is held against twenty.at(20 + 1).
  for (int seed = 1; seed <= 20; ++seed) {
    EXPECT_EQ(times.at(seed), twenty.at(seed));
    EXPECT_EQ(times.at(22 + seed), twenty.at(20 + seed));
  }
  ASSERT_EQ(Run("fresh").Status, 0);
  EXPECT_EQ(Outputs(Folder / "out"), Outputs(Folder / "fresh"));

  // A new value at the front of a list, and the settings given in another order.
  WriteText(File, R"(replications = 22
ticks = 10
[vary]
update-ratio = [0, 20, 80]
[base]
fragments = "multi"
demands = "auto"
)");
  // Three ratios times 22 seeds make 66 runs. Only the ratio 0 is new, with 22 of them, although
  // it stands first and so moves the id of each older run by 22.
  run = Run();
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "quorlane-experiment: 66 runs: 44 reused, 22 to run (22 new)\n");
}

// Tests the identity without running a simulation. The digest changes with the settings, the build
// and the bytes of the design, while Settings stays equal when only the build or those bytes
// change. The two together can therefore tell a changed build or design from a run with new
// settings.
TEST(RunIdentityTest, DependsOnWhatTheResultDependsOn) {
  TTestFolder folder;
  const std::string design = folder / "start.net";
  WriteText(design, "first bytes");
  TDesignDigests designs;
  // Reads the file now and keeps its digest in the map. IdentifyRun is handed this map, so a
  // design has to be added before a run that names it is identified.
  AddDesignDigest(design, designs);
  const std::string build = "1.19 (commit abc)";
  const auto identity = [&](const std::vector<std::string>& arguments,
                            const std::string& by = "1.19 (commit abc)") {
    return IdentifyRun(arguments, by, designs);
  };
  const TRunIdentity base = identity({"--demands", "auto", "--ticks", "10", "--seed", "1"});
  // A SHA-256 digest has 256 bits, which are 64 hexadecimal digits.
  EXPECT_EQ(base.Digest.size(), 64u);
  EXPECT_EQ(base.Digest, identity({"--seed", "1", "--ticks", "10", "--demands", "auto"}).Digest)
      << "the order of the options does not count";
  EXPECT_EQ(
      base.Digest,
      identity({"--demands", "manual", "--ticks", "10", "--seed", "1", "--demands", "auto"}).Digest)
      << "the last of a repeated option counts";
  // Each of these differs from the base in one thing only: the seed, the ticks, the demands or the
  // build.
  for (const auto& other :
       {identity({"--demands", "auto", "--ticks", "10", "--seed", "2"}),
        identity({"--demands", "auto", "--ticks", "11", "--seed", "1"}),
        identity({"--demands", "manual", "--ticks", "10", "--seed", "1"}),
        identity({"--demands", "auto", "--ticks", "10", "--seed", "1"}, "1.19 (commit def)")}) {
    EXPECT_NE(other.Digest, base.Digest);
  }
  EXPECT_EQ(identity({"--demands", "auto", "--ticks", "10", "--seed", "1"}, "1.20").Settings,
            base.Settings)
      << "another build: the same settings";

  const TRunIdentity first = identity({"--network", design, "--seed", "1"});
  ASSERT_EQ(first.Designs.size(), 1u);
  EXPECT_EQ(first.Designs[0].Path, design);
  EXPECT_EQ(first.Designs[0].Sha256, Sha256Hex("first bytes"));
  // The same path with other bytes (as a new session reads it) is another run.
  WriteText(design, "other bytes");
  WriteText(folder / "copy.net", "other bytes");
  // A new map takes the digests of the rewritten files, while the first one keeps what was read
  // before.
  TDesignDigests later;
  AddDesignDigest(design, later);
  AddDesignDigest(folder / "copy.net", later);
  const TRunIdentity changed = IdentifyRun({"--network", design, "--seed", "1"}, build, later);
  EXPECT_NE(changed.Digest, first.Digest);
  EXPECT_EQ(changed.Settings, first.Settings);
  // The same bytes under another name are the same run.
  EXPECT_EQ(IdentifyRun({"--network", folder / "copy.net", "--seed", "1"}, build, later).Digest,
            changed.Digest);
  EXPECT_THROW(AddDesignDigest(folder / "missing.net", later), std::exception);
  // No digest was added for unread.net, and a run cannot be identified without the bytes of its
  // design.
  EXPECT_THROW(IdentifyRun({"--network", folder / "unread.net"}, build, later), std::exception);
}

// Checks the records against plans made for different builds without working a run. SmallSweep
// plans 12 runs. Split among 5 tasks they leave 2 over after 2 each, and task 2 is one of those
// that get 3.
TEST_F(ExperimentReuseTest, AnotherBuildReworksEveryRun) {
  WriteText(File, SmallSweep);
  ASSERT_EQ(Run().Status, 0);
  TExperiment experiment = ReadExperimentFile(File);
  // Run names the folder on the command line, which the experiment read from the file knows
  // nothing of, so it is set here for CheckRecords to look in the same place.
  experiment.OutputFolder = Folder / "out";
  const TRecordReuse same = CheckRecords(experiment, PlanExperiment(experiment));
  EXPECT_EQ(same.Reused, 12);
  EXPECT_TRUE(same.Pending.empty());
  // The second argument stands in for the build's version text. The settings are still the same,
  // so the summary gives another build as the reason and does not call the runs new.
  const TRecordReuse other = CheckRecords(experiment, PlanExperiment(experiment, "0.1 (commit x)"));
  EXPECT_EQ(other.Pending.size(), 12u);
  EXPECT_EQ(other.Summary(), "12 runs: 0 reused, 12 to run (12 made by another build)");
  // The runs of one array task only.
  EXPECT_EQ(CheckRecords(experiment, PlanExperiment(experiment, "0.1"), 2, 5).Planned, 3);
}

TEST_F(ExperimentReuseTest, TheManifestNamesVersionCommitDesignsAndCommand) {
  const std::string design = Folder / "start.net";
  Sim({"--ticks", "3", "--save", design});
  const std::string text = R"(ticks = 5
[base]
network = "start.net"
[vary]
update-ratio = [0, 100]
)";
  WriteText(File, text);
  ASSERT_EQ(Run().Status, 0);
  const auto manifest = nlohmann::json::parse(ReadText(Folder / "out/manifest.json"));
  EXPECT_EQ(manifest.at("version"), QuorlaneVersion());
  EXPECT_EQ(manifest.at("commit"), QuorlaneCommit());
  EXPECT_EQ(manifest.at("experiment"), text);
  EXPECT_EQ(manifest.at("experiment_file"), File);
  EXPECT_EQ(manifest.at("command"),
            (std::vector<std::string>{"quorlane-experiment", File, "--output", Folder / "out",
                                      "--jobs", "4"}));
  ASSERT_EQ(manifest.at("designs").size(), 1u);
  // The file names the design as start.net, but the manifest holds the path resolved against the
  // folder of the experiment file.
  EXPECT_EQ(manifest.at("designs")[0].at("path"), design);
  EXPECT_EQ(manifest.at("designs")[0].at("sha256"), Sha256Hex(ReadText(design)));
  const std::string date = manifest.at("date");
  // A UTC time written as YYYY-MM-DDThh:mm:ssZ has 20 characters: 10 for the date, the T, 8 for
  // the time and the Z.
  EXPECT_EQ(date.size(), 20u) << date;
  EXPECT_EQ(date.back(), 'Z');
  EXPECT_FALSE(manifest.at("host").get<std::string>().empty());
  // Two ratios and no replications given: one seed for each.
  EXPECT_EQ(manifest.at("runs"), 2);
}

TEST_F(ExperimentReuseTest, RecordsCountTheOperationsOfEachCycleAndAfterTheWarmUp) {
  WriteText(File, SmallSweep);
  ASSERT_EQ(Run().Status, 0);
  TExperiment experiment = ReadExperimentFile(File);
  const TExperimentPlan plan = PlanExperiment(experiment);
  long long all = 0;
  for (const TPlannedRun& run : plan.Runs) {
    // The number of ticks goes along with the digest to load a record; the check below stops the
    // test before a missing record is used.
    const auto record =
        LoadRunRecord(Folder / "out", RunIdentity(experiment, plan, run).Digest, experiment.Ticks);
    ASSERT_TRUE(record) << run.Id;
    long long sum = 0;
    for (const auto& [tick, count] : record->OperationsByTick) {
      EXPECT_GE(tick, 0);
      EXPECT_LT(tick, experiment.Ticks);
      sum += count;
    }
    EXPECT_EQ(sum, record->Operations) << run.Id;
    all += sum;
  }
  // Without this the sums above would also agree if no run had performed an operation.
  EXPECT_GT(all, 0) << "the sweep self-organizes";
  // runs.csv: the count after the warm-up never exceeds the run's.
  std::istringstream runs(ReadText(Folder / "out/runs.csv"));
  std::string line;
  std::getline(runs, line);
  while (std::getline(runs, line)) {
    std::vector<std::string> fields;
    // Cuts the row at its last quote that is followed by a comma, since commas inside quoted
    // fields would be taken for separators. The columns needed come after it and are counted from
    // the end. Each row must have such a quoted field, as substr throws when rfind finds nothing.
    std::stringstream in(line.substr(line.rfind("\","), std::string::npos));
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    const std::size_t n = fields.size();
    EXPECT_LE(std::stoll(fields[n - 3]), std::stoll(fields[n - 4])) << line;
  }
}

// A study of generated networks with a steady-state stop and per-node and per-link metrics:
// every run's trace and metrics are quorlane-sim's for the run's command.
TEST_F(ExperimentReuseTest, GeneratedNetworksStopsAndMetricsAreQuorlaneSimsRuns) {
  WriteText(File, R"(ticks = 300
replications = 2
[base]
demands = "auto"
fragments = "multi"
self-organization = "on"
operations = "pmcrd"
stop-when = "steady:40"
[vary]
generate = ["ring", "star", "random"]
generate-nodes = [5, 9]
[metrics]
sample-every = 10
select = ["node", "link"]
)");
  const TExperimentRun run = Run();
  ASSERT_EQ(run.Status, 0) << run.Err;
  const TExperiment experiment = ReadExperimentFile(File);
  const TExperimentPlan plan = PlanExperiment(experiment);
  // Three kinds of network times two sizes times two seeds.
  ASSERT_EQ(plan.Runs.size(), 12u);
  const std::string metrics = ReadText(Folder / "out/metrics.csv");
  EXPECT_EQ(metrics.rfind("run,combination,generate,generate_nodes,seed,tick,entity_kind,"
                          "entity_id,metric,value\n",
                          0),
            0u);
  // Compares each planned run with quorlane-sim and returns how many stopped early. The check that
  // follows needs at least one, or the stop condition would go untested.
  const int stopped = ExpectQuorlaneSimRuns(experiment, plan, Folder / "out");
  EXPECT_GT(stopped, 0) << "some runs reach a steady state within 300 ticks";
  // runs.csv says where each run stopped.
  EXPECT_NE(ReadText(Folder / "out/runs.csv").find(",ticks_worked,stopped_at\n"),
            std::string::npos);
}

// The decision models varied in every way a file can: each run is quorlane-sim's run of its
// command, and the settings change what the runs do.
TEST_F(ExperimentReuseTest, DecisionModelSettingsAreQuorlaneSimsOptions) {
  // The second value of replication-operators-3 is written as a list and the first as one text
  // with commas, so both spellings are covered.
  WriteText(File, R"(ticks = 120
replications = 2
[base]
demands = "auto"
fragments = "multi"
self-organization = "on"
operations = "mr"
replication-a4 = 0.5
[vary]
migration-remote-demand-centre = [30, 70]
[vary.zip]
migration-rules-3 = ["very-low,low,low,low,medium,medium,medium,high,very-high",
                     "very-high,very-high,very-high,high,high,high,medium,medium,medium"]
replication-operators-3 = ["product,truncate,strong,bounded-sum,near-edge",
                           ["zadeh", "scale", "weak", "mean", "centroid"]]
[[runs]]
replication-attraction-centre = 25
[[runs]]
models-of = ["1:10", "2:20"]
migration-a4 = 2.5
[metrics]
sample-every = 10
select = ["node", "fragment"]
)");
  const TExperimentRun run = Run();
  ASSERT_EQ(run.Status, 0) << run.Err;
  const TExperiment experiment = ReadExperimentFile(File);
  const TExperimentPlan plan = PlanExperiment(experiment);
  // Two listed runs, two centres, two zipped pairs and two seeds. The lists under vary.zip advance
  // together, so their two values each give 2 combinations and not 4.
  ASSERT_EQ(plan.Runs.size(), 2u * 2 * 2 * 2);
  ExpectQuorlaneSimRuns(experiment, plan, Folder / "out");
  // The last run belongs to the second listed run, the one that sets models-of and migration-a4,
  // so its command carries the options from base, vary, vary.zip and runs at once.
  const auto command = RunArguments(experiment, plan, plan.Runs.back());
  for (const char* option :
       {"--replication-a4", "--models-of", "--migration-a4", "--migration-remote-demand-centre",
        "--migration-rules-3", "--replication-operators-3"}) {
    EXPECT_NE(std::find(command.begin(), command.end(), option), command.end()) << option;
  }
  // The settings change what the runs do: with the first seed, the four combinations of the
  // first listed run differ from each other, and each from the same one changed on two
  // fragments only (on which the remote-demand centre happens to change nothing).
  const std::string ticks = ReadText(Folder / "out/ticks.csv");
  std::vector<std::string> traces;
  for (const TPlannedRun& planned : plan.Runs) {
    // One seed keeps the comparison to the settings, since another seed could change a trace by
    // itself.
    if (planned.Seed == 1) traces.push_back(RowsOfRun(ticks, planned.Id, 10));
  }
  ASSERT_EQ(traces.size(), 8u);
  // A set drops equal traces, so 4 means that no two are the same. Traces 0 to 3 come from the
  // first listed run and 4 to 7 from the second, in the same order of varied settings, which is
  // why k is compared with k + 4.
  EXPECT_EQ(std::set<std::string>(traces.begin(), traces.begin() + 4).size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_NE(traces[k], traces[k + 4]) << k;
}
