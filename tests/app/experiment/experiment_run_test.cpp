/*
 * Works one small sweep in several ways and demands the same output files from each: with one job
 * or five, in reverse order, resumed after its records were damaged, and split into array tasks
 * that are collected later. The sweep has 4 combinations x 3 seeds = 12 runs of 30 ticks. Each run
 * leaves a record under the output folder's runs folder, and merging turns the records into tables
 * and plots, so a collect needs every record in place. Run traces are also held against the
 * simulator itself, called in this process and started as a program. The other tests cover the
 * pictures, rejected input, the progress bar and the Slurm script.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/experiment/chart_render.h"
#include "app/experiment/experiment_collect.h"
#include "app/experiment/experiment_file.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/experiment_runner.h"
#include "app/experiment/experiment_test_support.h"
#include "app/experiment/run_pool.h"
#include "app/experiment/run_record.h"
#include "app/sim/sim_runner.h"

namespace fs = std::filesystem;

namespace {

// googletest builds a new fixture object for each test and calls SetUp before the test's body, so
// the sweep file is in place when a body starts. Within a test, the name given to Local and Record
// keeps several output folders apart.
class ExperimentRunTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteText(File, SmallSweep); }

  // The experiment worked locally into a folder of the test.
  // Quiet when not on a terminal, unless earlier records were there (then says what it reuses).
  std::map<std::string, std::string> Local(const std::string& name, const std::string& jobs,
                                           const std::string& says = "") {
    const TExperimentRun run = RunExperiment({File, "--output", Folder / name, "--jobs", jobs});
    // These are EXPECT checks because googletest's ASSERT macros return without a value and so do
    // not compile in a function that returns one. A failed run therefore still goes on to return
    // whatever outputs it left.
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, says.empty() ? "" : "quorlane-experiment: " + says + "\n");
    return Outputs(Folder / name);
  }

  // The record of the run with this id in a folder of the test.
  fs::path Record(const std::string& name, int id) {
    const TExperiment experiment = ReadExperimentFile(File);
    const TExperimentPlan plan = PlanExperiment(experiment);
    // Run ids start at 1 and the vector at 0, so run 12 is element 11.
    const TPlannedRun& run = plan.Runs[static_cast<std::size_t>(id - 1)];
    // A record's file is found by the digest of the run's identity, not by its id. The plan here
    // is made without the --output that Local passes, so this lookup relies on the identity not
    // depending on the output folder.
    return RunRecordPath(Folder / name, RunIdentity(experiment, plan, run).Digest);
  }

  // Must stay declared above File: members are initialised in order of declaration, and File's
  // initialiser uses the folder.
  TTestFolder Folder;
  std::string File = Folder / "sweep.toml";
};

// The last count fields of a CSV line whose last fields are never quoted.
std::string LastFields(const std::string& line, int count) {
  // Walks from the end of the line to the left, one comma per field. For "1,2,3,4" and a count of
  // 2 it goes from 7 to the comma at 5, then to the one at 3, and the result is "3,4". Counting
  // from the right steers clear of the quoted thresholds, whose own commas would upset a count
  // from the left.
  std::size_t at = line.size();
  for (int k = 0; k < count && at != std::string::npos; ++k) {
    // A comma at position 0 leaves nothing to its left. Without this case at - 1 would wrap round
    // to the largest value and the search would start again from the end of the line.
    at = at == 0 ? std::string::npos : line.rfind(',', at - 1);
  }
  // Running out of commas means the line has no more fields than were asked for, so the whole line
  // is returned.
  return at == std::string::npos ? line : line.substr(at + 1);
}

// The rows of one run in ticks.csv, without the columns that name the run: the run's own trace.
std::string TraceOfRun(const std::string& ticks, int id) {
  std::istringstream in(ticks);
  std::string line;
  std::getline(in, line);
  // The last 10 columns begin with tick. Cutting the header the same way as the rows makes the
  // result comparable, header included, with what the simulator writes.
  std::string trace = LastFields(line, 10) + "\n";
  // The comma belongs to the prefix: without it run 1 would also collect the rows of runs 10, 11
  // and 12.
  const std::string prefix = std::to_string(id) + ",";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) trace += LastFields(line, 10) + "\n";
  }
  return trace;
}

// Calls the simulator in this process and returns the trace it writes to its output stream. The
// arguments are taken by value because the trace option is appended to them, and the calls run
// side by side, each with its own copy and its own streams.
std::string SimTrace(std::vector<std::string> arguments) {
  arguments.push_back("--trace");
  arguments.push_back("-");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunQuorlaneSim(arguments, out, err), 0) << err.str();
  return out.str();
}

// The trace of the real quorlane-sim program.
std::string ProgramTrace(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {QUORLANE_SIM_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  words.push_back("--trace");
  words.push_back("-");
  // popen hands the command to a shell, so the words are first joined into one command line by
  // ShellWords.
  std::FILE* pipe = ::popen(ShellWords(words).c_str(), "r");
  std::string text;
  char buffer[4096];
  // Reads until fread returns 0, so the program can write everything before pclose waits for it.
  // If the pipe could not be opened, the loop is skipped and the empty text fails the caller's
  // comparison.
  while (pipe != nullptr) {
    const std::size_t count = std::fread(buffer, 1, sizeof(buffer), pipe);
    if (count == 0) break;
    text.append(buffer, count);
  }
  if (pipe != nullptr) {
    // pclose returns the program's exit status, so a run that prints a trace but ends with an
    // error still fails the test.
    EXPECT_EQ(::pclose(pipe), 0);
  }
  return text;
}

}  // namespace

TEST_F(ExperimentRunTest, EveryRunIsTheMatchingQuorlaneSimRunWhateverTheJobsAndOrder) {
  const auto one = Local("one", "1");
  const auto five = Local("five", "5");
  // Two empty sets of outputs would also be equal, so the three tables are required to exist
  // before the comparison counts for anything.
  ASSERT_TRUE(one.count("runs.csv") && one.count("ticks.csv") && one.count("summary.csv"));
  EXPECT_EQ(one, five);

  // The same runs worked last to first, then merged.
  TExperiment experiment = ReadExperimentFile(File);
  experiment.OutputFolder = Folder / "reversed";
  const TExperimentPlan plan = PlanExperiment(experiment);
  std::vector<const TPlannedRun*> reversed;
  // Inserting at the front reverses the order. The pointers refer to elements of plan.Runs, so the
  // plan has to outlive this list and must not change while it is in use.
  for (const TPlannedRun& run : plan.Runs) reversed.insert(reversed.begin(), &run);
  // This route calls the runner and the collector directly instead of going through RunExperiment,
  // so the test makes the record folder itself.
  fs::create_directories(Folder / "reversed/runs");
  WorkRuns(experiment, plan, reversed, 3, nullptr);
  // Has to follow WorkRuns, whose records it merges.
  CollectExperiment(experiment, plan);
  EXPECT_EQ(Outputs(Folder / "reversed"), one);

  ASSERT_EQ(plan.Runs.size(), 12u);
  const std::string& ticks = one.at("ticks.csv");
  // quorlane-sim's own runs, side by side as well.
  std::vector<std::future<std::string>> expected;
  for (const TPlannedRun& run : plan.Runs) {
    // std::async stores copies of its arguments, so the temporary argument list may go away before
    // the thread reads it.
    expected.push_back(
        std::async(std::launch::async, SimTrace, RunArguments(experiment, plan, run)));
  }
  for (const TPlannedRun& run : plan.Runs) {
    const std::string trace = TraceOfRun(ticks, run.Id);
    // One header line and 30 ticks.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 31);
    // The futures were pushed in plan order, so run id - 1 finds the matching one. Each get waits
    // for its simulation and may be called only once per future.
    EXPECT_EQ(trace, expected[static_cast<std::size_t>(run.Id - 1)].get()) << "run " << run.Id;
  }
  // One run, the twelfth, is also compared with the separately built program, which covers its
  // command line and its standard output.
  const auto last = RunArguments(experiment, plan, plan.Runs[11]);
  EXPECT_EQ(TraceOfRun(ticks, 12), ProgramTrace(last));
  // Shows that the seed is among the arguments handed to the simulator, so the traces were
  // compared for a given seed.
  EXPECT_NE(last.end(), std::find(last.begin(), last.end(), "--seed"));
}

TEST_F(ExperimentRunTest, TablesHoldOneRowPerRunTickAndCombination) {
  const auto outputs = Local("out", "4");
  std::istringstream runs(outputs.at("runs.csv"));
  std::string line;
  std::getline(runs, line);
  EXPECT_EQ(line,
            "run,combination,replication_level,thresholds,seed,response_mean,response_min,"
            "response_max,resource_mean,resource_min,resource_max,fragments,replicas,"
            "operation_count,operation_count_after_warm_up,activity_mean,ticks_worked,stopped_at");
  std::getline(runs, line);
  // Run 1 is combination 1 with seed 1. The thresholds are quoted because the value itself holds
  // commas.
  EXPECT_EQ(line.rfind("1,1,20,\"75,50,50,50,5\",1,", 0), 0u) << line;
  // Starts at 1 because the first data row has already been read above.
  int rows = 1;
  while (std::getline(runs, line)) ++rows;
  EXPECT_EQ(rows, 12);

  const std::string& ticks = outputs.at("ticks.csv");
  // The header and 12 x 30 = 360 rows, 361 lines in all.
  EXPECT_EQ(std::count(ticks.begin(), ticks.end(), '\n'), 1 + 12 * 30);
  EXPECT_EQ(ticks.rfind("run,combination,replication_level,thresholds,seed,tick,response,"
                        "resource,activity,fragments,replicas,",
                        0),
            0u);
  // Every row names its run's settings, so no join is needed.
  EXPECT_NE(ticks.find("\n12,4,80,\"60,35,35,50,10\",3,29,"), std::string::npos);

  std::istringstream summary(outputs.at("summary.csv"));
  std::getline(summary, line);
  EXPECT_EQ(line.rfind("combination,replication_level,thresholds,runs,response_mean_mean,"
                       "response_mean_sd,response_mean_ci_low,response_mean_ci_high,",
                       0),
            0u);
  std::getline(summary, line);
  // The field after the thresholds is the number of runs behind the row, 3 for the three seeds. 12
  // runs / 3 seeds leave the 4 rows counted below.
  EXPECT_EQ(line.rfind("1,20,\"75,50,50,50,5\",3,", 0), 0u) << line;
  rows = 1;
  while (std::getline(summary, line)) ++rows;
  EXPECT_EQ(rows, 4);
}

TEST_F(ExperimentRunTest, ResumeSkipsCompleteRunsAndRedoesMissingDamagedAndStaleOnes) {
  const auto first = Local("out", "4");
  const std::string out = Folder / "out";
  auto record = [&](int id) { return Record("out", id); };
  // Taken before anything is touched, to compare with the time after the resume. Run 1 is left
  // alone and its record must not be rewritten.
  const auto untouched = fs::last_write_time(record(1));
  const std::string whole = ReadText(record(5));

  fs::remove(record(2));
  // Keeps the first half of the record, as if writing it had been cut short.
  fs::resize_file(record(5), whole.size() / 2);
  std::string stale = ReadText(record(7));
  // Run 7 is the first run of combination 3, so its record names seed 1. With another seed written
  // in, the record no longer describes the run it is filed under. The replaced text is 8
  // characters long.
  stale.replace(stale.find("--seed 1"), 8, "--seed 9");
  WriteText(record(7), stale);
  // A merged table is not a record: it adds nothing to the counts reported below and is simply
  // written again by the merge.
  WriteText(fs::path(out) / "ticks.csv", "damaged");
  // A row that no trace holds, and a figure changed into another plausible one.
  const std::string nine = ReadText(record(9));
  std::string damaged = nine;
  // Steps past the line break to the row that starts with "2,". The next line replaces that row's
  // first two fields, up to its second comma, with "99,x9".
  std::size_t row = damaged.find("\n2,") + 1;
  damaged.replace(row, damaged.find(',', damaged.find(',', row) + 1) - row, "99,x9");
  WriteText(record(9), damaged);
  const std::string ten = ReadText(record(10));
  damaged = ten;
  // Skips the line break, the 3 and the comma, to the first character of the row's second field.
  row = damaged.find("\n3,") + 3;
  // A 9 turns into 8 and another digit goes up by one, so the field still reads as a number. Such
  // a change cannot be noticed by the form of the row alone.
  damaged[row] = damaged[row] == '9' ? '8' : static_cast<char>(damaged[row] + 1);
  WriteText(record(10), damaged);

  // Run 2 has no record and counts as new. Runs 5, 7, 9 and 10 count as damaged, which leaves 12 -
  // 5 = 7 to reuse.
  EXPECT_EQ(Local("out", "4", "12 runs: 7 reused, 5 to run (1 new, 4 with a damaged record)"),
            first);
  // Runs worked again must give their earlier records character for character.
  EXPECT_EQ(ReadText(record(5)), whole);
  EXPECT_EQ(ReadText(record(9)), nine);
  EXPECT_EQ(ReadText(record(10)), ten);
  EXPECT_EQ(ReadText(record(2)).rfind("quorlane-experiment run\nidentity ", 0), 0u);
  EXPECT_EQ(ReadText(record(7)).find("--seed 9"), std::string::npos);
  EXPECT_EQ(fs::last_write_time(record(1)), untouched) << "a complete run is not worked again";
}

TEST_F(ExperimentRunTest, ArrayTasksThenCollectGiveTheLocalOutputs) {
  const auto local = Local("local", "4");
  const std::string out = Folder / "tasks";
  // The tasks run out of order and the second is held back, so the collect further down first
  // meets an incomplete set.
  for (const char* task : {"3/3", "1/3"}) {
    const TExperimentRun run =
        RunExperiment({File, "--output", out, "--task", task, "--jobs", "2"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The task's log: its runs, its progress and its end.
    const std::string k = std::string(task).substr(0, 1);
    // Task k of 3 takes every third run from k on: task 1 works runs 1, 4, 7 and 10, task 3 works
    // runs 3, 6, 9 and 12. Unlike a local run, a task logs to the output stream even away from a
    // terminal.
    EXPECT_EQ(run.Out.rfind("task " + std::string(task) +
                                ": 4 runs: 0 reused, 4 to run (4 new)\n"
                                "runs to work: " +
                                k + " " + std::to_string(std::stoi(k) + 3) + " " +
                                std::to_string(std::stoi(k) + 6) + " " +
                                std::to_string(std::stoi(k) + 9) + "\n",
                            0),
              0u)
        << run.Out;
    EXPECT_NE(run.Out.find("4/4 runs done ("), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("task " + std::string(task) + ": done, 4 runs worked in "),
              std::string::npos);
  }
  EXPECT_TRUE(Outputs(out).empty()) << "a task merges nothing";

  TExperimentRun collect = RunExperiment({File, "--output", out, "--collect"});
  // Status 1 marks work that could not be completed; rejected input gives 2. The four absent runs
  // are 2, 5, 8 and 11, the share of the task held back.
  EXPECT_EQ(collect.Status, 1);
  EXPECT_EQ(collect.Err, "quorlane-experiment: " + File +
                             ": 4 of 12 runs have no complete result in " + out +
                             "/runs (the first is run 2); run the experiment or its missing "
                             "tasks again\n");
  // A refused collect leaves no partial tables behind.
  EXPECT_TRUE(Outputs(out).empty());

  ASSERT_EQ(RunExperiment({File, "--output", out, "--task", "2/3"}).Status, 0);
  collect = RunExperiment({File, "--output", out, "--collect"});
  EXPECT_EQ(collect.Status, 0) << collect.Err;
  EXPECT_EQ(Outputs(out), local);
}

TEST_F(ExperimentRunTest, PlotsAreSvgAndPngWithBandsAndErrorBars) {
  const auto outputs = Local("out", "4");
  // The two plots over time come first. The loops add one plot for each of the 13 result columns
  // of runs.csv and each of the 2 varied settings, 28 stems in all.
  std::vector<std::string> stems = {"response", "resource"};
  for (const char* setting : {"replication-level", "thresholds"}) {
    for (const char* figure :
         {"response_mean", "response_min", "response_max", "resource_mean", "resource_min",
          "resource_max", "fragments", "replicas", "operation_count",
          "operation_count_after_warm_up", "activity_mean", "ticks_worked", "stopped_at"}) {
      stems.push_back(std::string(figure) + "-by-" + setting);
    }
  }
  for (const std::string& stem : stems) {
    const std::string& svg = outputs.at("plots/" + stem + ".svg");
    const std::string& png = outputs.at("plots/" + stem + ".png");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << stem;
    EXPECT_NE(svg.find("<svg"), std::string::npos) << stem;
    // The first byte of a PNG file is not a letter; the name follows at positions 1 to 3.
    EXPECT_EQ(png.substr(1, 3), "PNG") << stem;
  }
  // 3 tables and an SVG and a PNG for each of the 28 stems make 59. The manifest is not among the
  // collected outputs, so it is checked on its own.
  EXPECT_EQ(outputs.size(), 3 + 2 * stems.size()) << "no other plots";
  EXPECT_TRUE(fs::exists(Folder / "out/manifest.json"));
  // Both open as pictures of the chart's size.
  TOffscreenCharts qt;
  for (const char* stem : {"response", "operation_count-by-thresholds"}) {
    const std::string& svg = outputs.at(std::string("plots/") + stem + ".svg");
    const std::string& png = outputs.at(std::string("plots/") + stem + ".png");
    QSvgRenderer picture(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    EXPECT_TRUE(picture.isValid()) << stem;
    EXPECT_EQ(picture.viewBox(), QRect(0, 0, 1200, 680)) << stem;
    // The size is passed along because PNG data may hold zero bytes, and naming the format keeps
    // Qt from accepting some other kind of picture.
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(png.data()),
                                          static_cast<int>(png.size()), "PNG");
    EXPECT_EQ(image.size(), QSize(1200, 680)) << stem;
  }
  // The bands are translucent fills; the error bars stand at the setting's values.
  EXPECT_NE(outputs.at("plots/response.svg").find("fill-opacity=\"0.17"), std::string::npos);
  EXPECT_NE(outputs.at("plots/response.svg").find("replication-level=80"), std::string::npos);
  EXPECT_NE(outputs.at("plots/resource.svg").find("end of the warm-up"), std::string::npos);
  EXPECT_NE(outputs.at("plots/response_mean-by-thresholds.svg").find("60,35,35,50,10"),
            std::string::npos);
}

// One rejected experiment: the file's text, the arguments after the file name, and the expected
// message. An argument that starts with DIR/ is moved into the test folder, and in the message
// DIR/ is replaced wherever it occurs.
struct TBadExperiment {
  std::string Text;
  std::vector<std::string> Arguments;
  std::string Message;  // after "quorlane-experiment: "; FILE stands for the experiment file
};

// 20 names of 200 letters: each fits, the path does not.
const std::string LongPath = [] {
  std::string path;
  for (int k = 0; k < 20; ++k) path += std::string(200, 'n') + "/";
  return path + "x";
}();

// Holds no state of its own; it only ties the test below to its parameter type, and each listed
// case becomes a test.
class ExperimentBadInputTest : public ::testing::TestWithParam<TBadExperiment> {};

TEST_P(ExperimentBadInputTest, OneLineExitTwoAndNothingWritten) {
  TTestFolder folder;
  const std::string file = folder / "bad.toml";
  WriteText(file, GetParam().Text);
  // Obstacles for the output folder cases: a-file is a file where a folder is wanted, and
  // with-runs holds a file named runs where the record folder would go.
  WriteText(folder / "a-file", "");
  fs::create_directory(folder / "with-runs");
  WriteText(folder / "with-runs/runs", "");
  std::vector<std::string> arguments = {file};
  for (std::string argument : GetParam().Arguments) {
    if (argument.rfind("DIR/", 0) == 0) argument = folder / argument.substr(4);
    arguments.push_back(argument);
  }
  const TExperimentRun run = RunExperiment(arguments);
  EXPECT_EQ(run.Status, 2);
  std::string message = GetParam().Message;
  for (const auto& [name, value] : {std::pair{std::string("FILE"), file},
                                    std::pair{std::string("DIR/"), folder.Path().string() + "/"}}) {
    // Each search starts from the beginning again, so a replacement must not contain its own
    // placeholder or the loop would not end. Case matters, which leaves the words "File name too
    // long" alone.
    for (std::size_t at; (at = message.find(name)) != std::string::npos;) {
      message.replace(at, name.size(), value);
    }
  }
  EXPECT_EQ(run.Err, "quorlane-experiment: " + message + "\n");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    left.push_back(entry.path().filename().string());
  }
  // A directory is listed in no set order, so the names are sorted before they are compared with
  // what the test itself put there.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"a-file", "bad.toml", "with-runs"}));
  EXPECT_EQ(fs::directory_iterator(folder / "with-runs")->path().filename(), "runs");
}

// Combination numbers in the messages count from 1, with the last setting turning fastest. In the
// large sweep each selection spans 101 x 101 x 49 = 499849 combinations, so the second selection,
// the faulty one, first appears at 499850. In the models-of case each value spans 2 combinations,
// so the second begins at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExperimentBadInputTest,
    ::testing::Values(
        TBadExperiment{"colour = 3\n", {}, "FILE:1:1: unknown key 'colour'"},
        TBadExperiment{
            "[vary]\nupdate-ratio = []\n", {}, "FILE:2:16: vary.update-ratio: is an empty sweep"},
        TBadExperiment{"[base]\nreplica-sync = 101\n",
                       {},
                       "FILE:2:16: base.replica-sync: 101 is out of range (0..100)"},
        TBadExperiment{"output = \"a-file/results\"\n",
                       {},
                       "DIR/a-file/results: cannot hold the results (DIR/a-file is not a folder)"},
        TBadExperiment{"",
                       {"--output", "DIR/a-file"},
                       "DIR/a-file: cannot hold the results (DIR/a-file is not a folder)"},
        TBadExperiment{
            "",
            {"--output", "DIR/" + std::string(300, 'n') + "/x"},
            "DIR/" + std::string(300, 'n') + "/x: cannot hold the results (File name too long)"},
        TBadExperiment{"",
                       {"--output", "DIR/" + LongPath},
                       "DIR/" + LongPath + ": cannot hold the results (File name too long)"},
        TBadExperiment{
            "",
            {"--output", "DIR/with-runs"},
            "DIR/with-runs: cannot hold the results (DIR/with-runs/runs is not a folder)"},
        TBadExperiment{"max-runs = 3\nreplications = 4\n",
                       {},
                       "FILE:1:12: max-runs: 4 runs (1 combinations x 4 seeds) are more than "
                       "max-runs allows (3)"},
        TBadExperiment{
            "[vary]\nselect = [[1, 10], [1, 99]]\n",
            {},
            "FILE: combination 2 (select=1,99): --select: node 1 holds no fragment with id 99"},
        // The fragments whose models change are checked against each network a run starts from.
        TBadExperiment{"[vary]\nmodels-of = [\"1:10\", \"1:99\"]\nmigration-a4 = [1, 2]\n",
                       {},
                       "FILE: combination 3 (models-of=1:99, migration-a4=1): --models-of: there "
                       "is no fragment 99 on node 1"},
        // 999 698 runs: one set-up for each selection, not one for each combination.
        TBadExperiment{"max-runs = 1000000\n[vary]\nselect = [[1, 10], [1, 99]]\n"
                       "update-ratio = { first = 0, step = 1, last = 100 }\n"
                       "replica-sync = { first = 0, step = 1, last = 100 }\n"
                       "replication-level = { first = 0, step = 1, last = 48 }\n",
                       {},
                       "FILE: combination 499850 (select=1,99, update-ratio=0, replica-sync=0, "
                       "replication-level=0): --select: node 1 holds no fragment with id 99"},
        TBadExperiment{"", {"--jobs", "0"}, "--jobs: 0 is out of range (1..4096)"},
        TBadExperiment{"", {"--task", "4/3"}, "--task: 4 is out of range (1..3)"},
        TBadExperiment{"",
                       {"--collect", "--task", "1/2"},
                       "--task, --collect, --plot, --list and --slurm/--submit exclude each other"},
        TBadExperiment{"", {"--fast"}, "unknown option '--fast' (see --help)"},
        TBadExperiment{"",
                       {"--output", "DIR/out\ndir", "--submit"},
                       "$'DIR/out\\ndir': cannot be named in a Slurm batch script (the name holds "
                       "a control character, such as a line break)"},
        TBadExperiment{"",
                       {"--output", "DIR/out\\dir", "--slurm"},
                       "'DIR/out\\dir': cannot be named in a Slurm batch script (Slurm's task log "
                       "names cannot hold a backslash)"}));

TEST_F(ExperimentRunTest, OnATerminalAProgressBarCountsTheRuns) {
  std::ostringstream out;
  std::ostringstream err;
  // Calls the program's entry function directly, because its last argument tells it that it writes
  // to a terminal.
  ASSERT_EQ(
      RunQuorlaneExperiment({File, "--output", Folder / "out", "--jobs", "4"}, out, err, true), 0);
  const std::string bar = err.str();
  // A carriage return starts each redraw on the same line, so the text holds all states of the bar
  // one after the other; only the final, full one is looked for.
  EXPECT_NE(bar.find("\r12/12 runs [##############################] "), std::string::npos) << bar;
  EXPECT_NE(bar.find(" runs/s, "), std::string::npos);
  // The closing line break keeps whatever is printed next off the bar's line.
  EXPECT_EQ(bar.back(), '\n');
  EXPECT_EQ(out.str(), "");

  // Resumed with every run done, the bar starts full.
  std::ostringstream again;
  ASSERT_EQ(RunQuorlaneExperiment({File, "--output", Folder / "out"}, out, again, true), 0);
  EXPECT_EQ(
      again.str().rfind("quorlane-experiment: 12 runs: 12 reused, 0 to run\n\r12/12 runs [", 0), 0u)
      << again.str();
}

TEST_F(ExperimentRunTest, SlurmScriptIsWrittenAndAMissingSbatchIsReported) {
  const std::string out = Folder / "out";
  TExperimentRun run = RunExperiment({File, "--output", out, "--slurm"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // The only output is the script's path, so another command can take it up.
  EXPECT_EQ(run.Out, out + "/slurm/experiment.sbatch\n");
  // The 12 runs become an array of 12 tasks, numbered from 1.
  EXPECT_NE(ReadText(out + "/slurm/experiment.sbatch").find("#SBATCH --array=1-12\n"),
            std::string::npos);

  // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
  const std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
  // The test folder holds no sbatch, so the lookup fails even on a machine where Slurm is
  // installed.
  setenv("PATH", Folder.Path().c_str(), 1);
  run = RunExperiment({File, "--output", out, "--submit"});
  // Put back before the checks, since the environment is shared by the whole process and later
  // tests may start programs.
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "quorlane-experiment: cannot submit " + out +
                         "/slurm/experiment.sbatch: sbatch could not be started (is Slurm "
                         "installed and on the PATH?)\n");
  EXPECT_TRUE(Outputs(out).empty());
}

// A name that would end a comment line of the script and run the next as a command.
TEST_F(ExperimentRunTest, SlurmRefusesAnExperimentFileNamedWithALineBreak) {
  const std::string file = Folder / "x\ntouch PWNED\n#.toml";
  WriteText(file, SmallSweep);
  const TExperimentRun run = RunExperiment({file, "--output", Folder / "out", "--slurm"});
  EXPECT_EQ(run.Status, 2);
  // The message shows the name in the shell's $'...' form with its line breaks written as \n, so
  // it still fits on one line.
  EXPECT_EQ(run.Err, "quorlane-experiment: $'" + Folder.Path().string() +
                         "/x\\ntouch PWNED\\n#.toml': cannot be named in a Slurm batch script "
                         "(the name holds a control character, such as a line break)\n");
  // The name is refused before the output folder is created.
  EXPECT_FALSE(fs::exists(Folder / "out"));
}

TEST(ExperimentProgramTest, MissingFileAndHelp) {
  TExperimentRun run = RunExperiment({"/nonexistent/sweep.toml"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err,
            "quorlane-experiment: /nonexistent/sweep.toml: cannot be read (No such file or "
            "directory)\n");
  // An empty command line is an error with status 2, while asking for help succeeds and writes to
  // the output stream.
  run = RunExperiment({});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "quorlane-experiment: no experiment file given (see --help)\n");
  run = RunExperiment({"--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Out.find("--task K/N"), std::string::npos);
}
