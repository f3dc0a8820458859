#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim_run.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The outputs of the runner: where they may be written, and what a failure leaves behind.
class RunnerOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorlane-sim-outputs-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(::mkdtemp(buffer.data()), nullptr);
    Folder = buffer.data();
    Input = PathOf("input.net");
    ASSERT_EQ(RunSim({"--ticks", "3", "--save", Input}).Status, 0);
    InputText = Contents(Input);
  }
  void TearDown() override { fs::remove_all(Folder); }
  std::string PathOf(const std::string& name) const { return (Folder / name).string(); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path Folder;
  std::string Input;
  std::string InputText;
};

// No output may overwrite the design the run starts from or another output, whatever the
// spelling: one line, exit status 2, and the input as it was.
TEST_F(RunnerOutputs, NoOutputNamesTheInputOrAnotherOutput) {
  fs::create_symlink(Input, PathOf("link.net"));
  fs::create_hard_link(Input, PathOf("hard.net"));
  const std::string spelled = (Folder / "." / "input.net").string();
  const struct {
    std::vector<std::string> Arguments;
    std::string Message;
  } cases[] = {
      {{"--network", Input, "--trace", Input}, "--trace names the --network input '" + Input + "'"},
      {{"--network", Input, "--state", spelled},
       "--state names the --network input '" + spelled + "'"},
      {{"--network", Input, "--save", Input}, "--save names the --network input '" + Input + "'"},
      {{"--network", Input, "--state", PathOf("link.net")},
       "--state names the --network input '" + PathOf("link.net") + "'"},
      {{"--network", PathOf("hard.net"), "--trace", Input},
       "--trace names the --network input '" + Input + "'"},
      {{"--trace", PathOf("out"), "--save", PathOf("out")},
       "--save and --trace name the same file '" + PathOf("out") + "'"},
  };
  for (const auto& item : cases) {
    const TSimRun run = RunSim(item.Arguments);
    EXPECT_EQ(run.Status, 2) << item.Message;
    EXPECT_EQ(run.Err, "quorlane-sim: " + item.Message + "\n");
    EXPECT_EQ(Contents(Input), InputText) << item.Message;
  }
  EXPECT_FALSE(fs::exists(PathOf("out")));
}

// A device or a pipe named as an output is refused, not replaced by a regular file (as the
// superuser, --save /dev/null would otherwise replace the system's /dev/null).
TEST_F(RunnerOutputs, OnlyRegularFilesAndNewNamesAreWritten) {
  const std::string pipe = PathOf("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A reader keeps a writer that opens the pipe from blocking.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::vector<std::string> specials = {pipe};
  const std::string device = PathOf("null");
  if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) specials.push_back(device);
  for (const std::string& special : specials) {
    for (const char* option : {"--save", "--trace", "--state"}) {
      const TSimRun run = RunSim({"--ticks", "2", option, special});
      EXPECT_EQ(run.Status, 1) << option << ' ' << special;
      EXPECT_EQ(run.Err,
                "quorlane-sim: " + special + ": cannot be saved (it is not a regular file)\n");
      struct stat status {};
      ASSERT_EQ(::lstat(special.c_str(), &status), 0);
      EXPECT_FALSE(S_ISREG(status.st_mode)) << special << " was replaced by " << option;
    }
  }
  ::close(reader);
}

// A trace and a state that cannot be written to the end (here: the file size limit, as on a
// full disk) keep the previous files, leave no temporary file and say why.
TEST_F(RunnerOutputs, AFailedWriteKeepsThePreviousOutputsAndSaysWhy) {
  const std::string trace = PathOf("trace.csv");
  const std::string state = PathOf("state.json");
  WriteFile(trace, "earlier trace\n");
  WriteFile(state, "earlier state\n");

  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const TSimRun run = RunSim({"--ticks", "200", "--trace", trace, "--state", state});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "quorlane-sim: " + trace + ": cannot be saved (File too large)\n" +
                         "quorlane-sim: " + state + ": cannot be saved (File too large)\n");
  EXPECT_EQ(Contents(trace), "earlier trace\n");
  EXPECT_EQ(Contents(state), "earlier state\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"input.net", "state.json", "trace.csv"}));
}

// Outputs replace what was there only at the end, and completely.
TEST_F(RunnerOutputs, ASuccessfulRunReplacesTheOutputs) {
  const std::string trace = PathOf("trace.csv");
  WriteFile(trace, "an earlier trace that is longer than the new one, line after line\n");
  const TSimRun run = RunSim({"--ticks", "1", "--trace", trace});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string text = Contents(trace);
  EXPECT_EQ(text.rfind("tick,response,resource,", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"input.net", "trace.csv"}));
}

// A run whose result could not be saved is refused before its first tick, instead of failing
// after it: here histories longer than a design holds.
TEST_F(RunnerOutputs, ARunThatCouldNotBeSavedIsRefusedBeforeTheFirstTick) {
  const std::string saved = PathOf("after.net");
  const std::string trace = PathOf("trace.csv");
  const TSimRun run =
      RunSim({"--network", Input, "--ticks", "9999998", "--save", saved, "--trace", trace});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err,
            "quorlane-sim: --ticks: 9999998 ticks would make the histories longer than a design "
            "holds (10000001 entries, at most 10000000), so the result could not be saved\n");
  EXPECT_FALSE(fs::exists(saved));
  EXPECT_FALSE(fs::exists(trace));
}

}  // namespace
