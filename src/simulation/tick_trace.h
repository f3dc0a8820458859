#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "simulation/tick_observer.h"

// One row of the per-tick trace: the tick's number, the two samples it appended, its cycle's
// activity, the fragment counts and the network's extremes. A tick without a network, or with an
// empty one, appends no samples; without a network there are no extremes either.
struct TTickTraceRow {
  int Tick = 0;
  std::optional<int> Response;
  std::optional<int> Resource;
  int Activity = 0;
  int Fragments = 0;
  int Replicas = 0;
  bool HasExtremes = false;
  int Fastest = 0;
  int Slowest = 0;
  int MinimumUsage = 0;
  int MaximumUsage = 0;

  bool operator==(const TTickTraceRow&) const = default;
};

// Reads the trace row of a tick: Before right before the tick, After right after it.
class TTickTraceReader {
 public:
  void Before(const TSimulation& simulation);
  TTickTraceRow After(const TSimulation& simulation) const;

 private:
  int Tick = 0;
  std::size_t ResponseCount = 0;
  std::size_t ResourceCount = 0;
};

// Writes the per-tick CSV: a header line, then one row per tick. The headless runner writes it
// while it runs; a network window of the desktop program keeps the rows of the ticks it worked,
// for File > Export Trace.
class TSimTrace : public TSimTickObserver {
 public:
  static constexpr const char* Header =
      "tick,response,resource,activity,fragments,replicas,fastest,slowest,minimum_usage,"
      "maximum_usage";

  // One row as the trace writes it, without its line break: a missing sample is an empty field.
  static void WriteRow(std::ostream& out, const TTickTraceRow& row);

  explicit TSimTrace(std::ostream& out) : Out(out) {}

  void WriteHeader();
  // Call right before a tick and right after it.
  void BeforeTick(const TSimulation& simulation) override;
  void AfterTick(const TSimulation& simulation) override;

 private:
  std::ostream& Out;
  TTickTraceReader Reader;
};

// The rows of a trace that TSimTrace wrote, below its header: the rows it was given, back.
std::vector<TTickTraceRow> ReadTraceRows(const std::string& trace);
