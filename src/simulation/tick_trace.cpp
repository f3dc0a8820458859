#include "simulation/tick_trace.h"

#include <string>

#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"

namespace {

// The value a tick appended to a history, or an empty field when it appended none (a tick
// without a network, or with an empty one, takes no samples).
std::string Appended(const std::vector<int>* history, std::size_t countBefore) {
  if (history == nullptr || history->size() <= countBefore) return "";
  return std::to_string(history->back());
}

}  // namespace

void TSimTrace::WriteHeader() {
  Out << Header << '\n';
}

void TSimTrace::BeforeTick(const TSimulation& simulation) {
  Tick = simulation.TickCount;
  const TNetwork* network = simulation.Network.get();
  ResponseCount = network != nullptr ? network->ResponseHistory.size() : 0;
  ResourceCount = network != nullptr ? network->ResourceHistory.size() : 0;
}

void TSimTrace::AfterTick(const TSimulation& simulation) {
  const TNetwork* network = simulation.Network.get();
  const int period = simulation.CyclePeriod();
  const int activity = period > 0 ? simulation.ActivityEntry(Tick / period) : 0;
  int fragments = 0;
  int replicas = 0;
  if (network != nullptr) {
    for (const auto& node : network->Nodes) {
      for (const auto& fragment : node->Fragments) {
        ++fragments;
        if (fragment->IsReplica) ++replicas;
      }
    }
  }
  Out << Tick << ',' << Appended(network ? &network->ResponseHistory : nullptr, ResponseCount)
      << ',' << Appended(network ? &network->ResourceHistory : nullptr, ResourceCount) << ','
      << activity << ',' << fragments << ',' << replicas << ',';
  if (network != nullptr) {
    Out << network->FastestResponse << ',' << network->SlowestResponse << ','
        << network->MinimumUsage << ',' << network->MaximumUsage;
  } else {
    Out << ",,,";
  }
  Out << '\n';
}
