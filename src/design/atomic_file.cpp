#include "design/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <streambuf>
#include <system_error>
#include <vector>

#include "design/error.h"
#include "design/output_target.h"
#include "design/quoted_text.h"

namespace {

constexpr const char* TemporaryMark = ".saving-";
constexpr std::size_t TemporarySuffixLength = 6;

std::string Reason(int error) {
  return std::generic_category().message(error);
}

[[noreturn]] void FailWrite(const std::string& path, const std::string& why) {
  throw TDesignError(QuotedText::Path(path) + ": cannot be saved (" + why + ")");
}

std::string TemporaryPrefix(const TOutputTarget& target) {
  return "." + target.Name() + TemporaryMark;
}

// A temporary file of an earlier save that was killed before its end: nobody holds its lock.
// A save in progress holds it until it is done, so its file is left alone.
void RemoveIfAbandoned(int folder, const std::string& name) {
  const int handle = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (handle < 0) return;
  struct stat opened {};
  struct stat named {};
  if (::fstat(handle, &opened) == 0 && S_ISREG(opened.st_mode) &&
      ::flock(handle, LOCK_EX | LOCK_NB) == 0 &&
      ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
    ::unlinkat(folder, name.c_str(), 0);
  }
  ::close(handle);
}

void RemoveAbandonedTemporaries(const TOutputTarget& target) {
  const std::string prefix = TemporaryPrefix(target);
  const int listing = ::openat(target.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* folder = ::fdopendir(listing);
  if (folder == nullptr) {
    ::close(listing);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.size() == prefix.size() + TemporarySuffixLength &&
        name.compare(0, prefix.size(), prefix) == 0) {
      names.push_back(name);
    }
  }
  ::closedir(folder);
  for (const std::string& name : names) RemoveIfAbandoned(target.Folder(), name);
}

// Gives the new file the owner and group of the file it replaces. Done as soon as the file is
// made, so that a save that could not keep them is refused before any work is spent on it.
void KeepOwner(const std::string& path, int handle, const TOutputTarget& target) {
  struct stat made {};
  if (::fstat(handle, &made) != 0) FailWrite(path, Reason(errno));
  const struct stat& old = target.Status();
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
      ::fchown(handle, old.st_uid, old.st_gid) != 0) {
    FailWrite(path, "its owner and group cannot be kept: " + Reason(errno));
  }
}

// The permissions a new file gets from the user's umask, read without changing it (changing
// it, even for a moment, would show in other threads' new files).
mode_t NewFileMode() {
  mode_t mask = 022;
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof(line), status) != nullptr) {
      unsigned int value = 0;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value & 0777);
        break;
      }
    }
    std::fclose(status);
  }
  return 0666 & ~mask;
}

// Creates a new temporary file for target and returns its descriptor and name. Only its owner
// may read it while it is written: a trace that ends up private never shows through a file
// everyone may open. It gets the final permissions when it takes the old file's place.
int CreateTemporary(const std::string& path, const TOutputTarget& target, std::string& name) {
  static constexpr char Letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 chance(std::random_device{}() ^
                                      static_cast<std::uint64_t>(::getpid()));
  const std::string prefix = TemporaryPrefix(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix;
    for (std::size_t k = 0; k < TemporarySuffixLength; ++k) {
      name += Letters[chance() % (sizeof(Letters) - 1)];
    }
    const int handle = ::openat(target.Folder(), name.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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
  std::unique_ptr<TOutputTarget> Target;
  std::string TemporaryName;
  int Handle = -1;
  bool Committed = false;
  std::unique_ptr<TDescriptorBuffer> Buffer;
  std::unique_ptr<std::ostream> Out;
};

TAtomicFile::TAtomicFile(const std::string& path)
    : PathName(path), State(std::make_unique<TState>()) {
  State->Target = std::make_unique<TOutputTarget>(path);
  const TOutputTarget& target = *State->Target;
  RemoveAbandonedTemporaries(target);
  // The lock tells a later save that this file is in use. Another save that cleans up between
  // creation and flock may remove the name, so the name is checked and the file made anew then.
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::string name;
    const int handle = CreateTemporary(path, target, name);
    ::flock(handle, LOCK_EX);
    struct stat opened {};
    struct stat named {};
    if (::fstat(handle, &opened) == 0 &&
        ::fstatat(target.Folder(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      State->Handle = handle;
      State->TemporaryName = name;
      break;
    }
    ::close(handle);
  }
  if (State->Handle < 0) FailWrite(path, "the temporary file kept disappearing");
  if (target.Exists()) KeepOwner(path, State->Handle, target);
  State->Buffer = std::make_unique<TDescriptorBuffer>(State->Handle);
  State->Out = std::make_unique<std::ostream>(State->Buffer.get());
}

TAtomicFile::~TAtomicFile() {
  if (State->Handle >= 0) ::close(State->Handle);
  if (!State->Committed && !State->TemporaryName.empty()) {
    ::unlinkat(State->Target->Folder(), State->TemporaryName.c_str(), 0);
  }
}

std::ostream& TAtomicFile::Stream() {
  return *State->Out;
}

void TAtomicFile::Commit() {
  State->Out->flush();
  if (const int error = State->Buffer->Error(); error != 0) FailWrite(PathName, Reason(error));
  if (!*State->Out) FailWrite(PathName, "the text could not be written");
  const int handle = State->Handle;
  const TOutputTarget& target = *State->Target;
  // The new file takes the old one's place for everyone who used it: same owner and group (kept
  // when the file was made), same permissions; a new file gets those of the user's umask.
  const mode_t mode = target.Exists() ? target.Status().st_mode & 07777 : NewFileMode();
  if (::fchmod(handle, mode) != 0) FailWrite(PathName, Reason(errno));
  if (::fsync(handle) != 0) FailWrite(PathName, Reason(errno));
  // Renamed while still open, so the lock keeps a concurrent clean-up away until the end; in
  // the folder opened at the start, onto the name found then.
  if (::renameat(target.Folder(), State->TemporaryName.c_str(), target.Folder(),
                 target.Name().c_str()) != 0) {
    FailWrite(PathName, Reason(errno));
  }
  State->Committed = true;
  State->Handle = -1;
  ::close(handle);
  // Make the rename itself durable.
  const int folderHandle = ::openat(target.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderHandle >= 0) {
    ::fsync(folderHandle);
    ::close(folderHandle);
  }
}

void TAtomicFile::Check(const std::string& path) {
  const TOutputTarget target(path);
  std::string name;
  const int handle = CreateTemporary(path, target, name);
  try {
    if (target.Exists()) KeepOwner(path, handle, target);
  } catch (...) {
    ::close(handle);
    ::unlinkat(target.Folder(), name.c_str(), 0);
    throw;
  }
  ::close(handle);
  ::unlinkat(target.Folder(), name.c_str(), 0);
}
