#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/experiment/run_identity.h"

// What one finished run leaves in the experiment's runs/ folder, under the digest of its
// identity: that identity (build, designs), the command that repeats it, the self-organization
// operations it counted and its trace exactly as quorlane-sim writes it. A record is written in
// one piece once its run is done, with the checksum of its text, so a record that was cut short,
// damaged or edited since shows as such and its run is worked again.
struct TRunRecord {
  TRunIdentity Identity;
  std::string Command;  // the quorlane-sim arguments, as shell words
  long long Operations = 0;
  // The ticks whose self-organization cycle counted operations, with their count.
  std::vector<std::pair<long long, long long>> OperationsByTick;
  std::string Trace;  // header line and one row per tick
  // The ticks the run worked: all it was given, or fewer when a stop condition held.
  long long TicksWorked = 0;
  std::optional<long long> StopTick;  // the tick after which it stopped, and why
  std::string StopCondition;
  // The sampled metrics as quorlane-sim --metrics writes them; empty without [metrics].
  std::string Metrics;
};

// runs/DIGEST.run in the output folder, for the digest of a run's identity.
std::string RunRecordPath(const std::string& outputFolder, const std::string& digest);

std::string FormatRunRecord(const TRunRecord& record);

// The record of a planned run in text, or nothing when the text is not one (damaged: its
// checksum or a trace row is wrong; or the record of another run: its identity differs).
// A record of fewer than ticks rows is complete only when it says which stop condition held.
std::optional<TRunRecord> ParseRunRecord(const std::string& text, const std::string& digest,
                                         int ticks);

// The record of the run with this identity digest in the output folder, if a complete one is
// there.
std::optional<TRunRecord> LoadRunRecord(const std::string& outputFolder, const std::string& digest,
                                        int ticks);

// The identity a record file states in its first lines, without checking the rest: what an
// earlier run of the same settings was made of, to say why a run is worked again.
std::optional<TRunIdentity> PeekRunIdentity(const std::string& path);
