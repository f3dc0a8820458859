#include "simulation/tick_trace.h"

#include <vector>

#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"

namespace {

// The value a tick appended to a history, if it appended one.
std::optional<int> Appended(const std::vector<int>& history, std::size_t countBefore) {
  if (history.size() <= countBefore) return std::nullopt;
  return history.back();
}

}  // namespace

void TTickTraceReader::Before(const TSimulation& simulation) {
  Tick = simulation.TickCount;
  const TNetwork* network = simulation.Network.get();
  ResponseCount = network != nullptr ? network->ResponseHistory.size() : 0;
  ResourceCount = network != nullptr ? network->ResourceHistory.size() : 0;
}

TTickTraceRow TTickTraceReader::After(const TSimulation& simulation) const {
  TTickTraceRow row;
  row.Tick = Tick;
  const int period = simulation.CyclePeriod();
  row.Activity = period > 0 ? simulation.ActivityEntry(Tick / period) : 0;
  const TNetwork* network = simulation.Network.get();
  if (network == nullptr) return row;
  row.Response = Appended(network->ResponseHistory, ResponseCount);
  row.Resource = Appended(network->ResourceHistory, ResourceCount);
  for (const auto& node : network->Nodes) {
    for (const auto& fragment : node->Fragments()) {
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
  const TTickTraceRow row = Reader.After(simulation);
  // A missing sample is an empty field.
  Out << row.Tick << ',';
  if (row.Response) Out << *row.Response;
  Out << ',';
  if (row.Resource) Out << *row.Resource;
  Out << ',' << row.Activity << ',' << row.Fragments << ',' << row.Replicas << ',';
  if (row.HasExtremes) {
    Out << row.Fastest << ',' << row.Slowest << ',' << row.MinimumUsage << ',' << row.MaximumUsage;
  } else {
    Out << ",,,";
  }
  Out << '\n';
}
