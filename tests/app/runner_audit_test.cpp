/*
 * Audits the runner's outputs in detail: the key order and value types of the state file, the
 * limit on a design's clock, and the columns of a trace row. The first two go through the command
 * line, with a temporary folder for files, and the last drives a simulation and its trace
 * directly. That last test changes one simulation step by step, so its rows depend on the order of
 * the statements.
 */
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "decisions/fuzzy_decisions.h"
#include "design/writer.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"
#include "sim_run.h"
#include "simulation/simulation.h"
#include "simulation/tick_trace.h"

namespace fs = std::filesystem;

namespace {

// Relies on ordered_json, which keeps keys as they stood in the text; the plain json type would
// sort them and hide a wrong order.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

class RunnerAuditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes that run at the same time out of each other's
    // folder.
    Folder = fs::temp_directory_path() / ("quorlane-runner-audit-" + std::to_string(getpid()));
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  fs::path Folder;
};

TEST_F(RunnerAuditTest, StateKeysComeInTheDocumentedOrder) {
  // Replicated fragments, so that every kind of object is present.
  const TSimRun run =
      RunSim({"--ticks", "2", "--fragments", "multi", "--demands", "auto", "--self-organization",
              "on", "--operations", "r", "--frequencies", "100,100,100,100,100,100",
              "--replication-level", "100", "--state", "-"});
  // Stops here on failure, since parsing the output of a failed run would only throw and hide the
  // message.
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto state = nlohmann::ordered_json::parse(run.Out);
  EXPECT_EQ(Keys(state),
            (std::vector<std::string>{"tick_count", "operation_count", "fastest_response",
                                      "slowest_response", "minimum_usage", "maximum_usage",
                                      "response_history", "resource_history", "nodes", "links",
                                      "delay", "path_nodes", "path_links"}));
  const auto& node = state["nodes"][0];
  EXPECT_EQ(Keys(node),
            (std::vector<std::string>{"id", "x", "y", "processors", "storage_capacity",
                                      "processor_capacity", "capacity", "radius",
                                      "storage_utilization", "processor_utilization", "utilization",
                                      "connectivity", "colour", "fragment_counter", "fragments"}));
  const auto& fragment = node["fragments"][0];
  EXPECT_EQ(
      Keys(fragment),
      (std::vector<std::string>{
          "id", "replica", "self_organizing", "size", "radius", "average_demand", "average_update",
          "update_ratio", "average_response_time", "node_demand", "node_update",
          "node_update_ratio", "node_response_time", "copies", "colour", "clusters"}));
  EXPECT_EQ(Keys(fragment["clusters"][0]),
            (std::vector<std::string>{"id", "demand", "update_level", "average_demand",
                                      "update_percent", "colour"}));
  EXPECT_EQ(Keys(state["links"][0]),
            (std::vector<std::string>{"id", "a", "b", "type", "base_delay", "delay", "capacity",
                                      "width", "utilization", "colour"}));

  // Types as documented; a copy names the node of its primary and the primary its copies' nodes.
  bool sawCopy = false;
  for (const auto& eachNode : state["nodes"]) {
    for (const auto& each : eachNode["fragments"]) {
      EXPECT_TRUE(each["replica"].is_boolean());
      EXPECT_TRUE(each["average_response_time"].is_number_float());
      EXPECT_TRUE(each["clusters"][0]["average_demand"].is_number_integer());
      for (const auto& copyNode : each["copies"]) {
        EXPECT_TRUE(copyNode.is_number_integer());
        // A copy on the node of its own primary would be pointless, so neither side may list the
        // node it stands on.
        EXPECT_NE(copyNode, eachNode["id"]);
      }
      sawCopy = sawCopy || each["replica"].get<bool>();
    }
  }
  // Without at least one replica the checks above would have seen primaries only.
  EXPECT_TRUE(sawCopy) << "the replication of tick 1 made no copy";
}

TEST_F(RunnerAuditTest, TicksThatWouldCarryASavedClockPastItsLimitAreRefused) {
  // A design whose clock is five ticks below the largest tick count.
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.NewNetwork();
  // Leaves room for exactly five ticks: five more reach INT_MAX, and a sixth would overflow the
  // int.
  simulation.TickCount = INT_MAX - 5;
  const std::string design = (Folder / "late.net").string();
  TDesignWriter::Save(simulation, design);
  const std::string state = (Folder / "state.json").string();

  const TSimRun refused = RunSim({"--network", design, "--ticks", "6", "--state", state});
  EXPECT_EQ(refused.Status, 2);
  EXPECT_EQ(refused.Err.rfind("quorlane-sim: --ticks", 0), 0u) << refused.Err;
  // One line break means the refusal is a single line, without a usage text after it.
  EXPECT_EQ(std::count(refused.Err.begin(), refused.Err.end(), '\n'), 1);
  EXPECT_EQ(refused.Out, "");
  // The state file must not exist, so the refusal came before any output was put in place.
  EXPECT_FALSE(fs::exists(state));

  const TSimRun last = RunSim({"--network", design, "--ticks", "5", "--state", "-"});
  ASSERT_EQ(last.Status, 0) << last.Err;
  // The largest count itself is allowed; only going past it is refused.
  EXPECT_EQ(nlohmann::json::parse(last.Out)["tick_count"], INT_MAX);
}

TEST(SimTraceAuditTest, RowsReadTheRingAndTheCountsAfterEachTick) {
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.NewNetwork();
  std::ostringstream out;
  TSimTrace trace(out);
  // Empties the stream first, so each call returns just the row of its own tick. BeforeTick must
  // come before the tick and AfterTick after it, as the trace gathers a row from both sides.
  const auto row = [&] {
    out.str("");
    trace.BeforeTick(simulation);
    simulation.Tick();
    trace.AfterTick(simulation);
    return out.str();
  };
  // Reads the network as it stands when called, so it belongs after the row it is compared with,
  // and needs a network to be present.
  const auto extremes = [&] {
    const TNetwork& network = *simulation.Network;
    return std::to_string(network.FastestResponse) + "," + std::to_string(network.SlowestResponse) +
           "," + std::to_string(network.MinimumUsage) + "," + std::to_string(network.MaximumUsage);
  };
  simulation.StartRun();

  // Tick 10005 belongs to cycle 1000, which lives in entry 0 of the ring.
  simulation.TickCount = 10005;
  // A value that is easy to recognise, so that the row shows which entry was read.
  simulation.ActivityHistory[0] = 42;
  const std::string first = row();
  const TNetwork& network = *simulation.Network;
  // After the response and resource come the ring's 42, 30 fragments and 0 replicas. The row shows
  // 10005, the count the tick started from; the next row shows 10006.
  EXPECT_EQ(first, "10005," + std::to_string(network.ResponseHistory.back()) + "," +
                       std::to_string(network.ResourceHistory.back()) + ",42,30,0," + extremes() +
                       "\n");

  // Without a self-organization frequency the column is 0, whatever the ring holds; a copy
  // counts among the fragments and the replicas.
  simulation.Frequencies[TFrequency::SelfOrganization] = 0;
  // Attaching one copy on another node turns 30 fragments and 0 replicas into 31 and 1.
  TFragment& primary = *network.Nodes()[0]->Fragments()[0];
  primary.AttachCopy(network.Nodes()[3].get());
  const std::string second = row();
  EXPECT_EQ(second.substr(0, second.find(',')), "10006");
  // Only the end of the row is compared here; the leading comma makes sure the 0 is a whole field
  // and not the last digit of another number.
  EXPECT_NE(second.find(",0,31,1," + extremes() + "\n"), std::string::npos) << second;

  // A window without a network samples nothing: those fields stay empty.
  simulation.Network.reset();
  // Still ten fields: the tick, two empty samples, three zeros for activity, fragments and
  // replicas, and four empty extremes.
  EXPECT_EQ(row(), "10007,,,0,0,0,,,,\n");
}

}  // namespace
