#include "app/experiment/output_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/experiment/experiment_error.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const std::string& folder, const std::string& why) {
  throw TExperimentError(folder + ": cannot hold the results (" + why + ")");
}

}  // namespace

void CheckOutputFolder(const std::string& folder) {
  std::error_code error;
  fs::path probeIn = fs::absolute(folder, error);
  if (error) Refuse(folder, error.message());
  // The nearest part of the path that exists must be a folder.
  while (!fs::exists(fs::symlink_status(probeIn, error)) && probeIn.has_parent_path() &&
         probeIn != probeIn.parent_path()) {
    probeIn = probeIn.parent_path();
  }
  if (!fs::is_directory(probeIn, error)) {
    Refuse(folder, probeIn.string() + " is not a folder");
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
