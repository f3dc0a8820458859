#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "decisions/fuzzy_decisions.h"
#include "design/atomic_file.h"
#include "design/error.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

class DesignSave : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorlane-design-save-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(::mkdtemp(buffer.data()), nullptr);
    Folder = buffer.data();
    Session = TDesignSession::New();
  }
  void TearDown() override { fs::remove_all(Folder); }

  std::string PathOf(const std::string& name) const { return (Folder / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // What a failed save said, or empty when it went through.
  std::string SaveError(const std::string& path) {
    try {
      TDesignWriter::Save(*Session->Simulation, path);
    } catch (const TDesignError& error) {
      return error.what();
    }
    return {};
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path Folder;
  std::unique_ptr<TDesignSession> Session;
};

TEST_F(DesignSave, WritesTheDesignAndLeavesNothingElse) {
  const std::string path = PathOf("run.net");
  ASSERT_EQ(SaveError(path), "");
  EXPECT_EQ(FirstDifference(Session->Text(), Contents(path)), "");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"run.net"});

  TSimulationSettings settings;
  TRandom random;
  const TLoadedDesign loaded = TDesignReader::Load(path, settings, random, FuzzyDecisionModels());
  loaded.ApplyProgramState(settings, random);
  EXPECT_EQ(FirstDifference(Session->Text(), TDesignWriter::ToText(*loaded.Simulation)), "");
}

TEST_F(DesignSave, ReplacingKeepsTheFilesPermissionsAndSymbolicLinks) {
  const std::string target = PathOf("kept.net");
  const std::string link = PathOf("link.net");
  { std::ofstream(target) << "old"; }
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(target, link);

  ASSERT_EQ(SaveError(link), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(FirstDifference(Session->Text(), Contents(target)), "");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Places nobody can write to, even as the superuser.
TEST_F(DesignSave, UnwritablePlacesAreReportedAndNothingIsCreated) {
  { std::ofstream(PathOf("plain-file")) << "x"; }
  fs::create_directory(PathOf("folder.net"));
  const struct {
    std::string Path;
    std::string Reason;
  } places[] = {
      {PathOf("missing-folder/run.net"), "No such file or directory"},
      {PathOf("plain-file/run.net"), "Not a directory"},
      {PathOf("folder.net"), "it is a folder"},
  };
  for (const auto& place : places) {
    EXPECT_EQ(SaveError(place.Path), place.Path + ": cannot be saved (" + place.Reason + ")");
  }
  auto entries = FolderEntries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"folder.net", "plain-file"}));
}

// A write that breaks off half-way (here: the file size limit) leaves the old design as it was
// and no temporary file behind.
TEST_F(DesignSave, AFailedWriteKeepsThePreviousFile) {
  const std::string path = PathOf("previous.net");
  ASSERT_EQ(SaveError(path), "");
  const std::string before = Contents(path);
  Session->Run(3);

  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = SaveError(path);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(error, path + ": cannot be saved (File too large)");
  EXPECT_EQ(FirstDifference(before, Contents(path)), "");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"previous.net"});
}

// A model that holds something no design can (not a number) is refused before the file is
// touched, so every design that is saved opens again.
TEST_F(DesignSave, ADesignThatWouldNotOpenIsNotWritten) {
  const std::string path = PathOf("previous.net");
  ASSERT_EQ(SaveError(path), "");
  const std::string before = Contents(path);
  Session->Network().Nodes()[0]->Utilization = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(SaveError(path),
            path + ": cannot be saved (the design holds a value that is not a number)");
  EXPECT_EQ(FirstDifference(before, Contents(path)), "");
}

// A new file gets the permissions any new file of the user gets (0666 less the umask), and
// saving leaves the umask alone (other threads of the program create files meanwhile).
TEST_F(DesignSave, ANewFileFollowsTheUmask) {
  const mode_t previous = ::umask(027);
  const std::string path = PathOf("new.net");
  const std::string error = SaveError(path);
  const mode_t during = ::umask(previous);
  ASSERT_EQ(error, "");
  EXPECT_EQ(during, 027);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The temporary file of a save is its owner's alone while it is written, however the file ends
// up: another user cannot read through it what the final permissions would deny them.
TEST_F(DesignSave, TheTemporaryFileIsPrivateUntilItTakesTheOldOnesPlace) {
  const mode_t previous = ::umask(022);
  const std::string kept = PathOf("kept.csv");
  { std::ofstream(kept) << "old"; }
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read);
  const struct {
    std::string Path;
    fs::perms Final;
  } cases[] = {
      {PathOf("new.csv"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read},
      {kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                 fs::perms::group_write | fs::perms::others_read},
  };
  for (const auto& item : cases) {
    TAtomicFile file(item.Path);
    file.Stream() << "new";
    std::vector<fs::path> temporaries;
    for (const auto& entry : fs::directory_iterator(Folder)) {
      if (entry.path().filename().string().find(".saving-") != std::string::npos) {
        temporaries.push_back(entry.path());
      }
    }
    ASSERT_EQ(temporaries.size(), 1u) << item.Path;
    EXPECT_EQ(fs::status(temporaries[0]).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << item.Path;
    file.Commit();
    EXPECT_EQ(fs::status(item.Path).permissions() & fs::perms::all, item.Final) << item.Path;
    EXPECT_EQ(Contents(item.Path), "new");
  }
  ::umask(previous);
}

// A symbolic link that another user owns is not followed by a save: someone who may write to a
// shared folder could otherwise aim the save, root's as well, at any file. It is refused, and
// both the link and the file it points to stay as they were. Giving a link to another user
// needs the superuser.
TEST_F(DesignSave, ASymbolicLinkThatAnotherUserOwnsIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the right to give a link to another user";
  const fs::path shared = Folder / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const std::string protectedFile = PathOf("root-only.conf");
  { std::ofstream(protectedFile) << "root's own"; }
  fs::permissions(protectedFile, fs::perms::owner_read | fs::perms::owner_write);
  for (const char* name : {"planted.net", "chain.net"}) {
    const std::string link = (shared / name).string();
    fs::create_symlink(
        std::string(name) == "chain.net" ? (shared / "planted.net").string() : protectedFile, link);
    ASSERT_EQ(::lchown(link.c_str(), 4321, 4321), 0);
  }
  // A link of the user's own that leads to one of another user's is refused as well.
  const std::string own = (shared / "own.net").string();
  fs::create_symlink(shared / "planted.net", own);
  for (const std::string& path :
       {(shared / "planted.net").string(), (shared / "chain.net").string(), own}) {
    EXPECT_EQ(SaveError(path), path +
                                   ": cannot be saved (it is a symbolic link that another "
                                   "user owns; name the file it points to)");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
  }
  EXPECT_EQ(Contents(protectedFile), "root's own");
  EXPECT_EQ(fs::status(protectedFile).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(shared)) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"chain.net", "own.net", "planted.net"}));
}

// Something that is not a regular file is refused and stays what it is.
TEST_F(DesignSave, DevicesAndPipesAreRefusedAndKept) {
  const std::string pipe = PathOf("pipe.net");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::vector<std::string> specials = {pipe};
  const std::string device = PathOf("null.net");
  if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) specials.push_back(device);
  const std::string link = PathOf("link-to-pipe.net");
  fs::create_symlink(pipe, link);
  specials.push_back(link);
  for (const std::string& special : specials) {
    EXPECT_EQ(SaveError(special), special + ": cannot be saved (it is not a regular file)");
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
  if (specials.size() == 3) {
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device)));
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
}

// A replaced file keeps its owner and group. Only the superuser may give a file to another
// user, so the test needs that right.
TEST_F(DesignSave, ReplacingKeepsTheFilesOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the right to give files to other users";
  const std::string path = PathOf("shared.net");
  { std::ofstream(path) << "old"; }
  ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
  ASSERT_EQ(SaveError(path), "");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4322u);
  EXPECT_EQ(FirstDifference(Session->Text(), Contents(path)), "");
}

// A save killed before its end leaves its temporary file; the next save of the same design
// removes it. The temporary file of a save still in progress (it holds its lock) and those of
// other designs stay.
TEST_F(DesignSave, TemporaryFilesOfKilledSavesAreRemoved) {
  const std::string abandoned = PathOf(".run.net.saving-a1B2c3");
  const std::string inProgress = PathOf(".run.net.saving-Z9y8X7");
  const std::string otherDesign = PathOf(".other.net.saving-a1B2c3");
  for (const std::string& name : {abandoned, inProgress, otherDesign}) {
    std::ofstream(name) << "part of a design";
  }
  const int held = ::open(inProgress.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_EQ(SaveError(PathOf("run.net")), "");
  ::close(held);
  auto entries = FolderEntries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{".other.net.saving-a1B2c3", ".run.net.saving-Z9y8X7",
                                               "run.net"}));
}

}  // namespace
