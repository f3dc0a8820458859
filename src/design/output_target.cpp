/*
 * Finds out which file a save to a given path would really write, following symbolic links one at
 * a time. Each round of the constructor opens the folder and examines the last name inside it
 * through that handle; a link starts another round with its target, a regular file or a free name
 * ends the search, and anything else throws TDesignError. The object keeps the last folder open
 * until it is destroyed. OutputIdentity uses it to name a path's destination and falls back to
 * path resolution when that fails.
 */
#include "design/output_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include "design/error.h"
#include "design/quoted_text.h"

namespace fs = std::filesystem;

namespace {

// As many links in a row as the system itself follows before it gives up (ELOOP).
constexpr int MaximumLinks = 40;

std::string Reason(int error) {
  return std::generic_category().message(error);
}

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw TDesignError(QuotedText::Path(path) + ": cannot be saved (" + why + ")");
}

// The absolute path of an open folder, as the system knows it.
std::string FolderPath(int handle, const fs::path& given) {
  std::vector<char> buffer(PATH_MAX + 1);
  const std::string link = "/proc/self/fd/" + std::to_string(handle);
  const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size() - 1);
  if (length > 0 && buffer[0] == '/')
    return std::string(buffer.data(), static_cast<std::size_t>(length));
  // Used when /proc gives no absolute path; the path is then worked out from the given name.
  std::error_code error;
  const fs::path absolute = fs::weakly_canonical(fs::absolute(given, error), error);
  return error ? given.lexically_normal().string() : absolute.string();
}

std::string ReadLink(int folder, const std::string& name, const std::string& path) {
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
  if (length < 0) Fail(path, Reason(errno));
  // readlinkat cuts a long target without reporting it, so a completely filled buffer counts as
  // too long.
  if (static_cast<std::size_t>(length) >= buffer.size()) Fail(path, Reason(ENAMETOOLONG));
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

TOutputTarget::TOutputTarget(const std::string& path) {
  if (path.empty()) Fail(path, "no file name");
  fs::path current = path;
  for (int links = 0;; ++links) {
    const std::string name = current.filename().string();
    fs::path folder = current.parent_path();
    // A bare name such as plan.json has no parent part and means the current folder.
    if (folder.empty()) folder = ".";
    if (name.empty() || name == "." || name == "..") {
      struct stat status {};
      if (::stat(current.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        Fail(path, "it is a folder");
      }
      Fail(path, "the name ends in a folder, not a file");
    }
    // The system's own walk to the folder, with its protection of links in shared folders.
    const int handle = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) Fail(path, Reason(errno));
    struct stat status {};
    if (::fstatat(handle, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      // Kept before close, which may change errno. ENOENT is no failure here: the file is simply
      // new.
      const int error = errno;
      if (error != ENOENT) {
        ::close(handle);
        Fail(path, Reason(error));
      }
    } else if (S_ISLNK(status.st_mode)) {
      // A link is followed only if it belongs to the effective user of this process.
      if (status.st_uid != ::geteuid()) {
        ::close(handle);
        Fail(path, "it is a symbolic link that another user owns; name the file it points to");
      }
      // `links` counts those already followed, so 40 are followed and the 41st fails.
      if (links == MaximumLinks) {
        ::close(handle);
        Fail(path, Reason(ELOOP));
      }
      std::string target;
      try {
        target = ReadLink(handle, name, path);
      } catch (...) {
        ::close(handle);
        throw;
      }
      ::close(handle);
      // A relative target counts from the folder holding the link: /data/plan pointing to old/plan
      // leads to /data/old/plan.
      current = fs::path(target).is_absolute() ? fs::path(target) : folder / target;
      continue;
    } else {
      Found = true;
      FileStatus = status;
      if (S_ISDIR(status.st_mode)) {
        ::close(handle);
        Fail(path, "it is a folder");
      }
      if (!S_ISREG(status.st_mode)) {
        ::close(handle);
        Fail(path, "it is not a regular file");
      }
    }
    // The object takes over the handle, which the destructor closes.
    FolderHandle = handle;
    FileName = name;
    FullPath = (fs::path(FolderPath(handle, folder)) / name).string();
    return;
  }
}

TOutputTarget::~TOutputTarget() {
  if (FolderHandle >= 0) ::close(FolderHandle);
}

std::string OutputIdentity(const std::string& path) {
  try {
    return TOutputTarget(path).Where();
  } catch (const TDesignError&) {
    // A name that cannot be saved to (its folder is missing, say): where it would be.
  }
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return path;
  // Resolves links in the part of the path that exists and keeps the rest as written.
  const fs::path where = fs::weakly_canonical(absolute, error);
  return (error ? absolute.lexically_normal() : where.lexically_normal()).string();
}
