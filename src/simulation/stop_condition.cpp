/*
 * Parses textual stop conditions and watches a running simulation until one of them holds.
 * BeforeTick and AfterTick must bracket each tick, since the trace reader takes the tick's row
 * from both calls. AfterTick passes that row to Holds for each condition, and Holds feeds single
 * figures into sliding windows through Push. A condition holds once its windows are full and their
 * values stay within the bound, so none can hold before as many ticks as its window asks for have
 * been watched.
 */
#include "simulation/stop_condition.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "simulation/simulation.h"

namespace {

// Comparing the end pointer with the end of the text rejects trailing characters, so "12x" fails
// although 12 was read.
int ParseWindow(const std::string& whole, const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) {
    throw std::invalid_argument("'" + whole + "': the window '" + text +
                                "' is not a whole number of ticks (1.." + std::to_string(INT_MAX) +
                                ")");
  }
  return value;
}

double ParseBound(const std::string& whole, const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The finite test is needed because from_chars also accepts "inf" and "nan" as doubles.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value) || value < 0.0) {
    throw std::invalid_argument("'" + whole + "': the bound '" + text +
                                "' is not a number 0 or more");
  }
  return value;
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, so a
// bound survives Text followed by Parse.
std::string ShortestText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

TStopCondition TStopCondition::Parse(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = text.find(':', start);
    // Empty parts are kept: "steady:" yields a second, empty part, which ParseWindow then rejects.
    parts.push_back(text.substr(start, colon == std::string::npos ? colon : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  TStopCondition condition;
  if (parts.size() == 2 && parts[0] == "steady") {
    condition.Kind = TKind::Steady;
    condition.Window = ParseWindow(text, parts[1]);
    return condition;
  }
  if (parts.size() != 3) {
    throw std::invalid_argument("'" + text + "' is neither steady:TICKS nor METRIC:BOUND:TICKS");
  }
  condition.Kind = TKind::MetricChange;
  // Rethrown so that the message also quotes the whole condition, as the other errors here do.
  try {
    condition.Metric = ParseMetricKey(parts[0]);
  } catch (const std::invalid_argument& error) {
    throw std::invalid_argument("'" + text + "': " + error.what());
  }
  condition.Bound = ParseBound(text, parts[1]);
  condition.Window = ParseWindow(text, parts[2]);
  return condition;
}

std::string TStopCondition::Text() const {
  if (Kind == TKind::Steady) return "steady:" + std::to_string(Window);
  return Metric.Text() + ":" + ShortestText(Bound) + ":" + std::to_string(Window);
}

TStopWatch::TStopWatch(std::vector<TStopCondition> conditions)
    : Conditions(std::move(conditions)), Windows(Conditions.size()) {
  for (const TStopCondition& condition : Conditions) {
    // A steady condition gets an unused default selection, so that Selections, Conditions and
    // Windows share one index.
    Selections.push_back(condition.Kind == TStopCondition::TKind::MetricChange
                             ? TMetricSelection::Parse(condition.Metric.Text())
                             : TMetricSelection());
  }
}

void TStopWatch::BeforeTick(const TSimulation& simulation) {
  Reader.Before(simulation);
}

// With several conditions met in the same tick, the first in the given order is reported.
// MetCondition points into Conditions and is null after a tick in which none held.
bool TStopWatch::AfterTick(const TSimulation& simulation) {
  if (Conditions.empty()) return false;
  const TTickTraceRow row = Reader.After(simulation);
  MetCondition = nullptr;
  bool any = false;
  for (std::size_t k = 0; k < Conditions.size(); ++k) {
    // Every condition sees every tick, so its windows stay whole whichever holds first.
    if (Holds(k, simulation, row) && !any) {
      any = true;
      MetCondition = &Conditions[k];
    }
  }
  return any;
}

// Adds one value and tells whether the last `size` values lie within `bound` of each other. With
// size 3 and bound 2, the values 5, 6, 7 hold (spread 2); a following 9 leaves 6, 7, 9 and fails
// (spread 3).
bool TStopWatch::Push(TWindow& window, int tick, const TMetricValue& value, int size,
                      double bound) {
  // A figure without a value, or one that skipped a tick, starts again.
  if (value.IsMissing() || (window.LastTick >= 0 && tick != window.LastTick + 1)) {
    window.Values.clear();
  }
  // -1 marks that no tick precedes the next value, so the gap test is skipped for it.
  window.LastTick = value.IsMissing() ? -1 : tick;
  if (value.IsMissing()) return false;
  window.Values.push_back(value.Number);
  while (static_cast<int>(window.Values.size()) > size) window.Values.pop_front();
  if (static_cast<int>(window.Values.size()) < size) return false;
  const auto [low, high] = std::minmax_element(window.Values.begin(), window.Values.end());
  return *high - *low <= bound;
}

bool TStopWatch::Holds(std::size_t index, const TSimulation& simulation, const TTickTraceRow& row) {
  const TStopCondition& condition = Conditions[index];
  auto& windows = Windows[index];
  const int size = condition.Window;
  if (condition.Kind == TStopCondition::TKind::Steady) {
    // Activity other than 0 counts as missing and empties the window, so a constant but non-zero
    // activity is never steady.
    const TMetricValue activity =
        row.Activity == 0 ? TMetricValue::Integer(0) : TMetricValue::Missing();
    const TMetricValue response =
        row.Response ? TMetricValue::Integer(*row.Response) : TMetricValue::Missing();
    const TMetricValue resource =
        row.Resource ? TMetricValue::Integer(*row.Resource) : TMetricValue::Missing();
    // Every window takes its value, so none falls behind when another fails.
    const bool calm = Push(windows[{0, "activity"}], row.Tick, activity, size, 0.0);
    const bool sameResponse = Push(windows[{0, "response"}], row.Tick, response, size, 0.0);
    const bool sameResource = Push(windows[{0, "resource"}], row.Tick, resource, size, 0.0);
    return calm && sameResponse && sameResource;
  }

  Rows.clear();
  ReadMetrics(simulation, row, Selections[index], Rows);
  // Entities that are gone no longer count; one that is new starts its window.
  std::map<std::pair<int, std::string>, TWindow> kept;
  // A selection that reads no rows does not hold, rather than holding for lack of a
  // counterexample.
  bool all = !Rows.empty();
  for (const TMetricRow& metric : Rows) {
    const std::pair<int, std::string> key{metric.EntityId, metric.Metric};
    TWindow window = windows.count(key) > 0 ? windows[key] : TWindow{};
    // Push runs for each row even after one has failed, so the remaining windows do not miss this
    // tick. A new entity holds the condition back until its own window is full.
    if (!Push(window, row.Tick, metric.Value, size, condition.Bound)) all = false;
    kept[key] = std::move(window);
  }
  windows = std::move(kept);
  return all;
}
