/*
 * Runs quorlane-sim through RunSim and checks how it loads, changes, continues and saves a design.
 * Most tests start from SavedRun, which makes a design with some history in a folder of the test's
 * own, then run the program again on that file and compare the saved files or traces as whole
 * texts. That works only while a run is fully determined by its design, its options and the saved
 * generator state. The last test covers exit statuses, messages and the absence of output after a
 * refusal.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim_run.h"

namespace fs = std::filesystem;

namespace {

// The last n lines of a text.
std::string LastLines(const std::string& text, int n) {
  // A closing newline ends the last line and does not start another, so the search begins before
  // it. For "a\nb\nc\n" and n = 2 it stops at the newline after a and returns "b\nc\n"; a text
  // with fewer lines is returned whole.
  std::size_t at = text.size();
  if (at > 0 && text[at - 1] == '\n') --at;
  for (int k = 0; k < n && at != std::string::npos && at > 0; ++k) at = text.rfind('\n', at - 1);
  return at == std::string::npos ? text : text.substr(at + 1);
}

class DesignSimOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorlane-sim-designs-XXXXXX").string();
    // mkdtemp writes the folder's name over the X's in place, so it needs a writable copy that
    // ends in a null character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // A fatal failure in SetUp keeps the test body from running without a folder.
    ASSERT_NE(::mkdtemp(buffer.data()), nullptr);
    Folder = buffer.data();
  }
  void TearDown() override { fs::remove_all(Folder); }
  std::string PathOf(const std::string& name) const { return (Folder / name).string(); }

  // A self-organizing multi-fragment run of 35 ticks, saved as A.
  std::string SavedRun() {
    const std::string a = PathOf("a.net");
    const TSimRun run =
        RunSim({"--ticks", "35", "--demands", "auto", "--fragments", "multi", "--self-organization",
                "on", "--operations", "pmcrd", "--replication-level", "60", "--save", a});
    // ASSERT_EQ returns without a value and cannot stand in a function that returns a string, so a
    // failed run is only recorded here.
    EXPECT_EQ(run.Status, 0) << run.Err;
    return a;
  }

  fs::path Folder;
};

TEST_F(DesignSimOptions, ZeroTicksSaveTheDesignAsItWasRead) {
  const std::string a = SavedRun();
  const std::string b = PathOf("b.net");
  const TSimRun run = RunSim({"--network", a, "--ticks", "0", "--save", b});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // The file also holds the generator state, so loading and saving may not draw a random number.
  EXPECT_EQ(Contents(b), Contents(a));
}

// Running 20 ticks from a saved run gives what a run of 10 ticks, saved and run on for 10 more,
// gives: the same trace rows and the same final design.
TEST_F(DesignSimOptions, ARunInTwoHalvesEqualsOneRun) {
  const std::string a = SavedRun();
  const std::string whole = PathOf("whole.net");
  const std::string half = PathOf("half.net");
  const std::string halves = PathOf("halves.net");
  const std::string wholeTrace = PathOf("whole.csv");
  const std::string secondTrace = PathOf("second.csv");
  ASSERT_EQ(
      RunSim({"--network", a, "--ticks", "20", "--trace", wholeTrace, "--save", whole}).Status, 0);
  ASSERT_EQ(RunSim({"--network", a, "--ticks", "10", "--save", half}).Status, 0);
  ASSERT_EQ(
      RunSim({"--network", half, "--ticks", "10", "--trace", secondTrace, "--save", halves}).Status,
      0);
  // The second trace covers only the later ten ticks, so it is compared with the last ten rows of
  // the whole run; headers and earlier rows stay out.
  EXPECT_EQ(LastLines(Contents(secondTrace), 10), LastLines(Contents(wholeTrace), 10));
  EXPECT_EQ(Contents(halves), Contents(whole));
}

// Options given with --network change what they name and leave the rest of the design alone.
TEST_F(DesignSimOptions, OptionsChangeOnlyWhatTheyName) {
  const std::string a = SavedRun();
  const std::string changed = PathOf("changed.net");
  // An empty --operations is given as well, although SavedRun ran with pmcrd; the final comparison
  // allows it no effect on the saved text.
  ASSERT_EQ(RunSim({"--network", a, "--ticks", "0", "--update-ratio", "20", "--operations", "",
                    "--save", changed})
                .Status,
            0);
  const std::string before = Contents(a);
  const std::string after = Contents(changed);
  EXPECT_NE(before.find("\"update_ratio\": 50,"), std::string::npos);
  EXPECT_NE(after.find("\"update_ratio\": 20,"), std::string::npos);
  std::string restored = after;
  // 19 is the length of the searched text, quotes and comma included. Putting the old ratio back
  // must give the first file again, which proves that nothing else changed.
  restored.replace(restored.find("\"update_ratio\": 20,"), 19, "\"update_ratio\": 50,");
  EXPECT_EQ(restored, before);
}

// --seed replaces the generator state saved in a design, and only that: two designs that differ
// only in their saved state run the same with the same seed.
TEST_F(DesignSimOptions, SeedReplacesTheSavedGeneratorState) {
  const std::string a = SavedRun();
  std::string text = Contents(a);
  const std::string key = "\"random_state\": \"";
  const std::size_t at = text.find(key);
  ASSERT_NE(at, std::string::npos);
  const std::size_t from = at + key.size();
  // Only the characters between the quotes are replaced, so the two designs differ in nothing but
  // the state.
  const std::size_t to = text.find('"', from);
  text.replace(from, to - from, "12345");
  const std::string other = PathOf("other-state.net");
  std::ofstream(other, std::ios::binary) << text;

  // A trace written to "-" goes to standard output, which is what the lambda below returns for
  // comparison.
  const std::vector<std::string> run = {"--ticks", "30", "--trace", "-"};
  auto with = [&](const std::string& design, std::vector<std::string> extra) {
    std::vector<std::string> arguments = {"--network", design};
    arguments.insert(arguments.end(), run.begin(), run.end());
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const TSimRun result = RunSim(arguments);
    EXPECT_EQ(result.Status, 0) << result.Err;
    return result.Out;
  };
  EXPECT_NE(with(a, {}), with(other, {})) << "the saved state matters without a seed";
  EXPECT_EQ(with(a, {"--seed", "7"}), with(other, {"--seed", "7"}));
  // Guards against a seed that is accepted but ignored.
  EXPECT_NE(with(a, {"--seed", "7"}), with(a, {"--seed", "8"}));
}

TEST_F(DesignSimOptions, BadDesignsAndUnwritableSavesAreReported) {
  const std::string missing = PathOf("missing.net");
  TSimRun run = RunSim({"--network", missing, "--trace", PathOf("t.csv")});
  // Input that is refused gives status 2; a save that fails further down gives 1.
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "quorlane-sim: " + missing + ": cannot be read (No such file or directory)\n");
  EXPECT_FALSE(fs::exists(PathOf("t.csv")));

  const std::string broken = std::string(QUORLANE_DESIGN_FIXTURES) + "/broken/ten-nodes.net";
  run = RunSim({"--network", broken});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "quorlane-sim: " + broken +
                         ": network.nodes: has 10 nodes, but a network holds at most nine\n");

  const std::string nowhere = PathOf("no-folder/run.net");
  run = RunSim({"--ticks", "5", "--save", nowhere, "--trace", PathOf("t.csv")});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "quorlane-sim: " + nowhere + ": cannot be saved (No such file or directory)\n");
  // The path is shared with the first case, so this check relies on that run having left no trace
  // file either.
  EXPECT_FALSE(fs::exists(PathOf("t.csv"))) << "no tick runs and no output stays";

  // Both options would write to one path, so the clash is refused as a usage error.
  run = RunSim({"--save", PathOf("same"), "--state", PathOf("same")});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err,
            "quorlane-sim: --save and --state name the same file '" + PathOf("same") + "'\n");
}

}  // namespace
