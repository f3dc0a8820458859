#pragma once

#include <optional>
#include <string>

// What one finished run leaves in the experiment's runs/ folder: the command that repeats it,
// the self-organization operations it counted and its trace exactly as quorlane-sim writes it.
// A record is written in one piece once its run is done, with the checksum of its text, so a
// record that was cut short, damaged or edited since shows as such and its run is worked again.
struct TRunRecord {
  int Id = 0;
  std::string Command;  // the quorlane-sim arguments, as shell words
  long long Operations = 0;
  std::string Trace;  // header line and one row per tick
};

// runs/000007.run in the output folder.
std::string RunRecordPath(const std::string& outputFolder, int id);

std::string FormatRunRecord(const TRunRecord& record);

// The record of a planned run in text, or nothing when the text is not one (damaged: its
// checksum or a trace row is wrong; or left by a run with other settings: its command differs
// from the plan's).
std::optional<TRunRecord> ParseRunRecord(const std::string& text, int id,
                                         const std::string& command, int ticks);

// The record at the run's place in the output folder, if a complete one of this run is there.
std::optional<TRunRecord> LoadRunRecord(const std::string& outputFolder, int id,
                                        const std::string& command, int ticks);
