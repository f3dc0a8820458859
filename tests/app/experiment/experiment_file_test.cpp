/*
 * Checks how an experiment file in TOML becomes a TExperiment and how a bad one is refused. The
 * first tests parse texts under made-up paths, which matter because relative names are resolved
 * against the file's folder, and compare the settings, the quorlane-sim arguments built from them
 * and the number of runs. A parameterized test then feeds one faulty text at a time and compares
 * the whole message, place included. The last test reads the shipped examples from disk, so
 * editing those files can make it fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/experiment/experiment.h"
#include "app/experiment/experiment_error.h"
#include "app/experiment/experiment_file.h"
#include "app/experiment/experiment_test_support.h"

namespace fs = std::filesystem;

namespace {

// The support helper reads the text as if it stood in /data/sweep.toml, which is why the expected
// messages begin with that path and a missing design is looked for under /data.
std::string Error(const std::string& text) {
  return ExperimentFileError(text);
}

}  // namespace

// The raw string is closed and reopened around the design's path, because that path is known only
// when the test runs. The design must be a real file, since a network that cannot be read is
// refused while the experiment file is parsed.
TEST(ExperimentFileTest, ReadsEverySettingInTheFilesOrder) {
  const std::string design = std::string(QUORLANE_DESIGN_FIXTURES) + "/small.net";
  const TExperiment experiment = ParseExperimentText(R"(
output = "results"
ticks = 500
warm-up = 50
replications = 3
max-runs = 100

[base]
self-organization = true
operations = "mr"
frequencies = [20, 10, 20, 10, 10, 20]
demands = "auto"

[vary]
update-ratio = { first = 0, step = 30, last = 90 }
thresholds = ["75,50,50,50,5", [60, 35, 35, 50, 10]]
network = [")" + design + R"("]

[slurm]
tasks = 4
cpus-per-task = 2
partition = "short"
time = "1:00:00"
options = ["--account=lab"]
)",
                                                     "/data/exp/sweep.toml");
  // The relative name "results" is taken from the folder of the experiment file, not from the
  // working folder.
  EXPECT_EQ(experiment.OutputFolder, "/data/exp/results");
  EXPECT_EQ(experiment.Ticks, 500);
  EXPECT_EQ(experiment.WarmUp, 50);
  // A count of replications stands for the seeds 1 up to that count.
  EXPECT_EQ(experiment.Seeds, (std::vector<std::uint64_t>{1, 2, 3}));
  // Base settings turn into command-line arguments in the order of the file: true becomes "on",
  // and a list is joined with commas into one argument.
  EXPECT_EQ(experiment.BaseArguments,
            (std::vector<std::string>{"--self-organization", "on", "--operations", "mr",
                                      "--frequencies", "20,10,20,10,10,20", "--demands", "auto"}));
  // Fatal, because the lines below index into the list.
  ASSERT_EQ(experiment.Varied.size(), 3u);
  EXPECT_EQ(experiment.Varied[0].Name, "update-ratio");
  // The range includes its last value when the steps land on it: 0, 30, 60 and 90 make four
  // values.
  ASSERT_EQ(experiment.Varied[0].Values.size(), 4u);
  EXPECT_EQ(experiment.Varied[0].Values[3].Text, "90");
  EXPECT_EQ(experiment.Varied[1].Name, "thresholds");
  // This value was written as a list and the one before it as a string; both end as the same
  // comma-separated form.
  EXPECT_EQ(experiment.Varied[1].Values[1].Text, "60,35,35,50,10");
  // Text keeps the path as it was written, while Argument holds the normalized path that the
  // program is given.
  EXPECT_EQ(experiment.Varied[2].Values[0].Text, design);
  EXPECT_EQ(experiment.Varied[2].Values[0].Argument, fs::path(design).lexically_normal().string());
  // Four ratios, two threshold sets and one network make 8 combinations, each run with 3 seeds: 24
  // runs.
  EXPECT_EQ(experiment.RunCount(), 4 * 2 * 1 * 3);
  EXPECT_EQ(experiment.Slurm.Tasks, 4);
  EXPECT_EQ(experiment.Slurm.CpusPerTask, 2);
  EXPECT_EQ(experiment.Slurm.Partition, "short");
  EXPECT_EQ(experiment.Slurm.Options, (std::vector<std::string>{"--account=lab"}));
}

TEST(ExperimentFileTest, DefaultsAndExplicitSeeds) {
  // An empty file is a valid experiment: every setting has a default, and the folder is named
  // after the file, first.toml giving first-results beside it.
  const TExperiment plain = ParseExperimentText("", "sweeps/first.toml");
  EXPECT_EQ(plain.Ticks, 100);
  EXPECT_EQ(plain.WarmUp, 0);
  EXPECT_EQ(plain.Seeds, (std::vector<std::uint64_t>{1}));
  // The file's path is relative here, so the expected folder is made absolute from the working
  // folder.
  EXPECT_EQ(plain.OutputFolder, (fs::current_path() / "sweeps/first-results").string());
  EXPECT_TRUE(plain.Varied.empty());
  // With nothing varied there is still one combination, the base itself, run with the one default
  // seed.
  EXPECT_EQ(plain.RunCount(), 1);

  // Listed seeds keep their order. Zero is allowed, and the upper limit is the largest signed
  // 64-bit integer, which is also the largest that TOML promises to hold.
  const TExperiment seeded = ParseExperimentText("seeds = [9, 0, 9223372036854775807]", "x.toml");
  EXPECT_EQ(seeded.Seeds, (std::vector<std::uint64_t>{9, 0, 9223372036854775807ULL}));
}

// The decision models' settings by quorlane-sim's option names: centres as whole numbers or
// ranges, A4 as a number in its shortest exact form, rule tables, operators and fragments as
// strings or lists of strings.
TEST(ExperimentFileTest, ReadsTheDecisionModelSettings) {
  // Besides [vary], whose settings are combined with one another, this text uses [vary.zip], whose
  // lists advance together, and [[runs]], where each table is an alternative of its own.
  const TExperiment experiment = ParseExperimentText(R"(
[base]
migration-a4 = 0.5
replication-operators-2 = ["mean", "scale", "weak", "mean", "centroid"]
models-of = ["1:1", "2:1"]
[vary]
migration-remote-demand-centre = { first = 30, step = 20, last = 70 }
replication-a4 = [1, 0.15, 2.5e-2]
[vary.zip]
migration-rules-3 = ["very-low,low,low,low,medium,medium,medium,high,very-high",
                     ["0", "1", "1", "1", "2", "2", "2", "3", "4"]]
replication-update-level-centre = [40, 60]
[[runs]]
replication-rules-1 = "high,high,high,medium,medium,medium,low,low,low"
[[runs]]
migration-operators-3 = "zadeh,truncate,strong,bounded-sum,far-edge"
)",
                                                     "/data/models.toml");
  // A list of strings is joined with commas, so the program receives the same text as from a
  // single string.
  EXPECT_EQ(experiment.BaseArguments,
            (std::vector<std::string>{"--migration-a4", "0.5", "--replication-operators-2",
                                      "mean,scale,weak,mean,centroid", "--models-of", "1:1,2:1"}));
  std::vector<std::string> names;
  for (const TVariedSetting& setting : experiment.Varied) names.push_back(setting.Name);
  // The settings of [[runs]] come first although they stand last in the file, followed by [vary]
  // and then [vary.zip]. The indexes used below depend on this order.
  EXPECT_EQ(names,
            (std::vector<std::string>{"replication-rules-1", "migration-operators-3",
                                      "migration-remote-demand-centre", "replication-a4",
                                      "migration-rules-3", "replication-update-level-centre"}));
  const auto arguments = [](const TVariedSetting& setting) {
    std::vector<std::string> values;
    for (const TSettingValue& value : setting.Values) values.push_back(value.Argument);
    return values;
  };
  // A range gives its values as whole numbers: 30, 30 + 20 = 50 and 50 + 20 = 70.
  EXPECT_EQ(arguments(experiment.Varied[2]), (std::vector<std::string>{"30", "50", "70"}));
  // Numbers are written in their shortest decimal form, so 1 gets no ".0" and 2.5e-2 becomes
  // 0.025.
  EXPECT_EQ(arguments(experiment.Varied[3]), (std::vector<std::string>{"1", "0.15", "0.025"}));
  // Rule terms given as digits are passed on as digits, not turned into term names.
  EXPECT_EQ(arguments(experiment.Varied[4])[1], "0,1,1,1,2,2,2,3,4");
  EXPECT_FALSE(experiment.Varied[2].NeedsTheNetwork);
  // Two [[runs]] tables, three centres and three A4 values are multiplied. The two zipped lists
  // move in step and count once, as 2 and not as 4, which gives 36 runs with the single default
  // seed.
  EXPECT_EQ(experiment.RunCount(), 2 * 3 * 3 * 2);
}

// One faulty experiment file and the refusal it must give.
struct TBadFile {
  std::string Text;
  // Starts at the line and column; the test puts the file's path in front.
  std::string Message;
};

class ExperimentFileBadInputTest : public ::testing::TestWithParam<TBadFile> {};

// One line naming the file, the line and column, the setting and the problem.
TEST_P(ExperimentFileBadInputTest, NamesTheFileThePlaceAndTheProblem) {
  EXPECT_EQ(Error(GetParam().Text), "/data/sweep.toml:" + GetParam().Message);
}

// Places count from 1 and point at the offending value where there is one, otherwise at the key:
// "ticks = 0" is refused at 1:9, "tick = 5" at 1:1. Too many runs are reported at the max-runs
// value if the file sets it, else at [vary]. The largest case has 101 x 101 x 101 x 3 = 3090903
// combinations; with 1000000 seeds the count exceeds 32 bits and must still be printed exactly.
// Repeats are found by value, so 0.5 and 0.50 clash.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExperimentFileBadInputTest,
    ::testing::Values(
        TBadFile{"ticks = ", "1:9: Error while parsing key-value pair: encountered end-of-file"},
        TBadFile{"tick = 5", "1:1: unknown key 'tick'"},
        TBadFile{"ticks = 0", "1:9: ticks: 0 is out of range (1..2147483646)"},
        TBadFile{"ticks = \"many\"", "1:9: ticks: must be a whole number 1..2147483646"},
        TBadFile{"ticks = 10\nwarm-up = 10", "2:11: warm-up: 10 is out of range (0..9)"},
        TBadFile{"replications = 0", "1:16: replications: 0 is out of range (1..1000000)"},
        TBadFile{"replications = 2\nseeds = [1]",
                 "2:9: seeds: give either replications or seeds, not both"},
        TBadFile{"seeds = []", "1:9: seeds: is an empty list"},
        TBadFile{"seeds = [4, -1]", "1:13: seeds[1]: -1 is out of range (0..9223372036854775807)"},
        TBadFile{"seeds = [4, 4]", "1:13: seeds[1]: repeats the seed 4"},
        TBadFile{"output = \"\"", "1:10: output: the folder name is empty"},
        TBadFile{"base = 3", "1:8: base: must be a table [base]"},
        TBadFile{"[base]\nspeed = 3",
                 "2:1: base.speed: unknown setting 'speed' (see quorlane-sim --help)"},
        TBadFile{"[base]\nticks = 3",
                 "2:1: base.ticks: 'ticks' cannot be set here: set 'ticks' at the top of the file, "
                 "for every run"},
        TBadFile{"[vary]\nseed = [1, 2]",
                 "2:1: vary.seed: 'seed' cannot be set here: the seeds come from 'replications' or "
                 "'seeds' at the top of the file"},
        TBadFile{"[base]\ndemands = \"sometimes\"",
                 "2:11: base.demands: 'sometimes' is neither manual nor auto"},
        TBadFile{"[base]\nreplication-level = \"50\"",
                 "2:21: base.replication-level: must be a whole number"},
        TBadFile{"[vary]\nreplication-level = [20, 120]",
                 "2:26: vary.replication-level[1]: 120 is out of range (0..100)"},
        TBadFile{"[vary]\nreplication-level = []",
                 "2:21: vary.replication-level: is an empty sweep"},
        TBadFile{"[vary]\nreplication-level = { first = 60, step = 10, last = 50 }",
                 "2:21: vary.replication-level: is an empty sweep (first is above last)"},
        TBadFile{"[vary]\nreplication-level = { first = 0, step = 0, last = 50 }",
                 "2:41: vary.replication-level.step: 0 is out of range (1..2147483647)"},
        TBadFile{"[vary]\nupdate-ratio = { first = 0, step = 60, last = 120 }",
                 "2:16: vary.update-ratio: 120 is out of range (0..100)"},
        TBadFile{"[vary]\nupdate-ratio = { first = 0, last = 10 }",
                 "2:16: vary.update-ratio: has no step"},
        TBadFile{"[vary]\noperations = { first = 0, step = 1, last = 2 }",
                 "2:14: vary.operations: first, step and last need a whole-number setting"},
        TBadFile{"[vary]\nthresholds = [[75, 50, 50, 50]]",
                 "2:15: vary.thresholds[0]: '75,50,50,50' is not five integers 0..100 separated by "
                 "commas"},
        TBadFile{"[vary]\noperations = [\"pm\", \"pm\"]",
                 "2:21: vary.operations: repeats the value 'pm'"},
        TBadFile{"[vary]\noperations = \"pm\"",
                 "2:14: vary.operations: must be a list of values or a range {first, step, last}"},
        TBadFile{
            "[base]\nnetwork = \"missing.net\"",
            "2:11: base.network: /data/missing.net: cannot be read (No such file or directory)"},
        TBadFile{"replications = 100\n[vary]\nupdate-ratio = { first = 0, step = 1, last = 100 }",
                 "2:1: 10100 runs (101 combinations x 100 seeds) are more than max-runs allows "
                 "(10000)"},
        TBadFile{"max-runs = 1000000\nreplications = 1000000\n[vary]\n"
                 "update-ratio = { first = 0, step = 1, last = 100 }\n"
                 "replica-sync = { first = 0, step = 1, last = 100 }\n"
                 "replication-level = { first = 0, step = 1, last = 100 }\n"
                 "thresholds = [[1,1,1,1,1], [2,2,2,2,2], [3,3,3,3,3]]\n",
                 "1:12: max-runs: 3090903000000 runs (3090903 combinations x 1000000 seeds) are "
                 "more than max-runs allows (1000000)"},
        TBadFile{"max-runs = 5\nreplications = 3\n[vary]\nupdate-ratio = [1, 2]",
                 "1:12: max-runs: 6 runs (2 combinations x 3 seeds) are more than max-runs allows "
                 "(5)"},
        TBadFile{"[slurm]\npartition = \"short\\n#SBATCH --uid=0\"",
                 "2:13: slurm.partition: may hold only letters, digits, '.', '_' and '-'"},
        TBadFile{"[slurm]\noptions = [\"--account=lab\\necho\"]",
                 "2:12: slurm.options[0]: must be one sbatch option on one line, such as "
                 "\"--account=lab\""},
        TBadFile{"[slurm]\nqueue = \"x\"", "2:1: slurm.queue: unknown key 'queue'"},
        TBadFile{"[plots]\nwidth = 50", "2:9: plots.width: 50 is out of range (200..10000)"},
        TBadFile{"[plots]\nformats = [\"svg\", \"gif\"]",
                 "2:19: plots.formats[1]: unknown format 'gif' (svg, png or pdf)"},
        TBadFile{"[plots]\nformats = [\"svg\", \"svg\"]",
                 "2:19: plots.formats[1]: repeats the format 'svg'"},
        TBadFile{"[plots]\nformats = []",
                 "2:11: plots.formats: must be a list of formats such as [\"svg\", \"pdf\"]"},
        TBadFile{"[plots]\ncolour = 1",
                 "2:1: plots.colour: unknown key 'colour' (width, height or formats)"},
        TBadFile{"[base]\nmigration-remote-demand-centre = 95",
                 "2:34: base.migration-remote-demand-centre: 95 is out of range (10..90)"},
        TBadFile{"[base]\nreplication-remote-load-centre = 50",
                 "2:1: base.replication-remote-load-centre: unknown setting "
                 "'replication-remote-load-centre' (see quorlane-sim --help)"},
        TBadFile{"[vary]\nmigration-a4 = [0.5, \"1\"]",
                 "2:22: vary.migration-a4[1]: must be a number"},
        TBadFile{"[vary]\nmigration-a4 = [0.5, 0.50]",
                 "2:22: vary.migration-a4: repeats the value '0.5'"},
        TBadFile{"[base]\nreplication-a4 = 0.001",
                 "2:18: base.replication-a4: 0.001 is out of range (0.01..100)"},
        TBadFile{"[base]\nreplication-a4 = nan",
                 "2:18: base.replication-a4: 'nan' is not a decimal number"},
        TBadFile{"[vary]\nmigration-a4 = { first = 1, step = 1, last = 3 }",
                 "2:16: vary.migration-a4: first, step and last need a whole-number setting"},
        TBadFile{"[base]\nmigration-rules-1 = \"low,low,low\"",
                 "2:21: base.migration-rules-1: 'low,low,low' is not nine output terms separated "
                 "by commas"},
        TBadFile{"[base]\nmigration-rules-2 = [\"low\", \"low\", \"low\", \"low\", \"low\", "
                 "\"low\", \"low\", \"low\", \"very-high\"]",
                 "2:21: base.migration-rules-2: 'very-high' is not a term of stages 1 and 2 (low, "
                 "medium, high)"},
        TBadFile{"[base]\nreplication-rules-3 = []",
                 "2:23: base.replication-rules-3: is an empty list"},
        TBadFile{"[base]\nreplication-operators-1 = [1, 2]",
                 "2:28: base.replication-operators-1[0]: must be a string"},
        TBadFile{
            "[base]\nmigration-operators-1 = \"zadeh,truncate,strong,bounded-sum\"",
            "2:25: base.migration-operators-1: 'zadeh,truncate,strong,bounded-sum' is not five "
            "operators (aggregation, correlation, alpha cut, composition, defuzzification) "
            "separated by commas"},
        TBadFile{"[base]\nmodels-of = 3",
                 "2:13: base.models-of: must be a string or a list of strings"},
        TBadFile{"[base]\nmodels-of = [\"1-1\"]",
                 "2:13: base.models-of: '1-1' is not NODE:FRAGMENT"},
        // Text of the file is shown escaped and cut short: no forged second line, no terminal
        // escape, no message as long as the value.
        TBadFile{"[base]\ndemands = \"x\\nquorlane-experiment: forged\\u001b[31m\"",
                 "2:11: base.demands: 'x\\nquorlane-experiment: forged\\x1b[31m' is neither "
                 "manual nor auto"},
        TBadFile{"\"a\\u001b[2Jkey\" = 1", "1:1: unknown key 'a\\x1b[2Jkey'"},
        TBadFile{"[vary]\noperations = [\"p\\u009b\", \"p\\u009b\"]",
                 "2:15: vary.operations[0]: '\\u009b' is not an operation letter (p, m, c, r, d)"},
        TBadFile{"[base]\nthresholds = \"" + std::string(100000, '9') + "\"",
                 "2:14: base.thresholds: '" + std::string(60, '9') +
                     "...' is not five integers 0..100 separated by commas"},
        TBadFile{"[base]\nnetwork = \"x\\n\\u001b[31m.net\"",
                 "2:11: base.network: /data/x\\n\\x1b[31m.net: cannot be read (No such file or "
                 "directory)"}));

// The shipped examples read, plan the runs their comments promise and name designs that open.
TEST(ExperimentFileTest, ShippedExamplesAreValid) {
  // The folder's path is supplied by the build, so the test does not depend on the working folder.
  const std::string examples = QUORLANE_EXAMPLES;
  const TExperiment sweep = ReadExperimentFile(examples + "/replication-and-thresholds.toml");
  // Six combinations with ten seeds each, 60 runs in all.
  EXPECT_EQ(sweep.RunCount(), 3 * 2 * 10);
  EXPECT_EQ(sweep.Ticks, 1000);
  // Fatal, because the two names are read by index next.
  ASSERT_EQ(sweep.Varied.size(), 2u);
  EXPECT_EQ(sweep.Varied[0].Name, "thresholds");
  EXPECT_EQ(sweep.Varied[1].Name, "replication-level");
  // The reader returns the folder in normal form. The expected path is normalized too, since a
  // ".." inside QUORLANE_EXAMPLES would otherwise make two names of one folder differ as text.
  EXPECT_EQ(
      sweep.OutputFolder,
      (fs::path(examples) / "replication-and-thresholds-results").lexically_normal().string());

  const TExperiment design = ReadExperimentFile(examples + "/replica-sync-from-design.toml");
  // Five combinations, each run with the five seeds listed below.
  EXPECT_EQ(design.RunCount(), 5 * 5);
  EXPECT_EQ(design.Seeds, (std::vector<std::uint64_t>{11, 23, 42, 77, 1009}));

  const TExperiment study =
      ReadExperimentFile(examples + "/decision-models-on-generated-networks.toml");
  // The product is 108, the number that ExampleStudyTest also expects of this file's plan, so a
  // change to the study has to be made in both tests.
  EXPECT_EQ(study.RunCount(), 3 * 2 * 3 * 2 * 3);
  // ExampleStudyTest reads the study's metrics.csv, so sampling must stay switched on in this
  // file.
  EXPECT_TRUE(study.SampledMetrics);
}
