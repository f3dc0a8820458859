#include "design/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <streambuf>
#include <system_error>
#include <vector>

#include "design/error.h"
#include "design/quoted_text.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* TemporaryMark = ".saving-";
constexpr std::size_t TemporarySuffixLength = 6;

std::string Reason(int error) {
  return std::generic_category().message(error);
}

[[noreturn]] void FailWrite(const std::string& path, const std::string& why) {
  throw TDesignError(QuotedText::Path(path) + ": cannot be saved (" + why + ")");
}

// Where a save to path really writes: the file a symbolic link names, and its folder.
struct TTarget {
  fs::path File;
  fs::path Folder;
  bool Exists = false;
  struct stat Status {};
};

TTarget Resolve(const std::string& path) {
  if (path.empty()) FailWrite(path, "no file name");
  TTarget target;
  target.File = path;
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(target.File, error))) {
    const fs::path resolved = fs::weakly_canonical(target.File, error);
    if (!error) target.File = resolved;
  }
  target.Folder = target.File.parent_path();
  if (target.Folder.empty()) target.Folder = ".";
  if (::stat(target.File.c_str(), &target.Status) == 0) {
    target.Exists = true;
    if (S_ISDIR(target.Status.st_mode)) FailWrite(path, "it is a folder");
    if (!S_ISREG(target.Status.st_mode)) FailWrite(path, "it is not a regular file");
  } else if (errno != ENOENT) {
    FailWrite(path, Reason(errno));
  }
  return target;
}

std::string TemporaryPrefix(const TTarget& target) {
  return "." + target.File.filename().string() + TemporaryMark;
}

// A temporary file of an earlier save that was killed before its end: nobody holds its lock.
// A save in progress holds it until it is done, so its file is left alone.
void RemoveIfAbandoned(const fs::path& file) {
  const int handle = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (handle < 0) return;
  struct stat opened {};
  struct stat named {};
  if (::fstat(handle, &opened) == 0 && S_ISREG(opened.st_mode) &&
      ::flock(handle, LOCK_EX | LOCK_NB) == 0 && ::lstat(file.c_str(), &named) == 0 &&
      named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
    ::unlink(file.c_str());
  }
  ::close(handle);
}

void RemoveAbandonedTemporaries(const TTarget& target) {
  const std::string prefix = TemporaryPrefix(target);
  DIR* folder = ::opendir(target.Folder.c_str());
  if (folder == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.size() == prefix.size() + TemporarySuffixLength &&
        name.compare(0, prefix.size(), prefix) == 0) {
      names.push_back(name);
    }
  }
  ::closedir(folder);
  for (const std::string& name : names) RemoveIfAbandoned(target.Folder / name);
}

// Gives the new file the owner and group of the file it replaces.
void KeepOwner(const std::string& path, int handle, const TTarget& target) {
  struct stat made {};
  if (::fstat(handle, &made) != 0) FailWrite(path, Reason(errno));
  if ((made.st_uid != target.Status.st_uid || made.st_gid != target.Status.st_gid) &&
      ::fchown(handle, target.Status.st_uid, target.Status.st_gid) != 0) {
    FailWrite(path, "its owner and group cannot be kept: " + Reason(errno));
  }
}

// Creates a new temporary file for target and returns its descriptor and name. It is made
// with mode 0666 for the system to apply the user's umask (and a folder's default ACL), as for
// any new file; reading the umask would mean changing it, which other threads would see.
int CreateTemporary(const std::string& path, const TTarget& target, std::string& name) {
  static constexpr char Letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 chance(std::random_device{}() ^
                                      static_cast<std::uint64_t>(::getpid()));
  const std::string prefix = (target.Folder / TemporaryPrefix(target)).string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix;
    for (std::size_t k = 0; k < TemporarySuffixLength; ++k) {
      name += Letters[chance() % (sizeof(Letters) - 1)];
    }
    const int handle = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle >= 0) return handle;
    if (errno != EEXIST) FailWrite(path, Reason(errno));
  }
  FailWrite(path, "no free name for a temporary file");
}

// Writes to a descriptor through a buffer and remembers the first error.
class TDescriptorBuffer : public std::streambuf {
 public:
  explicit TDescriptorBuffer(int handle) : Handle(handle) {
    setp(Buffer.data(), Buffer.data() + Buffer.size());
  }
  int Error() const { return WriteError; }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const char* next = pbase();
    while (next < pptr() && WriteError == 0) {
      const ssize_t written = ::write(Handle, next, static_cast<std::size_t>(pptr() - next));
      if (written < 0) {
        if (errno != EINTR) WriteError = errno;
        continue;
      }
      next += written;
    }
    setp(Buffer.data(), Buffer.data() + Buffer.size());
    return WriteError == 0;
  }

  int Handle;
  int WriteError = 0;
  std::array<char, 65536> Buffer{};
};

}  // namespace

class TAtomicFile::TState {
 public:
  TTarget Target;
  std::string TemporaryName;
  int Handle = -1;
  bool Committed = false;
  std::unique_ptr<TDescriptorBuffer> Buffer;
  std::unique_ptr<std::ostream> Out;
};

TAtomicFile::TAtomicFile(const std::string& path)
    : PathName(path), State(std::make_unique<TState>()) {
  State->Target = Resolve(path);
  RemoveAbandonedTemporaries(State->Target);
  // The lock tells a later save that this file is in use. Another save that cleans up between
  // creation and flock may remove the name, so the name is checked and the file made anew then.
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::string name;
    const int handle = CreateTemporary(path, State->Target, name);
    ::flock(handle, LOCK_EX);
    struct stat opened {};
    struct stat named {};
    if (::fstat(handle, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      State->Handle = handle;
      State->TemporaryName = name;
      break;
    }
    ::close(handle);
  }
  if (State->Handle < 0) FailWrite(path, "the temporary file kept disappearing");
  State->Buffer = std::make_unique<TDescriptorBuffer>(State->Handle);
  State->Out = std::make_unique<std::ostream>(State->Buffer.get());
}

TAtomicFile::~TAtomicFile() {
  if (State->Handle >= 0) ::close(State->Handle);
  if (!State->Committed && !State->TemporaryName.empty()) ::unlink(State->TemporaryName.c_str());
}

std::ostream& TAtomicFile::Stream() {
  return *State->Out;
}

void TAtomicFile::Commit() {
  State->Out->flush();
  if (const int error = State->Buffer->Error(); error != 0) FailWrite(PathName, Reason(error));
  if (!*State->Out) FailWrite(PathName, "the text could not be written");
  const int handle = State->Handle;
  const TTarget& target = State->Target;
  if (target.Exists) {
    // The new file takes the old one's place for everyone who used it: same owner and group,
    // same permissions. Where the owner cannot be kept (another user's file), the file is
    // left to its owner rather than silently taken over.
    KeepOwner(PathName, handle, target);
    if (::fchmod(handle, target.Status.st_mode & 07777) != 0) FailWrite(PathName, Reason(errno));
  }
  if (::fsync(handle) != 0) FailWrite(PathName, Reason(errno));
  // Renamed while still open, so the lock keeps a concurrent clean-up away until the end.
  if (::rename(State->TemporaryName.c_str(), target.File.c_str()) != 0) {
    FailWrite(PathName, Reason(errno));
  }
  State->Committed = true;
  State->Handle = -1;
  ::close(handle);
  // Make the rename itself durable.
  const int folderHandle = ::open(target.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderHandle >= 0) {
    ::fsync(folderHandle);
    ::close(folderHandle);
  }
}

void TAtomicFile::Check(const std::string& path) {
  const TTarget target = Resolve(path);
  std::string name;
  const int handle = CreateTemporary(path, target, name);
  try {
    if (target.Exists) KeepOwner(path, handle, target);
  } catch (...) {
    ::close(handle);
    ::unlink(name.c_str());
    throw;
  }
  ::close(handle);
  ::unlink(name.c_str());
}
