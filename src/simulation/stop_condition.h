#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "simulation/run_metrics.h"
#include "simulation/tick_trace.h"

class TSimulation;

// When a run may end before its tick limit.
//   steady:N          the last N ticks had activity 0 and the same response and resource
//   METRIC:BOUND:N    over the last N ticks the metric (a network metric such as "response",
//                     or "node.utilization" for every node) changed by at most BOUND: its
//                     largest and smallest value differ by no more than BOUND
struct TStopCondition {
  enum class TKind { Steady, MetricChange };

  TKind Kind = TKind::Steady;
  int Window = 1;
  TMetricKey Metric;
  double Bound = 0.0;

  // Throws std::invalid_argument with a one-line reason naming the text.
  static TStopCondition Parse(const std::string& text);
  // The condition as Parse reads it back.
  std::string Text() const;
};

// Watches the ticks of a run and tells when one of its conditions holds. A tick without a value
// for a watched figure (a tick of an empty network, a node that demands nothing) starts that
// figure's window again. Only reads the simulation.
class TStopWatch {
 public:
  explicit TStopWatch(std::vector<TStopCondition> conditions);

  bool Empty() const { return Conditions.empty(); }
  void BeforeTick(const TSimulation& simulation);
  // After a tick: whether a condition holds now; Met() then names the first that does.
  bool AfterTick(const TSimulation& simulation);
  const TStopCondition* Met() const { return MetCondition; }

 private:
  // The last values of one figure of one entity, at most the window's count.
  struct TWindow {
    std::deque<double> Values;
    int LastTick = -1;
  };
  bool Holds(std::size_t index, const TSimulation& simulation, const TTickTraceRow& row);
  static bool Push(TWindow& window, int tick, const TMetricValue& value, int size, double bound);

  std::vector<TStopCondition> Conditions;
  // Per condition: the one metric it watches.
  std::vector<TMetricSelection> Selections;
  // Per condition: the windows of its figures, by entity id and figure.
  std::vector<std::map<std::pair<int, std::string>, TWindow>> Windows;
  TTickTraceReader Reader;
  std::vector<TMetricRow> Rows;
  const TStopCondition* MetCondition = nullptr;
};
