/*
 * Turns one tick of a simulation into a row of figures, writes rows as comma-separated text and
 * reads that text back. The reader stores the tick number and both history lengths before the tick
 * and compares the lengths afterwards, so the two calls must enclose exactly one tick. Writer and
 * parser share no format description: the order and number of columns must agree in both.
 */
#include "simulation/tick_trace.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"

namespace {

// A whole-number field; an empty one is a missing value.
std::optional<int> Field(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // from_chars leaves value alone when it finds no digits, so a field of other text reads as 0,
  // not as missing.
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The value a tick appended to a history, if it appended one.
std::optional<int> Appended(const std::vector<int>& history, std::size_t countBefore) {
  // Comparing lengths rather than values also catches a sample equal to the one before it. With 5
  // entries before and 6 now, the sixth is returned; with 5 and 5 there is none.
  if (history.size() <= countBefore) return std::nullopt;
  return history.back();
}

}  // namespace

void TTickTraceReader::Before(const TSimulation& simulation) {
  // The tick itself advances TickCount, so its number has to be taken now; afterwards the count is
  // already one higher.
  Tick = simulation.TickCount;
  const TNetwork* network = simulation.Network.get();
  ResponseCount = network != nullptr ? network->ResponseHistory.size() : 0;
  ResourceCount = network != nullptr ? network->ResourceHistory.size() : 0;
}

TTickTraceRow TTickTraceReader::After(const TSimulation& simulation) const {
  TTickTraceRow row;
  row.Tick = Tick;
  const int period = simulation.CyclePeriod();
  // Ticks of one cycle share an entry: with a period of 10, tick 25 reads entry 2. The test keeps
  // a period of 0 from being a divisor.
  row.Activity = period > 0 ? simulation.ActivityEntry(Tick / period) : 0;
  const TNetwork* network = simulation.Network.get();
  if (network == nullptr) return row;
  row.Response = Appended(network->ResponseHistory, ResponseCount);
  row.Resource = Appended(network->ResourceHistory, ResourceCount);
  for (const auto& node : network->Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      // A replica counts in both figures, so Replicas never exceeds Fragments.
      ++row.Fragments;
      if (fragment->IsReplica) ++row.Replicas;
    }
  }
  row.HasExtremes = true;
  row.Fastest = network->FastestResponse;
  row.Slowest = network->SlowestResponse;
  row.MinimumUsage = network->MinimumUsage;
  row.MaximumUsage = network->MaximumUsage;
  return row;
}

void TSimTrace::WriteHeader() {
  Out << Header << '\n';
}

void TSimTrace::BeforeTick(const TSimulation& simulation) {
  Reader.Before(simulation);
}

void TSimTrace::AfterTick(const TSimulation& simulation) {
  WriteRow(Out, Reader.After(simulation));
  Out << '\n';
}

void TSimTrace::WriteRow(std::ostream& out, const TTickTraceRow& row) {
  out << row.Tick << ',';
  if (row.Response) out << *row.Response;
  out << ',';
  if (row.Resource) out << *row.Resource;
  out << ',' << row.Activity << ',' << row.Fragments << ',' << row.Replicas << ',';
  if (row.HasExtremes) {
    out << row.Fastest << ',' << row.Slowest << ',' << row.MinimumUsage << ',' << row.MaximumUsage;
  } else {
    // Three commas delimit four empty fields, which keeps the row at ten columns.
    out << ",,,";
  }
}

std::vector<TTickTraceRow> ReadTraceRows(const std::string& trace) {
  std::vector<TTickTraceRow> rows;
  std::size_t start = trace.find('\n');
  if (start == std::string::npos) return rows;
  ++start;
  constexpr std::size_t FieldCount = 10;
  std::optional<int> fields[FieldCount];
  while (start < trace.size()) {
    std::size_t end = trace.find('\n', start);
    if (end == std::string::npos) end = trace.size();
    std::size_t at = start;
    for (std::optional<int>& field : fields) {
      // The search may run past this line or find nothing; the cap at end stops either case, so a
      // short line leaves its remaining fields missing. "7,,3" gives tick 7, no response, resource
      // 3 and nothing more.
      const std::size_t comma = std::min(trace.find(',', at), end);
      field = Field(std::string_view(trace).substr(at, comma - at));
      at = std::min(comma + 1, end);
    }
    TTickTraceRow row;
    row.Tick = fields[0].value_or(0);
    row.Response = fields[1];
    row.Resource = fields[2];
    row.Activity = fields[3].value_or(0);
    row.Fragments = fields[4].value_or(0);
    row.Replicas = fields[5].value_or(0);
    // The four extremes are written together or not at all.
    row.HasExtremes = fields[6].has_value();
    row.Fastest = fields[6].value_or(0);
    row.Slowest = fields[7].value_or(0);
    row.MinimumUsage = fields[8].value_or(0);
    row.MaximumUsage = fields[9].value_or(0);
    rows.push_back(row);
    start = end + 1;
  }
  return rows;
}
