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
  fs::create_symlink(PathOf("new-through-link.csv"), PathOf("dangling"));
  const std::string spelled = (Folder / "." / "input.net").string();
  // Files that do not exist yet, under spellings relative to this process's folder and not.
  const std::string relative = fs::relative(PathOf("a.csv")).string();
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
      {{"--trace", relative, "--state", "./" + relative},
       "--trace and --state name the same file '" + relative + "'"},
      {{"--trace", relative, "--save", PathOf("a.csv")},
       "--save and --trace name the same file '" + PathOf("a.csv") + "'"},
      {{"--trace", PathOf("no-folder/../a.csv"), "--state", relative},
       "--trace and --state name the same file '" + PathOf("no-folder/../a.csv") + "'"},
      {{"--state", PathOf("dangling"), "--trace", PathOf("new-through-link.csv")},
       "--trace and --state name the same file '" + PathOf("new-through-link.csv") + "'"},
      {{"--trace", "-", "--state", "-"}, "--trace and --state both name standard output '-'"},
      {{"--save", "-"},
       "--save: '-' would be standard output, which takes no design (./- names a file called -)"},
  };
  for (const auto& item : cases) {
    const TSimRun run = RunSim(item.Arguments);
    EXPECT_EQ(run.Status, 2) << item.Message;
    EXPECT_EQ(run.Err, "quorlane-sim: " + item.Message + "\n");
    EXPECT_EQ(Contents(Input), InputText) << item.Message;
  }
  for (const char* name : {"out", "a.csv", "new-through-link.csv", "-"}) {
    EXPECT_FALSE(fs::exists(PathOf(name))) << name;
  }
  EXPECT_FALSE(fs::exists("-"));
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

// An output whose owner cannot be kept (another user's file in a folder everyone may write to)
// is refused before the first tick, as a save is, not after the whole run: nothing is written.
// Runs quorlane-sim as another user, which needs the superuser.
TEST_F(RunnerOutputs, AnOutputWhoseOwnerCannotBeKeptIsRefusedBeforeTheFirstTick) {
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "needs the superuser and setpriv to run as another user";
  }
  fs::permissions(Folder, fs::perms::all | fs::perms::sticky_bit);
  for (const char* option : {"--trace", "--state"}) {
    const std::string theirs = PathOf(std::string("theirs") + option);
    WriteFile(theirs, "root's own\n");
    fs::permissions(theirs, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                ~fs::perms::others_exec);
    const std::string other = PathOf(std::string("other") + option);
    const std::string errors = PathOf("errors");
    const std::string command =
        std::string("/usr/bin/setpriv --reuid=4321 --regid=4321 --clear-groups ") +
        QUORLANE_SIM_PATH + " --ticks 100 " + option + " '" + theirs + "' " +
        (std::string(option) == "--trace" ? "--state" : "--trace") + " '" + other + "' 2>'" +
        errors + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << option << ' ' << status;
    EXPECT_EQ(Contents(errors), "quorlane-sim: " + theirs +
                                    ": cannot be saved (its owner and group cannot be kept: "
                                    "Operation not permitted)\n");
    EXPECT_EQ(Contents(theirs), "root's own\n");
    EXPECT_FALSE(fs::exists(other)) << option << ": the run went on";
    fs::remove(errors);
  }
}

// A symbolic link that another user planted under an output's name is not followed, so root's
// run cannot be aimed at a file only root may write. Giving a link away needs the superuser.
TEST_F(RunnerOutputs, ALinkThatAnotherUserOwnsIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the right to give a link to another user";
  fs::permissions(Folder, fs::perms::all | fs::perms::sticky_bit);
  const std::string protectedFile = PathOf("root-only");
  WriteFile(protectedFile, "root's own\n");
  fs::permissions(protectedFile, fs::perms::owner_read | fs::perms::owner_write);
  const std::string link = PathOf("trace.csv");
  fs::create_symlink(protectedFile, link);
  ASSERT_EQ(::lchown(link.c_str(), 4321, 4321), 0);
  for (const char* option : {"--save", "--trace", "--state"}) {
    const TSimRun run = RunSim({"--ticks", "3", option, link});
    EXPECT_EQ(run.Status, 1) << option;
    EXPECT_EQ(run.Err, "quorlane-sim: " + link +
                           ": cannot be saved (it is a symbolic link that another user owns; "
                           "name the file it points to)\n");
    EXPECT_EQ(Contents(protectedFile), "root's own\n") << option;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << option;
  }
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
