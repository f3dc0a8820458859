#include "app/experiment/run_record.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/experiment/experiment_plan.h"
#include "app/sim/sim_trace.h"

namespace {

constexpr const char* Magic = "quorlane-experiment run";

bool ReadLine(std::istringstream& in, const std::string& key, std::string& value) {
  std::string line;
  if (!std::getline(in, line) || line.rfind(key + " ", 0) != 0) return false;
  value = line.substr(key.size() + 1);
  return true;
}

// A trace of exactly ticks rows of ten fields below the header.
bool IsCompleteTrace(const std::string& trace, int ticks) {
  const std::string header = std::string(TSimTrace::Header) + "\n";
  if (trace.rfind(header, 0) != 0 || trace.back() != '\n') return false;
  long long rows = 0;
  std::size_t start = header.size();
  while (start < trace.size()) {
    const std::size_t end = trace.find('\n', start);
    if (std::count(trace.begin() + static_cast<long>(start), trace.begin() + static_cast<long>(end),
                   ',') != 9) {
      return false;
    }
    ++rows;
    start = end + 1;
  }
  return rows == ticks;
}

}  // namespace

std::string RunRecordPath(const std::string& outputFolder, int id) {
  char name[32];
  std::snprintf(name, sizeof(name), "%06d.run", id);
  return (std::filesystem::path(outputFolder) / "runs" / name).string();
}

std::string FormatRunRecord(const TRunRecord& record) {
  std::ostringstream out;
  out << Magic << '\n'
      << "run " << record.Id << '\n'
      << "command " << record.Command << '\n'
      << "operations " << record.Operations << '\n'
      << record.Trace;
  return out.str();
}

std::optional<TRunRecord> ParseRunRecord(const std::string& text, const TPlannedRun& run,
                                         int ticks) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != Magic) return std::nullopt;
  TRunRecord record;
  std::string id;
  std::string operations;
  if (!ReadLine(in, "run", id) || !ReadLine(in, "command", record.Command) ||
      !ReadLine(in, "operations", operations)) {
    return std::nullopt;
  }
  if (id != std::to_string(run.Id) || record.Command != ShellWords(run.Arguments)) {
    return std::nullopt;
  }
  try {
    std::size_t used = 0;
    record.Operations = std::stoll(operations, &used);
    if (used != operations.size() || record.Operations < 0) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  record.Id = run.Id;
  const std::streamoff at = in.tellg();
  if (at < 0) return std::nullopt;
  record.Trace = text.substr(static_cast<std::size_t>(at));
  if (!IsCompleteTrace(record.Trace, ticks)) return std::nullopt;
  return record;
}

std::optional<TRunRecord> LoadRunRecord(const std::string& outputFolder, const TPlannedRun& run,
                                        int ticks) {
  std::ifstream in(RunRecordPath(outputFolder, run.Id), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseRunRecord(text.str(), run, ticks);
}
