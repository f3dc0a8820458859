#include "app/experiment/output_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/experiment/experiment_error.h"
#include "design/quoted_text.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const std::string& folder, const std::string& why) {
  throw TExperimentError(QuotedText::Path(folder) + ": cannot hold the results (" + why + ")");
}

// Room left in a path for the names the results use inside the folder ("plots/...-by-....svg",
// with a temporary file's ".saving-XXXXXX"); more than the longest of them.
constexpr std::size_t InnerNameRoom = 128;

// The folders still to be made must have names the file system takes, and the results' paths
// inside must stay within the system's limit.
void CheckNames(const std::string& folder, const fs::path& absolute, const fs::path& existing) {
  long nameMax = ::pathconf(existing.c_str(), _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = NAME_MAX;
  const fs::path missing = absolute.lexically_relative(existing);
  for (const fs::path& part : missing) {
    if (part.string().size() > static_cast<std::size_t>(nameMax)) {
      Refuse(folder, std::strerror(ENAMETOOLONG));
    }
  }
  if (absolute.string().size() + InnerNameRoom >= PATH_MAX) {
    Refuse(folder, std::strerror(ENAMETOOLONG));
  }
}

}  // namespace

void CheckOutputFolder(const std::string& folder) {
  std::error_code error;
  const fs::path absolute = fs::absolute(folder, error);
  if (error) Refuse(folder, error.message());
  fs::path probeIn = absolute;
  // The nearest part of the path that exists must be a folder.
  while (!fs::exists(fs::symlink_status(probeIn, error)) && probeIn.has_parent_path() &&
         probeIn != probeIn.parent_path()) {
    probeIn = probeIn.parent_path();
  }
  if (!fs::is_directory(probeIn, error)) {
    Refuse(folder, QuotedText::Path(probeIn.string()) + " is not a folder");
  }
  CheckNames(folder, absolute, probeIn);
  // The folders the results go into, where the output folder has them already.
  if (probeIn == absolute) {
    for (const char* inner : {"runs", "plots", "slurm"}) {
      const fs::path path = absolute / inner;
      const auto status = fs::symlink_status(path, error);
      if (fs::exists(status) && !fs::is_directory(fs::status(path, error))) {
        Refuse(folder, QuotedText::Path(path.string()) + " is not a folder");
      }
    }
  }
  std::string pattern = (probeIn / ".quorlane-experiment-probe-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int probe = ::mkstemp(name.data());
  if (probe < 0) Refuse(folder, std::strerror(errno));
  ::close(probe);
  ::unlink(name.data());
}

void MakeOutputFolder(const std::string& folder) {
  std::error_code error;
  fs::create_directories(fs::path(folder) / "runs", error);
  if (error) Refuse(folder, error.message());
}
