// The runner's metrics, stop conditions and generated networks give the same numbers through
// every path: quorlane-sim's options, the session the experiment runner and the Python module
// share, the real program, and a generated design saved and read back.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/sim/sim_options.h"
#include "app/sim/sim_session.h"
#include "app/sim_run.h"
#include "decisions/fuzzy_decisions.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/run_metrics.h"
#include "simulation/simulation.h"
#include "simulation/tick_trace.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> Busy = {"--demands",           "auto", "--fragments",  "multi",
                                       "--self-organization", "on",   "--operations", "pmcrd"};

std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

std::string SimOut(const std::vector<std::string>& arguments) {
  const TSimRun run = RunSim(arguments);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  return run.Out;
}

// What the real program writes to standard output.
std::string ProgramOut(const std::vector<std::string>& arguments) {
  std::string command = QUORLANE_SIM_PATH;
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string text;
  char buffer[4096];
  while (pipe != nullptr) {
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe);
    if (count == 0) break;
    text.append(buffer, count);
  }
  if (pipe != nullptr) {
    EXPECT_EQ(::pclose(pipe), 0);
  }
  return text;
}

// The session as the experiment runner uses it, with the trace and the metrics observed.
struct TSessionRun {
  std::string Trace;
  std::string Metrics;
  TSimRunEnd End;
};

TSessionRun SessionRun(const std::vector<std::string>& arguments) {
  const TSimOptions options = ParseSimOptions(arguments);
  TSimSession session(options);
  std::ostringstream trace;
  std::ostringstream metrics;
  TSimTrace traceWriter(trace);
  traceWriter.WriteHeader();
  TMetricsCsv metricsWriter(metrics);
  metricsWriter.WriteHeader();
  TMetricSampler sampler(options.Metrics, options.MetricsEvery,
                         [&](const TMetricRow& row) { metricsWriter.Write(row); });
  TSimTickObservers observers;
  observers.Add(&traceWriter);
  observers.Add(&sampler);
  TSessionRun run;
  run.End = session.Run(&observers);
  sampler.Finish(session.Simulation());
  run.Trace = trace.str();
  run.Metrics = metrics.str();
  return run;
}

class SimStudyPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() /
             ("quorlane-study-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }
  std::string File(const std::string& name) const { return (Folder / name).string(); }

  fs::path Folder;
};

}  // namespace

TEST_F(SimStudyPathsTest, MetricsAreTheSameThroughEveryPathAndChangeNoOtherOutput) {
  const auto run = With(Busy, {"--ticks", "120", "--seed", "3"});
  const auto sampled = With(run, {"--metrics-select", "all", "--metrics-every", "25"});

  SimOut(With(run, {"--trace", File("plain.csv"), "--state", File("plain.json"), "--save",
                    File("plain.net")}));
  SimOut(With(sampled, {"--trace", File("sampled.csv"), "--state", File("sampled.json"), "--save",
                        File("sampled.net"), "--metrics", File("metrics.csv")}));
  for (const char* name : {".csv", ".json", ".net"}) {
    EXPECT_EQ(Contents(File(std::string("sampled") + name)),
              Contents(File(std::string("plain") + name)))
        << name;
  }

  const std::string metrics = Contents(File("metrics.csv"));
  const TSessionRun session = SessionRun(sampled);
  EXPECT_EQ(session.Metrics, metrics);
  EXPECT_EQ(session.Trace, Contents(File("plain.csv")));
  EXPECT_EQ(ProgramOut(With(sampled, {"--metrics", "-"})), metrics);

  // Ticks 0, 25, 50, 75, 100 and the last, 119.
  for (const char* tick : {"\n0,", "\n25,", "\n100,", "\n119,"}) {
    EXPECT_NE(metrics.find(tick), std::string::npos) << tick;
  }
  EXPECT_EQ(metrics.find("\n1,"), std::string::npos);
  EXPECT_EQ(metrics.rfind("tick,entity_kind,entity_id,metric,value\n", 0), 0u);
}

TEST_F(SimStudyPathsTest, AStopEndsTheRunWhereTheSessionSaysAndTheStateTellsIt) {
  // Manual demands without self-organization settle at once: steady after 30 ticks.
  const std::vector<std::string> run = {"--ticks",         "500", "--stop-when", "steady:30",
                                        "--metrics-every", "100"};
  const TSimRun sim = RunSim(
      With(run, {"--trace", "-", "--state", File("state.json"), "--metrics", File("metrics.csv")}));
  ASSERT_EQ(sim.Status, 0) << sim.Err;
  const TSessionRun session = SessionRun(run);
  EXPECT_TRUE(session.End.Stopped);
  EXPECT_EQ(session.End.StopTick, 29);
  EXPECT_EQ(session.End.TicksWorked, 30);
  EXPECT_EQ(session.End.Condition, "steady:30");
  EXPECT_EQ(sim.Out, session.Trace);
  EXPECT_EQ(Contents(File("metrics.csv")), session.Metrics);
  // A stopped run is the run of as many ticks.
  EXPECT_EQ(sim.Out, SimOut({"--ticks", "30", "--trace", "-"}));

  const auto state = nlohmann::json::parse(Contents(File("state.json")));
  EXPECT_EQ(state["ticks_worked"], 30);
  EXPECT_EQ(state["stopped_at"], 29);
  EXPECT_EQ(state["stop_condition"], "steady:30");
  EXPECT_EQ(state["tick_count"], 30);

  // A run that never settles works every tick; only runs that may stop say so.
  SimOut(
      With(Busy, {"--ticks", "40", "--stop-when", "response:0:40", "--state", File("busy.json")}));
  const auto busy = nlohmann::json::parse(Contents(File("busy.json")));
  EXPECT_EQ(busy["ticks_worked"], 40);
  EXPECT_TRUE(busy["stopped_at"].is_null());
  SimOut({"--ticks", "3", "--state", File("plain.json")});
  EXPECT_FALSE(nlohmann::json::parse(Contents(File("plain.json"))).contains("stopped_at"));
}

TEST_F(SimStudyPathsTest, AGeneratedNetworkRunsAsItsSavedDesign) {
  for (const char* topology : {"line", "ring", "star", "tree", "mesh", "random"}) {
    const std::vector<std::string> recipe = {"--generate", topology,          "--generate-nodes",
                                             "7",          "--generate-seed", "11"};
    SimOut(With(recipe, {"--ticks", "0", "--save", File("generated.net")}));
    for (const std::vector<std::string>& seed :
         {std::vector<std::string>{}, std::vector<std::string>{"--seed", "9"}}) {
      const auto run = With(With(Busy, seed), {"--ticks", "150", "--trace", "-"});
      const std::string generated = SimOut(With(recipe, run));
      EXPECT_EQ(generated, SimOut(With({"--network", File("generated.net")}, run))) << topology;
      EXPECT_EQ(generated,
                SessionRun(With(recipe, With(With(Busy, seed), {"--ticks", "150"}))).Trace)
          << topology;
    }
  }
  // Another generator seed, another network; the run seed leaves the network alone.
  SimOut({"--generate", "random", "--generate-seed", "12", "--ticks", "0", "--save",
          File("other.net")});
  SimOut({"--generate", "random", "--generate-seed", "11", "--generate-nodes", "7", "--seed", "5",
          "--ticks", "0", "--save", File("seeded.net")});
  EXPECT_NE(Contents(File("other.net")), Contents(File("generated.net")));
  const auto networkOf = [](const std::string& text) {
    auto design = nlohmann::json::parse(text);
    return design["network"].dump();
  };
  EXPECT_EQ(networkOf(Contents(File("seeded.net"))), networkOf(Contents(File("generated.net"))));
}

// Options that are each fine on their own but not together are refused before any output.
TEST_F(SimStudyPathsTest, GeneratorOptionsNeedGenerateAndExcludeADesign) {
  SimOut({"--ticks", "0", "--save", File("design.net")});
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Message;
  };
  const TCase cases[] = {
      {{"--generate-nodes", "4", "--generate-seed", "2"}, "--generate-nodes needs --generate"},
      {{"--generate", "ring", "--network", File("design.net")},
       "--generate and --network both name the network to start from"},
  };
  for (const TCase& c : cases) {
    const TSimRun run = RunSim(With(c.Arguments, {"--trace", File("trace.csv")}));
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "quorlane-sim: " + c.Message + "\n");
    EXPECT_FALSE(fs::exists(File("trace.csv")));
    EXPECT_THROW(TSimSession(ParseSimOptions(c.Arguments)), TSimUsageError);
  }
}

// The decision-model options change the models of the run; a design saved with them carries
// them, so the saved design runs on as the options do, and the session gives the same numbers.
TEST_F(SimStudyPathsTest, DecisionModelOptionsAreKeptByTheDesignAndGiveTheSameNumbers) {
  const std::vector<std::string> models = {
      "--migration-remote-demand-centre",
      "70",
      "--migration-local-load-centre",
      "35",
      "--migration-a4",
      "0.8",
      "--migration-rules-1",
      "low,medium,high,low,medium,high,medium,high,high",
      "--migration-operators-3",
      "mean,truncate,strong,bounded-sum,centroid",
      "--replication-availability-centre",
      "60",
      "--replication-rules-3",
      "very-low,very-low,low,low,medium,high,high,very-high,very-high",
      "--replication-operators-1",
      "zadeh,scale,weak,zadeh,near-edge",
      "--replication-a4",
      "0.3"};
  // Without --seed: a seed replaces the state a design saved after the default network's draws.
  const auto run = With(Busy, {"--ticks", "200", "--trace", "-"});
  const std::string changed = SimOut(With(models, run));
  EXPECT_NE(changed, SimOut(run)) << "the models decide differently";

  SimOut(With(models, {"--ticks", "0", "--save", File("models.net")}));
  EXPECT_EQ(SimOut(With({"--network", File("models.net")}, run)), changed);
  EXPECT_EQ(SessionRun(With(models, With(Busy, {"--ticks", "200"}))).Trace, changed);
  const auto design = nlohmann::json::parse(Contents(File("models.net")));
  const auto& fragment = design["network"]["nodes"][0]["fragments"][0];
  EXPECT_EQ(fragment["migration_model"]["remote_demand_centre"], 70);
  EXPECT_EQ(fragment["migration_model"]["decision_operators"][2]["aggregation"], 1);
  EXPECT_EQ(fragment["replication_model"]["decision_operators"][0]["correlation"], 1);

  // A default design says nothing about operators.
  SimOut({"--ticks", "0", "--save", File("default.net")});
  EXPECT_EQ(Contents(File("default.net")).find("decision_operators"), std::string::npos);

  // Only the fragments named change; one that does not exist is refused before any tick.
  SimOut(With(models, {"--models-of", "1:10,3:32", "--ticks", "0", "--save", File("some.net")}));
  const auto some = nlohmann::json::parse(Contents(File("some.net")));
  EXPECT_EQ(some["network"]["nodes"][0]["fragments"][0]["migration_model"]["a4"], 0.8);
  EXPECT_EQ(some["network"]["nodes"][0]["fragments"][1]["migration_model"]["a4"], 0.33);
  const TSimRun missing = RunSim(With(models, {"--models-of", "1:19", "--trace", File("x.csv")}));
  EXPECT_EQ(missing.Status, 2);
  EXPECT_EQ(missing.Err, "quorlane-sim: --models-of: there is no fragment 19 on node 1\n");
  EXPECT_FALSE(fs::exists(File("x.csv")));
}

// The migration model's remote-demand centre of every primary fragment with models after a
// session's run, by fragment id. (A copy left as the primary when its primary went has none.)
std::map<int, int> RemoteDemandCentresAfter(const std::vector<std::string>& arguments) {
  TSimSession session(ParseSimOptions(arguments));
  session.Run(nullptr);
  std::map<int, int> centres;
  for (const auto& node : session.Simulation().Network->Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      if (const TMigrationFC* model = MigrationModel(*fragment)) {
        centres[fragment->Id] = model->Centres[TMigrationCentre::RemoteDemand];
      }
    }
  }
  return centres;
}

// Changes to every fragment's models reach the fragments that partitioning makes later; with
// --models-of only the fragments named change, wherever they migrate, and those made later
// start with the default models.
TEST_F(SimStudyPathsTest, ModelOptionsForEveryFragmentReachTheFragmentsMadeLater) {
  const auto run = With(Busy, {"--clusters", "different", "--ticks", "300",
                               "--migration-remote-demand-centre", "70"});
  // The default network's fragments are 10..14 on node 1, 20..24 on node 2, ...; a fragment
  // with another id was made later (ids are used again, so one of these ids may be, too).
  const auto madeLater = [](int id) { return id < 10 || id > 64 || id % 10 > 4; };
  int later = 0;
  for (const auto& [id, centre] : RemoteDemandCentresAfter(run)) {
    EXPECT_EQ(centre, 70) << "fragment " << id;
    if (madeLater(id)) ++later;
  }
  EXPECT_GT(later, 10) << "partitioning made fragments during the run";

  // The fragments named may have gone by combining; at most they have the changed model.
  later = 0;
  int changed = 0;
  for (const auto& [id, centre] :
       RemoteDemandCentresAfter(With(run, {"--models-of", "1:10,2:21"}))) {
    if (centre == 70) ++changed;
    if (!madeLater(id)) continue;
    EXPECT_EQ(centre, 50) << "fragment " << id;
    ++later;
  }
  EXPECT_LE(changed, 2);
  EXPECT_GT(later, 10);
}

TEST_F(SimStudyPathsTest, StandardOutputTakesOneOutput) {
  const TSimRun run = RunSim({"--trace", "-", "--metrics", "-"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "quorlane-sim: --trace and --metrics both name standard output '-'\n");
}
