/*
 * Runs the simulator through RunSim, with the options as a list of strings, and checks what
 * --decisions records against the other outputs. Each test gets a fresh temporary folder from
 * SetUp, and PathOf names the files in it that a run writes and the test reads back. With joins a
 * common option list to the options of one run, and ReadDecisions turns the recorded CSV into rows
 * keyed by column name. The central check replays a run up to a recorded move and looks in the
 * saved state for the node that holds the fragment.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "sim_run.h"
#include "simulation/decision_csv.h"

namespace fs = std::filesystem;

namespace {

// Self-organization has to be on here: a run without it records no decision rows, so the
// comparisons below would have nothing to look at.
const std::vector<std::string> BusyOptions = {
    "--demands",           "auto", "--fragments",  "multi", "--clusters", "different",
    "--self-organization", "on",   "--operations", "pmcrd"};

// lexically_normal resolves the ".." parts on the text alone, without touching the disk, so the
// result is a plain path even where the file is absent.
std::string NineNodes() {
  return (fs::path(QUORLANE_DESIGN_FIXTURES) / ".." / ".." / ".." / "bench" / "data" /
          "nine_nodes.net")
      .lexically_normal()
      .string();
}

// The first list is taken by value, so a shared list such as BusyOptions stays unchanged. The
// added options come after it.
std::vector<std::string> With(std::vector<std::string> options,
                              const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  return options;
}

// Each comma separates two fields and quotes have no special meaning. "a,,b" gives three fields
// with an empty middle one, and an empty line gives none.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  // getline yields nothing after a final comma, so the last empty field of "a,b," is added here;
  // otherwise the row would be one column short.
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// The rows of a decisions CSV as column name -> text.
std::vector<std::map<std::string, std::string>> ReadDecisions(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = Split(line);
  std::vector<std::map<std::string, std::string>> rows;
  while (std::getline(in, line)) {
    const std::vector<std::string> fields = Split(line);
    std::map<std::string, std::string> row;
    // A short row leaves its last columns out of the map, so row.at() on one of them throws
    // instead of returning an empty text.
    for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
    rows.push_back(row);
  }
  return rows;
}

class SimDecisions : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorlane-sim-decisions-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer that ends in a null
    // character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(::mkdtemp(buffer.data()), nullptr);
    Folder = buffer.data();
  }
  void TearDown() override { fs::remove_all(Folder); }
  std::string PathOf(const std::string& name) const { return (Folder / name).string(); }

  fs::path Folder;
};

// Trace, state and saved design are the same, byte for byte, with and without the decisions.
TEST_F(SimDecisions, RecordingTheDecisionsChangesNoOutput) {
  const std::vector<std::vector<std::string>> runs = {
      With(BusyOptions, {"--ticks", "1500"}),
      With(BusyOptions, {"--network", NineNodes(), "--ticks", "300"}),
      {"--network", NineNodes(), "--demands", "auto", "--ticks", "200"},
  };
  for (const auto& run : runs) {
    std::string outputs[2][3];
    for (int recorded = 0; recorded < 2; ++recorded) {
      const std::string tag = std::to_string(recorded);
      std::vector<std::string> arguments =
          With(run, {"--trace", PathOf("trace" + tag), "--state", PathOf("state" + tag), "--save",
                     PathOf("save" + tag + ".net")});
      // Only the second pass adds --decisions; everything else but the file names is the same in
      // both passes.
      if (recorded == 1) arguments = With(arguments, {"--decisions", PathOf("decisions.csv")});
      const TSimRun result = RunSim(arguments);
      ASSERT_EQ(result.Status, 0) << result.Err;
      outputs[recorded][0] = Contents(PathOf("trace" + tag));
      outputs[recorded][1] = Contents(PathOf("state" + tag));
      outputs[recorded][2] = Contents(PathOf("save" + tag + ".net"));
    }
    for (int k = 0; k < 3; ++k) {
      // Without this check two empty outputs would count as equal.
      ASSERT_FALSE(outputs[0][k].empty());
      // Comparing inside EXPECT_TRUE keeps a failure message to the output's number, where
      // EXPECT_EQ would print both whole texts.
      EXPECT_TRUE(outputs[1][k] == outputs[0][k]) << "output " << k << " of run " << run[1];
    }
  }
}

// The node a migration row marks chosen and done is where the fragment is after that tick.
TEST_F(SimDecisions, TheChosenNodeIsWhereTheFragmentWent) {
  const std::vector<std::string> run = With(BusyOptions, {"--network", NineNodes()});
  const TSimRun result = RunSim(With(run, {"--ticks", "200", "--decisions", "-"}));
  ASSERT_EQ(result.Status, 0) << result.Err;
  ASSERT_EQ(result.Out.substr(0, result.Out.find('\n')), DecisionCsvHeader());
  const auto rows = ReadDecisions(result.Out);

  // Each fragment's last migration of its tick: (tick, fragment) -> node.
  std::map<std::pair<int, int>, int> moves;
  int chosenRows = 0;
  for (const auto& row : rows) {
    if (row.at("decision") != "migration") continue;
    if (row.at("chosen") == "1") {
      ++chosenRows;
      EXPECT_EQ(row.at("candidate"), row.at("target"));
    }
    if (row.at("done") != "1") continue;
    EXPECT_EQ(row.at("chosen"), "1");
    // Rows are read in file order, so a later move of the same fragment in the same tick replaces
    // the earlier one.
    moves[{std::stoi(row.at("tick")), std::stoi(row.at("fragment"))}] =
        std::stoi(row.at("candidate"));
  }
  // Guards against a run without migrations, in which the checks above and below would pass
  // without testing anything.
  ASSERT_GT(chosenRows, 0);
  ASSERT_FALSE(moves.empty());

  int checked = 0;
  for (const auto& [key, node] : moves) {
    if (checked == 3) break;
    const auto [tick, fragment] = key;
    const std::string state = PathOf("state.json");
    // Ticks are counted from 0 in the rows: a move recorded at tick 7 shows in the state after 8
    // ticks. The replay relies on equal options giving an equal run.
    ASSERT_EQ(RunSim(With(run, {"--ticks", std::to_string(tick + 1), "--state", state})).Status, 0);
    const nlohmann::json model = nlohmann::json::parse(Contents(state));
    int holder = -1;
    // Replicas are skipped because only the fragment itself moves; holder stays -1 if no node has
    // it.
    for (const auto& stored : model["nodes"])
      for (const auto& piece : stored["fragments"])
        if (piece["id"] == fragment && !piece["replica"].get<bool>()) holder = stored["id"];
    EXPECT_EQ(holder, node) << "fragment " << fragment << " after tick " << tick;
    ++checked;
  }
}

// "a.csv" and "./a.csv" are one file spelled in two ways, and two outputs to it are refused with
// status 2, as are two outputs to "-". A path in a folder that does not exist gives status 1
// instead.
TEST_F(SimDecisions, TheDecisionsFileIsAnOutputLikeTheOthers) {
  const TSimRun same = RunSim({"--trace", PathOf("a.csv"), "--decisions", PathOf("./a.csv")});
  EXPECT_EQ(same.Status, 2);
  EXPECT_NE(same.Err.find("--decisions"), std::string::npos) << same.Err;
  const TSimRun both = RunSim({"--trace", "-", "--decisions", "-"});
  EXPECT_EQ(both.Status, 2);
  const TSimRun missing = RunSim({"--decisions", PathOf("no/such/folder.csv")});
  EXPECT_EQ(missing.Status, 1);
  // Without self-organization nothing decides: the header alone.
  const TSimRun quiet = RunSim({"--ticks", "20", "--decisions", "-"});
  ASSERT_EQ(quiet.Status, 0);
  EXPECT_EQ(quiet.Out, DecisionCsvHeader() + "\n");
  EXPECT_NE(RunSim({"--help"}).Out.find("--decisions FILE"), std::string::npos);
}

}  // namespace
