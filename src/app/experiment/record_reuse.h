#pragma once

#include <map>
#include <string>
#include <vector>

struct TExperiment;
struct TExperimentPlan;
struct TPlannedRun;

// Which planned runs have a complete record of their identity and which must be worked, and why.
struct TRecordReuse {
  std::vector<const TPlannedRun*> Pending;
  long long Planned = 0;
  long long Reused = 0;
  long long New = 0;         // no record of these settings at all
  long long Damaged = 0;     // a record of this identity that does not read whole
  long long OtherBuild = 0;  // a record of these settings made by another build
  // A record of these settings made of other bytes of this design: how many runs, by path.
  std::map<std::string, long long> ChangedDesigns;

  // "24 runs: 20 reused, 4 to run (2 new, 2 whose design /data/start.net changed)".
  std::string Summary() const;
  // Whether anything was there before: a record reused, or one that no longer serves.
  bool FoundRecords() const { return Reused > 0 || static_cast<long long>(Pending.size()) > New; }
};

// The planned runs of one array task (task K of tasks, 1-based), or of all when tasks is 0,
// checked against the records in the output folder's runs/.
TRecordReuse CheckRecords(const TExperiment& experiment, const TExperimentPlan& plan, int task = 0,
                          int tasks = 0);
