#include "app/experiment/manifest.h"

#include <unistd.h>

#include <climits>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/experiment/experiment.h"
#include "app/experiment/experiment_plan.h"
#include "version/version.h"

namespace {

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof(name) - 1) != 0) return "unknown";
  return name;
}

}  // namespace

std::string ManifestJson(const TExperiment& experiment, const TExperimentPlan& plan,
                         const std::vector<std::string>& command) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::absolute(experiment.FilePath, error);
  nlohmann::ordered_json manifest;
  manifest["program"] = "quorlane-experiment";
  manifest["version"] = QuorlaneVersion();
  manifest["commit"] = QuorlaneCommit();
  manifest["build"] = QuorlaneBuildId();
  manifest["date"] = UtcNow();
  manifest["host"] = HostName();
  manifest["command"] = command;
  manifest["experiment_file"] =
      (error ? std::filesystem::path(experiment.FilePath) : file).string();
  manifest["experiment"] = experiment.FileText;
  manifest["designs"] = nlohmann::ordered_json::array();
  for (const auto& [path, sha256] : plan.Designs) {
    manifest["designs"].push_back({{"path", path}, {"sha256", sha256}});
  }
  manifest["runs"] = plan.Runs.size();
  manifest["combinations"] = plan.Combinations.size();
  manifest["seeds"] = experiment.Seeds;
  // Invalid UTF-8 in a path or the file is written as the replacement character, not refused.
  return manifest.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
