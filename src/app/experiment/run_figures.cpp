#include "app/experiment/run_figures.h"

#include <algorithm>

namespace {

const TFigureInfo Figures[FigureCount] = {
    {"response_mean", "Mean response time", "Mean response time (time units)"},
    {"response_min", "Lowest response time", "Lowest response time (time units)"},
    {"response_max", "Highest response time", "Highest response time (time units)"},
    {"resource_mean", "Mean resource usage", "Mean resource usage (%)"},
    {"resource_min", "Lowest resource usage", "Lowest resource usage (%)"},
    {"resource_max", "Highest resource usage", "Highest resource usage (%)"},
    {"fragments", "Fragments after the last tick", "Fragments, copies included (count)"},
    {"replicas", "Replicas after the last tick", "Replicas (count)"},
    {"operation_count", "Self-organization operations over the run",
     "Migrations and replications (count)"},
    {"operation_count_after_warm_up", "Self-organization operations after the warm-up",
     "Migrations and replications (count)"},
    {"activity_mean", "Mean self-organization activity",
     "Mean activity (operations per 100 fragments)"},
    {"ticks_worked", "Ticks worked", "Ticks worked (count)"},
    {"stopped_at", "Tick at which a stop condition ended the run", "Tick"},
};

struct TRange {
  double Sum = 0.0;
  int Count = 0;
  int Minimum = 0;
  int Maximum = 0;

  void Add(int value) {
    Minimum = Count == 0 ? value : std::min(Minimum, value);
    Maximum = Count == 0 ? value : std::max(Maximum, value);
    Sum += value;
    ++Count;
  }
  std::optional<double> Mean() const {
    return Count > 0 ? std::optional<double>(Sum / Count) : std::nullopt;
  }
  std::optional<double> Lowest() const {
    return Count > 0 ? std::optional<double>(Minimum) : std::nullopt;
  }
  std::optional<double> Highest() const {
    return Count > 0 ? std::optional<double>(Maximum) : std::nullopt;
  }
};

}  // namespace

const TFigureInfo& FigureInfo(std::size_t figure) {
  return Figures[figure];
}

TRunFigures ComputeRunFigures(const std::vector<TTickTraceRow>& rows, long long operations,
                              const std::vector<std::pair<long long, long long>>& operationsByTick,
                              int warmUp, std::optional<long long> stopTick) {
  TRange response;
  TRange resource;
  TRange activity;
  for (std::size_t k = static_cast<std::size_t>(std::max(warmUp, 0)); k < rows.size(); ++k) {
    if (rows[k].Response) response.Add(*rows[k].Response);
    if (rows[k].Resource) resource.Add(*rows[k].Resource);
    activity.Add(rows[k].Activity);
  }
  TRunFigures figures;
  figures[static_cast<std::size_t>(TFigure::ResponseMean)] = response.Mean();
  figures[static_cast<std::size_t>(TFigure::ResponseMinimum)] = response.Lowest();
  figures[static_cast<std::size_t>(TFigure::ResponseMaximum)] = response.Highest();
  figures[static_cast<std::size_t>(TFigure::ResourceMean)] = resource.Mean();
  figures[static_cast<std::size_t>(TFigure::ResourceMinimum)] = resource.Lowest();
  figures[static_cast<std::size_t>(TFigure::ResourceMaximum)] = resource.Highest();
  if (!rows.empty()) {
    figures[static_cast<std::size_t>(TFigure::Fragments)] = rows.back().Fragments;
    figures[static_cast<std::size_t>(TFigure::Replicas)] = rows.back().Replicas;
  }
  figures[static_cast<std::size_t>(TFigure::OperationCount)] = static_cast<double>(operations);
  // A run that continues a saved design starts at the design's tick, not at 0.
  long long afterWarmUp = 0;
  if (static_cast<std::size_t>(std::max(warmUp, 0)) < rows.size()) {
    const long long firstCounted = rows[static_cast<std::size_t>(std::max(warmUp, 0))].Tick;
    for (const auto& [tick, count] : operationsByTick) {
      if (tick >= firstCounted) afterWarmUp += count;
    }
  }
  figures[static_cast<std::size_t>(TFigure::OperationCountAfterWarmUp)] =
      static_cast<double>(afterWarmUp);
  figures[static_cast<std::size_t>(TFigure::ActivityMean)] = activity.Mean();
  figures[static_cast<std::size_t>(TFigure::TicksWorked)] = static_cast<double>(rows.size());
  if (stopTick)
    figures[static_cast<std::size_t>(TFigure::StoppedAt)] = static_cast<double>(*stopTick);
  return figures;
}
