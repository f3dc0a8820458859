#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulation/tick_trace.h"

// The per-run figures, in the order of the tables' columns.
enum class TFigure {
  ResponseMean,
  ResponseMinimum,
  ResponseMaximum,
  ResourceMean,
  ResourceMinimum,
  ResourceMaximum,
  Fragments,
  Replicas,
  OperationCount,
  OperationCountAfterWarmUp,
  ActivityMean,
  TicksWorked,
  StoppedAt,
};
constexpr std::size_t FigureCount = 13;

struct TFigureInfo {
  const char* Column;  // in runs.csv and summary.csv, and in plot file names
  const char* Title;   // on plots
  const char* Axis;    // the value axis of its plots: what it is, in words, with its unit
  // A figure that is never negative: its axes start at 0 at the lowest, whatever the spread.
  bool NeverNegative = true;
};
const TFigureInfo& FigureInfo(std::size_t figure);

using TRunFigures = std::array<std::optional<double>, FigureCount>;

// Mean, minimum and maximum of response and resource over the ticks after the warm-up; the
// fragments and replicas after the last tick; the operations of the whole run and of the ticks
// after the warm-up (from the ticks whose cycles counted operations, with their counts); the mean
// activity over the ticks after the warm-up; the number of ticks the run worked. A figure without
// samples has no value.
// The tick after which a stop condition ended the run; none when it worked all its ticks.
TRunFigures ComputeRunFigures(const std::vector<TTickTraceRow>& rows, long long operations,
                              const std::vector<std::pair<long long, long long>>& operationsByTick,
                              int warmUp, std::optional<long long> stopTick = std::nullopt);
