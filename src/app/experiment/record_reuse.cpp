#include "app/experiment/record_reuse.h"

#include <filesystem>
#include <system_error>

#include "app/experiment/experiment.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/run_record.h"

namespace fs = std::filesystem;

namespace {

// The identities of the records in runs/, by the digest of their settings.
std::map<std::string, TRunIdentity> EarlierRecords(const std::string& outputFolder) {
  std::map<std::string, TRunIdentity> earlier;
  std::error_code error;
  for (fs::directory_iterator entry(fs::path(outputFolder) / "runs", error), end;
       !error && entry != end; entry.increment(error)) {
    if (entry->path().extension() != ".run") continue;
    if (auto identity = PeekRunIdentity(entry->path().string())) {
      earlier.emplace(identity->Settings, std::move(*identity));
    }
  }
  return earlier;
}

std::string Runs(long long count) {
  return std::to_string(count) + (count == 1 ? " run" : " runs");
}

}  // namespace

TRecordReuse CheckRecords(const TExperiment& experiment, const TExperimentPlan& plan, int task,
                          int tasks) {
  TRecordReuse reuse;
  std::map<std::string, TRunIdentity> earlier;
  bool earlierRead = false;
  for (const TPlannedRun& run : plan.Runs) {
    if (tasks > 0 && (run.Id - 1) % tasks != task - 1) continue;
    ++reuse.Planned;
    const TRunIdentity identity = RunIdentity(experiment, plan, run);
    if (LoadRunRecord(experiment.OutputFolder, identity.Digest, experiment.Ticks)) {
      ++reuse.Reused;
      continue;
    }
    reuse.Pending.push_back(&run);
    std::error_code error;
    if (fs::exists(RunRecordPath(experiment.OutputFolder, identity.Digest), error)) {
      ++reuse.Damaged;
      continue;
    }
    if (!earlierRead) {
      earlier = EarlierRecords(experiment.OutputFolder);
      earlierRead = true;
    }
    const auto found = earlier.find(identity.Settings);
    if (found == earlier.end()) {
      ++reuse.New;
    } else if (found->second.Build != identity.Build) {
      ++reuse.OtherBuild;
    } else {
      std::string changed;
      for (const TDesignDigest& design : identity.Designs) {
        bool same = false;
        for (const TDesignDigest& before : found->second.Designs) {
          same = same || (before.Path == design.Path && before.Sha256 == design.Sha256);
        }
        if (!same) {
          changed = design.Path;
          break;
        }
      }
      if (changed.empty()) {
        ++reuse.New;
      } else {
        ++reuse.ChangedDesigns[changed];
      }
    }
  }
  return reuse;
}

std::string TRecordReuse::Summary() const {
  std::string why;
  auto add = [&](long long count, const std::string& text) {
    if (count == 0) return;
    why += (why.empty() ? "" : ", ") + std::to_string(count) + " " + text;
  };
  add(New, "new");
  for (const auto& [path, count] : ChangedDesigns) {
    add(count, "whose design " + path + " changed");
  }
  add(OtherBuild, "made by another build");
  add(Damaged, "with a damaged record");
  std::string line = Runs(Planned) + ": " + std::to_string(Reused) + " reused, " +
                     std::to_string(Pending.size()) + " to run";
  return why.empty() ? line : line + " (" + why + ")";
}
