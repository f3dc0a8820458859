#include "app/experiment/run_record.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sim/sim_trace.h"

namespace {

constexpr const char* Magic = "quorlane-experiment run";

bool ReadLine(std::istringstream& in, const std::string& key, std::string& value) {
  std::string line;
  if (!std::getline(in, line) || line.rfind(key + " ", 0) != 0) return false;
  value = line.substr(key.size() + 1);
  return true;
}

// The SHA-256 of a record's text, in hexadecimal: any change to a stored record shows.
std::string Checksum(const std::string& text) {
  const QByteArray digest = QCryptographicHash::hash(
      QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), QCryptographicHash::Sha256);
  return digest.toHex().toStdString();
}

// An int as the trace writes one: no sign but '-', no leading zero, no other character.
bool IsTraceNumber(std::string_view field, int& value) {
  if (field.empty() || (field.size() > 1 && field[0] == '0') || field.rfind("-0", 0) == 0) {
    return false;
  }
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc() && end == field.data() + field.size();
}

// A trace of exactly ticks rows below the header, each of ten fields as the trace writes them:
// the tick, counting up by one from the first, and whole numbers, where only the samples and
// the extremes may be empty (a tick without a network).
bool IsCompleteTrace(const std::string& trace, int ticks) {
  const std::string header = std::string(TSimTrace::Header) + "\n";
  if (trace.rfind(header, 0) != 0 || trace.back() != '\n') return false;
  constexpr bool MayBeEmpty[10] = {false, true, true, false, false, false, true, true, true, true};
  long long rows = 0;
  int firstTick = 0;
  std::size_t start = header.size();
  while (start < trace.size()) {
    const std::size_t end = trace.find('\n', start);
    const std::string_view row(trace.data() + start, end - start);
    std::size_t at = 0;
    for (int field = 0; field < 10; ++field) {
      const std::size_t comma = field < 9 ? row.find(',', at) : row.size();
      if (comma == std::string_view::npos) return false;
      const std::string_view text = row.substr(at, comma - at);
      int value = 0;
      if (!(text.empty() && MayBeEmpty[field]) && !IsTraceNumber(text, value)) return false;
      if (field == 0) {
        if (rows == 0) firstTick = value;
        if (static_cast<long long>(value) != firstTick + rows) return false;
      }
      at = comma + 1;
    }
    if (at != row.size() + 1) return false;
    ++rows;
    start = end + 1;
  }
  return rows == ticks;
}

std::string RecordBody(const TRunRecord& record) {
  return "run " + std::to_string(record.Id) + "\ncommand " + record.Command + "\noperations " +
         std::to_string(record.Operations) + "\n";
}

}  // namespace

std::string RunRecordPath(const std::string& outputFolder, int id) {
  char name[32];
  std::snprintf(name, sizeof(name), "%06d.run", id);
  return (std::filesystem::path(outputFolder) / "runs" / name).string();
}

std::string FormatRunRecord(const TRunRecord& record) {
  const std::string body = RecordBody(record);
  return std::string(Magic) + "\n" + body + "checksum " + Checksum(body + record.Trace) + "\n" +
         record.Trace;
}

std::optional<TRunRecord> ParseRunRecord(const std::string& text, int id,
                                         const std::string& command, int ticks) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != Magic) return std::nullopt;
  TRunRecord record;
  std::string idText;
  std::string operations;
  std::string checksum;
  if (!ReadLine(in, "run", idText) || !ReadLine(in, "command", record.Command) ||
      !ReadLine(in, "operations", operations) || !ReadLine(in, "checksum", checksum)) {
    return std::nullopt;
  }
  if (idText != std::to_string(id) || record.Command != command) {
    return std::nullopt;
  }
  try {
    std::size_t used = 0;
    record.Operations = std::stoll(operations, &used);
    if (used != operations.size() || record.Operations < 0) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  record.Id = id;
  const std::streamoff at = in.tellg();
  if (at < 0) return std::nullopt;
  record.Trace = text.substr(static_cast<std::size_t>(at));
  if (checksum != Checksum(RecordBody(record) + record.Trace) ||
      !IsCompleteTrace(record.Trace, ticks)) {
    return std::nullopt;
  }
  return record;
}

std::optional<TRunRecord> LoadRunRecord(const std::string& outputFolder, int id,
                                        const std::string& command, int ticks) {
  std::ifstream in(RunRecordPath(outputFolder, id), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseRunRecord(text.str(), id, command, ticks);
}
