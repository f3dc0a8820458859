/*
 * Checks quorlane-sim from the outside: the status, the two streams and the files that given
 * arguments lead to. Tests either call the runner in this process with string streams, or start
 * the built program with its streams sent to files in the test's own folder, which are read once
 * it has ended. Traces are split into lines and fields, states are parsed as JSON. One test also
 * drives a TSimulation by hand beside the runner and compares the histories. Bad input must give
 * status 2 and an output that cannot be created status 1, both before any result is written.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/sim/sim_runner.h"
#include "decisions/fuzzy_decisions.h"
#include "model/network.h"
#include "model/random.h"
#include "simulation/simulation.h"
#include "simulation/tick_trace.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

struct TRunResult {
  // No program can exit with -1 as seen by waitpid, so this value cannot be mistaken for a real
  // status.
  int Status = -1;
  std::string Out;
  std::string Err;
};

TRunResult RunInProcess(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  TRunResult result;
  result.Status = RunQuorlaneSim(arguments, out, err);
  result.Out = out.str();
  result.Err = err.str();
  return result;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Starts the real program with its output streams in files of dir; FinishProgram waits for it.
// In between the test may do other work, such as the same run in-process.
pid_t StartProgram(const std::vector<std::string>& arguments, const fs::path& dir) {
  // FinishProgram builds the same two fixed names from dir, so only one program at a time may run
  // in a folder.
  const fs::path outPath = dir / "program.out";
  const fs::path errPath = dir / "program.err";
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Descriptors 1 and 2 stay open across execv, so the program writes into the two files as its
    // ordinary output streams.
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char*> argv;
    std::string program = QUORLANE_SIM_PATH;
    argv.push_back(program.data());
    // execv wants pointers to writable characters, which the const arguments cannot give. The
    // pointers lead into the strings of copies, so copies must not be changed or go out of scope
    // before the call.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves out the exit handlers and stream buffers
    // inherited from the test process, which would otherwise run or be written twice. 127 is the
    // shell's status for a command that is not found.
    _exit(127);
  }
  return child;
}

TRunResult FinishProgram(pid_t child, const fs::path& dir) {
  const fs::path outPath = dir / "program.out";
  const fs::path errPath = dir / "program.err";
  int status = 0;
  // The files are complete only after the program has ended, so the wait comes before reading
  // them.
  waitpid(child, &status, 0);
  TRunResult result;
  // A program ended by a signal has no exit status and is reported as -1.
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Out = ReadFile(outPath);
  result.Err = ReadFile(errPath);
  fs::remove(outPath);
  fs::remove(errPath);
  return result;
}

// Runs the real program with its output streams in files of dir.
TRunResult RunProgram(const std::vector<std::string>& arguments, const fs::path& dir) {
  return FinishProgram(StartProgram(arguments, dir), dir);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line: "a\nb\n" and "a\nb" both give two lines, and an empty text
  // gives none.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    // Empty fields are kept, also at the end: "5," gives "5" and "". For the last field comma is
    // npos, and npos - start is still more than what is left, so substr takes the whole rest.
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

class SimRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    // The process id keeps test processes that run side by side apart, and the counter the tests
    // within one process, so TearDown never removes the folder of another test.
    Dir = fs::temp_directory_path() /
          ("quorlane-sim-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  fs::path Dir;
};

}  // namespace

TEST_F(SimRunnerTest, StateOfTheDefaultNetworkWithCurrentRoutes) {
  const TRunResult run = RunInProcess({"--ticks", "0", "--state", "-"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const json state = json::parse(run.Out);
  // nlohmann::json sorts its keys, so the order in which they were written can only be seen
  // through ordered_json.
  EXPECT_EQ(nlohmann::ordered_json::parse(run.Out).begin().key(), "tick_count");

  EXPECT_EQ(state["tick_count"], 0);
  EXPECT_EQ(state["operation_count"], 0);
  EXPECT_EQ(state["fastest_response"], 100);
  EXPECT_EQ(state["response_history"], json::array());
  ASSERT_EQ(state["nodes"].size(), 6u);
  ASSERT_EQ(state["links"].size(), 6u);
  EXPECT_EQ(state["delay"][0], json({0, 10, 60, 125, 75, 70}));
  EXPECT_EQ(state["delay"][3], json({125, 115, 65, 0, 50, 60}));
  // Rows and columns are node ids less one, while the lists hold ids, and only those of the nodes
  // in between. Node 1 reaches node 4 through nodes 2, 3 and 5 over links 1, 2, 6 and 5, with a
  // delay of 10 + 50 + 15 + 50 = 125. The way back has the same nodes in reverse, and nodes 2 and
  // 3 are neighbours with nothing in between.
  EXPECT_EQ(state["path_nodes"][0][3], json({2, 3, 5}));
  EXPECT_EQ(state["path_nodes"][3][0], json({5, 3, 2}));
  EXPECT_EQ(state["path_nodes"][1][2], json::array());
  EXPECT_EQ(state["path_links"][0][3], json({1, 2, 6, 5}));

  const json& node4 = state["nodes"][3];
  EXPECT_EQ(node4["id"], 4);
  EXPECT_EQ(node4["processors"], 64);
  EXPECT_EQ(node4["capacity"], 65);
  EXPECT_EQ(node4["radius"], 16);
  ASSERT_EQ(node4["fragments"].size(), 5u);
  const json& fragment = node4["fragments"][0];
  EXPECT_EQ(fragment["id"], 40);
  EXPECT_EQ(fragment["replica"], false);
  EXPECT_EQ(fragment["size"], 50);
  EXPECT_EQ(fragment["radius"], 9);
  EXPECT_EQ(fragment["copies"], json::array());
  EXPECT_EQ(fragment["node_demand"].size(), 6u);
  ASSERT_EQ(fragment["clusters"].size(), 5u);
  // The ids read as digits: fragment 40 is the one at index 0 on node 4, and cluster 404 the one
  // at index 4 in that fragment.
  EXPECT_EQ(fragment["clusters"][4]["id"], 404);
  EXPECT_EQ(fragment["clusters"][4]["demand"].size(), 6u);

  const json& link6 = state["links"][5];
  EXPECT_EQ(link6["a"], 3);
  EXPECT_EQ(link6["b"], 5);
  EXPECT_EQ(link6["delay"], 15);
  EXPECT_EQ(link6["capacity"], 30);
  EXPECT_EQ(link6["width"], 1);
  // A JSON 15 and 15.0 compare equal, so the kind of number needs a check of its own.
  EXPECT_TRUE(link6["base_delay"].is_number_float());
  EXPECT_TRUE(link6["utilization"].is_number_float());
  EXPECT_TRUE(link6["colour"].is_number_integer());

  // Floats in their shortest form: node 1 stores 250 units in 90 %, 27 % storage, 10.8 % load.
  EXPECT_NE(run.Out.find("\"base_delay\": 15.0"), std::string::npos);
  // The comma is part of the search so that a longer form such as 10.800000000000001 does not
  // match.
  EXPECT_NE(run.Out.find("\"utilization\": 10.8,"), std::string::npos);
}

TEST_F(SimRunnerTest, AutoMultiFragmentTraceIsTheSameOnEveryRun) {
  const std::vector<std::string> arguments = {"--demands", "auto", "--fragments", "multi",
                                              "--ticks",   "300",  "--trace",     "-"};
  // The real program and the in-process run work side by side.
  const pid_t program = StartProgram(arguments, Dir);
  const TRunResult first = RunInProcess(arguments);
  const TRunResult second = FinishProgram(program, Dir);
  ASSERT_EQ(first.Status, 0) << first.Err;
  ASSERT_EQ(second.Status, 0) << second.Err;
  // The program is a fresh process, so anything that earlier tests left behind in this one and
  // that influenced a run would show as a difference here.
  EXPECT_EQ(first.Out, second.Out);
  EXPECT_EQ(second.Err, "");

  const std::vector<std::string> lines = Lines(first.Out);
  // The header and 300 ticks, which puts tick n at index n + 1.
  ASSERT_EQ(lines.size(), 301u);
  EXPECT_EQ(lines[0], TSimTrace::Header);
  for (int tick = 0; tick < 300; ++tick) {
    const std::vector<std::string> fields = Fields(lines[static_cast<std::size_t>(tick) + 1]);
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[0], std::to_string(tick));
    // Ticks 99 and 199 stop the run, which starts again at once: every tick samples.
    for (const std::string& field : fields) EXPECT_FALSE(field.empty()) << "tick " << tick;
    EXPECT_EQ(fields[4], "30");
    EXPECT_EQ(fields[5], "0");
  }
  // Auto demands load the network.
  EXPECT_NE(Fields(lines[1])[1], "0");
}

TEST_F(SimRunnerTest, StateAfterTicksHoldsTheHistories) {
  // Without --fragments multi, auto demands go only to the selected fragment, here fragment 21 on
  // node 2. The histories get one entry for each tick.
  const TRunResult run =
      RunInProcess({"--ticks", "120", "--demands", "auto", "--select", "2,21", "--state", "-"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const json state = json::parse(run.Out);
  EXPECT_EQ(state["tick_count"], 120);
  EXPECT_EQ(state["response_history"].size(), 120u);
  EXPECT_EQ(state["resource_history"].size(), 120u);
  // Only the selected fragment got demand.
  for (const json& node : state["nodes"]) {
    for (const json& fragment : node["fragments"]) {
      if (node["id"] == 2 && fragment["id"] == 21) {
        EXPECT_GT(fragment["average_demand"].get<double>(), 0.0);
      } else {
        EXPECT_EQ(fragment["average_demand"].get<double>(), 0.0) << fragment["id"];
      }
    }
  }
}

TEST_F(SimRunnerTest, RunnerWorksTheSameTickAsAWindow) {
  // The runner works on a thread of its own while the window runs here: the two share nothing,
  // each has its own settings and generator.
  std::future<TRunResult> runner = std::async(std::launch::async, [] {
    return RunInProcess({"--ticks", "150", "--fragments", "multi", "--demands", "auto",
                         "--clusters", "different", "--update-ratio", "20", "--state", "-"});
  });

  // A window after New, the multi-fragment and auto-demand toggles and Run, restarted at once
  // after each automatic stop.
  TSimulationSettings settings;
  // Left in its initial state, as the runner's generator is without --seed. The histories agree
  // only if both sides draw the same numbers in the same order.
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.NewNetwork();
  // These settings repeat the options given to the runner above; a change to one side has to be
  // made on the other as well.
  simulation.SingleFragment = false;
  simulation.AutoDemands = true;
  simulation.SameClusterDemands = false;
  settings.UpdateRatio = 20;
  for (int tick = 0; tick < 150; ++tick) {
    // This also starts the run on the first pass. After the automatic stop at tick 99 it starts
    // the run again for tick 100.
    if (!simulation.IsRunning()) simulation.StartRun();
    simulation.Tick();
  }

  const TRunResult run = runner.get();
  ASSERT_EQ(run.Status, 0) << run.Err;
  const json state = json::parse(run.Out);
  EXPECT_EQ(state["response_history"].get<std::vector<int>>(), simulation.Network->ResponseHistory);
  EXPECT_EQ(state["resource_history"].get<std::vector<int>>(), simulation.Network->ResourceHistory);
  EXPECT_EQ(state["maximum_usage"], simulation.Network->MaximumUsage);
}

TEST_F(SimRunnerTest, TraceAndStateToFiles) {
  const fs::path trace = Dir / "trace.csv";
  const fs::path state = Dir / "state.json";
  WriteFile(trace, "old content that is replaced\n");
  const TRunResult run =
      RunInProcess({"--ticks", "3", "--trace", trace.string(), "--state", state.string()});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "");
  // The header and three ticks; a leftover of the old content would add a line or take the
  // header's place.
  EXPECT_EQ(Lines(ReadFile(trace)).size(), 4u);
  EXPECT_EQ(Lines(ReadFile(trace))[0], TSimTrace::Header);
  EXPECT_EQ(json::parse(ReadFile(state))["tick_count"], 3);
}

TEST_F(SimRunnerTest, ZeroTicksWriteOnlyTheHeader) {
  const TRunResult run = RunInProcess({"--ticks", "0", "--trace", "-"});
  ASSERT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, std::string(TSimTrace::Header) + "\n");
}

TEST_F(SimRunnerTest, HelpPrintsUsageAndSucceeds) {
  // "--ticks x" would be refused by itself, so status 0 shows that --help wins even after a faulty
  // option.
  const TRunResult run = RunProgram({"--ticks", "x", "--help"}, Dir);
  EXPECT_EQ(run.Status, 0);
  // With position 0, rfind looks only at the start of the text, so this asks whether the output
  // begins with the usage line.
  EXPECT_EQ(run.Out.rfind("Usage: quorlane-sim [OPTION]...", 0), 0u);
  EXPECT_EQ(run.Err, "");
}

struct TBadRun {
  std::vector<std::string> Arguments;
  std::string Names;  // what the message must mention
};

class SimRunnerBadInputTest : public SimRunnerTest,
                              public ::testing::WithParamInterface<TBadRun> {};

TEST_P(SimRunnerBadInputTest, OneLineExitTwoAndNothingWritten) {
  const fs::path trace = Dir / "trace.csv";
  const fs::path state = Dir / "state.json";
  std::vector<std::string> arguments = {"--trace", trace.string(), "--state", state.string()};
  // The case goes last so that a lone "--ticks" really ends the command line and lacks its value.
  // The valid --trace and --state before it give the runner two files it would create if it opened
  // them before checking everything.
  arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());

  const TRunResult run = RunInProcess(arguments);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err.rfind("quorlane-sim: ", 0), 0u) << run.Err;
  EXPECT_EQ(Lines(run.Err).size(), 1u) << run.Err;
  // Lines gives the same result with or without a final newline, so that is checked separately.
  EXPECT_EQ(run.Err.back(), '\n');
  EXPECT_NE(run.Err.find(GetParam().Names), std::string::npos) << run.Err;
  EXPECT_FALSE(fs::exists(trace));
  EXPECT_FALSE(fs::exists(state));
}

// The --select cases fail in different ways: there is no node 7 or node 0, fragment 20 belongs to
// node 2 and not to node 1, and "1;10" is not a pair separated by a comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimRunnerBadInputTest,
    ::testing::Values(
        TBadRun{{"--colour", "red"}, "--colour"}, TBadRun{{"--ticks"}, "--ticks"},
        TBadRun{{"--ticks", "ten"}, "--ticks"}, TBadRun{{"--demands", "sometimes"}, "--demands"},
        TBadRun{{"--fragments", "all"}, "--fragments"}, TBadRun{{"--clusters", "1"}, "--clusters"},
        TBadRun{{"--self-organization", "ON"}, "--self-organization"},
        TBadRun{{"--operations", "pmcrdx"}, "--operations"},
        TBadRun{{"--frequencies", "10,5"}, "--frequencies"},
        TBadRun{{"--thresholds", "75,50,50,50,500"}, "--thresholds"},
        TBadRun{{"--replication-level", "101"}, "--replication-level"},
        TBadRun{{"--update-ratio", "-3"}, "--update-ratio"},
        TBadRun{{"--replica-sync", "5%"}, "--replica-sync"},
        TBadRun{{"--select", "7,70"}, "--select"}, TBadRun{{"--select", "0,10"}, "--select"},
        TBadRun{{"--select", "1,20"}, "--select"}, TBadRun{{"--select", "1;10"}, "--select"},
        TBadRun{{"extra"}, "extra"},
        // Names and values are shown escaped: one line, no terminal escape.
        TBadRun{{"--network", "/nonexistent/x\nquorlane-sim: forged\x1b[31m.net"},
                "/nonexistent/x\\nquorlane-sim: forged\\x1b[31m.net: cannot be read"},
        TBadRun{{"--demands", "x\n\x1b[2J"}, "'x\\n\\x1b[2J'"}));

TEST_F(SimRunnerTest, TraceAndStateMayNotNameTheSameFile) {
  const fs::path file = Dir / "both";
  // The second path is spelled differently but leads to the same file, so comparing the two texts
  // is not enough. The file does not exist yet either, so it cannot be recognized by looking it up
  // on disk.
  const TRunResult run =
      RunInProcess({"--trace", file.string(), "--state", (Dir / "." / "both").string()});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(Lines(run.Err).size(), 1u);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(SimRunnerTest, ProgramReportsBadInputWithStatusTwo) {
  const fs::path trace = Dir / "trace.csv";
  // Node 3 of the default network holds fragments 30 to 34.
  const TRunResult run = RunProgram({"--select", "3,99", "--trace", trace.string()}, Dir);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "quorlane-sim: --select: node 3 holds no fragment with id 99\n");
  EXPECT_EQ(run.Out, "");
  EXPECT_FALSE(fs::exists(trace));
}

TEST_F(SimRunnerTest, OutputThatCannotBeCreatedFailsBeforeAnyTick) {
  const fs::path missing = Dir / "no-such-folder" / "trace.csv";
  const fs::path state = Dir / "state.json";
  const fs::path kept = Dir / "kept.json";
  WriteFile(kept, "earlier results\n");

  // The trace cannot be created; the state file is neither created nor touched.
  TRunResult run = RunProgram({"--trace", missing.string(), "--state", state.string()}, Dir);
  // Status 1 tells a failing output from a bad command line, which gives 2.
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(Lines(run.Err).size(), 1u);
  EXPECT_NE(run.Err.find(missing.string()), std::string::npos) << run.Err;
  EXPECT_FALSE(fs::exists(state));

  // The state cannot be created (a folder); the trace opened before it is left as it was.
  run = RunProgram({"--trace", kept.string(), "--state", Dir.string()}, Dir);
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find(Dir.string()), std::string::npos) << run.Err;
  // The trace was opened before the state failed, so opening alone must not empty an existing
  // file.
  EXPECT_EQ(ReadFile(kept), "earlier results\n");

  // Standard output needs no creating, yet it has to stay silent until the state file is known to
  // open.
  run = RunProgram({"--state", (Dir / "no-such-folder" / "state.json").string(), "--trace", "-"},
                   Dir);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "") << "no tick ran, not even the header was written";
}
