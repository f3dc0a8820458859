/*
 * Turns a finished run into text and back, and refuses text that differs from what it would write
 * itself. FormatRunRecord puts a first line that marks the format before the body of KEY VALUE
 * lines, then a checksum line, then metrics and trace as raw text. ParseRunRecord reads the lines
 * in that same fixed order, formats the parsed fields again and compares checksums, so writer and
 * parser must change together. LoadRunRecord feeds it a file's text, while PeekRunIdentity stops
 * after the identity lines.
 */
#include "app/experiment/run_record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/experiment/sha256_text.h"
#include "simulation/tick_trace.h"

namespace {

constexpr const char* Magic = "quorlane-experiment run";

// A line "KEY VALUE"; with mayBeEmpty also a line of the key alone.
bool ReadLine(std::istringstream& in, const std::string& key, std::string& value,
              bool mayBeEmpty = false) {
  std::string line;
  if (!std::getline(in, line)) return false;
  if (mayBeEmpty && line == key) {
    value.clear();
    return true;
  }
  // Searching from position 0 tests the prefix. The space belongs to the test, so
  // "operations-by-tick 5:2" is not taken for the key operations.
  if (line.rfind(key + " ", 0) != 0) return false;
  value = line.substr(key.size() + 1);
  return true;
}

// The SHA-256 of a record's text, in hexadecimal: any change to a stored record shows.
std::string Checksum(const std::string& text) {
  return Sha256Hex(text);
}

// A trace of exactly ticks rows below the header, each as the trace writes it (read back and
// written again, it is the same text: no field too many or missing, no number in another
// spelling), the tick counting up by one from the first.
bool IsCompleteTrace(const std::string& trace, int ticks) {
  const std::string header = std::string(TSimTrace::Header) + "\n";
  if (trace.rfind(header, 0) != 0 || trace.back() != '\n') return false;
  const std::vector<TTickTraceRow> rows = ReadTraceRows(trace);
  if (rows.size() != static_cast<std::size_t>(ticks)) return false;
  std::ostringstream written;
  written << header;
  // With no rows the loop is skipped, so rows[0] is not touched and a bare header passes for 0
  // ticks.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (static_cast<long long>(rows[k].Tick) !=
        static_cast<long long>(rows[0].Tick) + static_cast<long long>(k)) {
      return false;
    }
    TSimTrace::WriteRow(written, rows[k]);
    written << '\n';
  }
  return written.str() == trace;
}

// The text between the first line and the checksum line, used both to write a record and to check
// one. A design's digest stands before its path, and the stop tick before its condition, because
// the parser splits at the first space and leaves further spaces to the last part.
std::string RecordBody(const TRunRecord& record) {
  std::string body = "identity " + record.Identity.Digest + "\nsettings " +
                     record.Identity.Settings + "\nbuild " + record.Identity.Build + "\n";
  for (const TDesignDigest& design : record.Identity.Designs) {
    body += "design " + design.Sha256 + " " + design.Path + "\n";
  }
  body += "command " + record.Command + "\noperations " + std::to_string(record.Operations) +
          "\noperations-by-tick";
  for (const auto& [tick, count] : record.OperationsByTick) {
    body += " " + std::to_string(tick) + ":" + std::to_string(count);
  }
  body += "\nticks-worked " + std::to_string(record.TicksWorked) + "\nstopped";
  if (record.StopTick) body += " " + std::to_string(*record.StopTick) + " " + record.StopCondition;
  return body + "\nmetrics-bytes " + std::to_string(record.Metrics.size()) + "\n";
}

// A whole number of the record, nothing before or after it.
bool IsCount(const std::string& text, long long& value) {
  // from_chars takes no leading space or plus sign and reports a number too large for long long.
  // Comparing end with the end of the text refuses "12x"; value >= 0 refuses "-1".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= 0;
}

bool ParseOperationsByTick(const std::string& text,
                           std::vector<std::pair<long long, long long>>& operations) {
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    const std::size_t colon = item.find(':');
    long long tick = 0;
    long long count = 0;
    if (colon == std::string::npos || !IsCount(item.substr(0, colon), tick) ||
        !IsCount(item.substr(colon + 1), count)) {
      return false;
    }
    operations.emplace_back(tick, count);
  }
  return true;
}

// The lines before the command: the identity as the record states it.
bool ReadIdentity(std::istringstream& in, TRunIdentity& identity) {
  std::string line;
  if (!std::getline(in, line) || line != Magic) return false;
  if (!ReadLine(in, "identity", identity.Digest) || !ReadLine(in, "settings", identity.Settings) ||
      !ReadLine(in, "build", identity.Build)) {
    return false;
  }
  // The line after the designs starts with "command", so one peeked character tells whether
  // another design follows. A run without designs skips the loop.
  while (in.peek() == 'd') {
    std::string design;
    if (!ReadLine(in, "design", design)) return false;
    const std::size_t space = design.find(' ');
    if (space == std::string::npos) return false;
    identity.Designs.push_back({design.substr(space + 1), design.substr(0, space)});
  }
  return true;
}

}  // namespace

std::string RunRecordPath(const std::string& outputFolder, const std::string& digest) {
  return (std::filesystem::path(outputFolder) / "runs" / (digest + ".run")).string();
}

// The checksum covers neither its own line nor the first line, which ReadIdentity compares as a
// whole. Metrics and trace follow without a separator; metrics-bytes in the body says where the
// one ends and the other begins.
std::string FormatRunRecord(const TRunRecord& record) {
  const std::string body = RecordBody(record);
  return std::string(Magic) + "\n" + body + "checksum " +
         Checksum(body + record.Metrics + record.Trace) + "\n" + record.Metrics + record.Trace;
}

std::optional<TRunRecord> ParseRunRecord(const std::string& text, const std::string& digest,
                                         int ticks) {
  std::istringstream in(text);
  TRunRecord record;
  std::string operations;
  std::string byTick;
  std::string worked;
  std::string stopped;
  std::string metricsBytes;
  std::string checksum;
  if (!ReadIdentity(in, record.Identity) || !ReadLine(in, "command", record.Command) ||
      !ReadLine(in, "operations", operations) ||
      !ReadLine(in, "operations-by-tick", byTick, true) || !ReadLine(in, "ticks-worked", worked) ||
      !ReadLine(in, "stopped", stopped, true) || !ReadLine(in, "metrics-bytes", metricsBytes) ||
      !ReadLine(in, "checksum", checksum)) {
    return std::nullopt;
  }
  // The digest inside must be the one asked for, so a record copied to another run's file name is
  // refused.
  if (record.Identity.Digest != digest) return std::nullopt;
  long long bytes = 0;
  if (!IsCount(operations, record.Operations) ||
      !ParseOperationsByTick(byTick, record.OperationsByTick) ||
      !IsCount(worked, record.TicksWorked) || !IsCount(metricsBytes, bytes)) {
    return std::nullopt;
  }
  if (!stopped.empty()) {
    const std::size_t space = stopped.find(' ');
    long long tick = 0;
    if (space == std::string::npos || !IsCount(stopped.substr(0, space), tick)) {
      return std::nullopt;
    }
    record.StopTick = tick;
    record.StopCondition = stopped.substr(space + 1);
  }
  // Fewer ticks than planned only for a run a stop condition ended.
  if (record.TicksWorked > ticks || (record.TicksWorked < ticks && !record.StopTick)) {
    return std::nullopt;
  }
  // The stream now stands just behind the line break of the checksum line. If the text ended
  // without that break, there is no position to tell and at is negative.
  const std::streamoff at = in.tellg();
  if (at < 0 || static_cast<std::size_t>(at) + static_cast<std::size_t>(bytes) > text.size()) {
    return std::nullopt;
  }
  record.Metrics = text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(bytes));
  record.Trace = text.substr(static_cast<std::size_t>(at) + static_cast<std::size_t>(bytes));
  // The body is formatted anew from the parsed fields, so "operations 007", which parses to 7,
  // fails even if the checksum fits the text as it stands. TicksWorked is at most ticks by now, so
  // it fits the cast to int.
  if (checksum != Checksum(RecordBody(record) + record.Metrics + record.Trace) ||
      !IsCompleteTrace(record.Trace, static_cast<int>(record.TicksWorked))) {
    return std::nullopt;
  }
  return record;
}

std::optional<TRunRecord> LoadRunRecord(const std::string& outputFolder, const std::string& digest,
                                        int ticks) {
  // Binary mode keeps line breaks as stored; the checksum and metrics-bytes both depend on the
  // exact bytes.
  std::ifstream in(RunRecordPath(outputFolder, digest), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseRunRecord(text.str(), digest, ticks);
}

std::optional<TRunIdentity> PeekRunIdentity(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // The identity stands in the first lines; a few kilobytes hold them.
  std::string head(16384, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer fills only part of it; the cut keeps the leftover zero bytes
  // from being read as text.
  head.resize(static_cast<std::size_t>(file.gcount()));
  std::istringstream in(head);
  TRunIdentity identity;
  if (!ReadIdentity(in, identity)) return std::nullopt;
  return identity;
}
