#pragma once

#include <optional>
#include <string>

struct TPlannedRun;

// What one finished run leaves in the experiment's runs/ folder: the command that repeats it,
// the self-organization operations it counted and its trace exactly as quorlane-sim writes it.
// A record is written in one piece once its run is done, so a record that exists is complete.
struct TRunRecord {
  int Id = 0;
  std::string Command;  // the quorlane-sim arguments, as shell words
  long long Operations = 0;
  std::string Trace;  // header line and one row per tick
};

// runs/000007.run in the output folder.
std::string RunRecordPath(const std::string& outputFolder, int id);

std::string FormatRunRecord(const TRunRecord& record);

// The record of a planned run in text, or nothing when the text is not one (damaged, or left by
// a run with other settings: its command differs from the plan's).
std::optional<TRunRecord> ParseRunRecord(const std::string& text, const TPlannedRun& run,
                                         int ticks);

// The record at the run's place in the output folder, if a complete one of this run is there.
std::optional<TRunRecord> LoadRunRecord(const std::string& outputFolder, const TPlannedRun& run,
                                        int ticks);
