#include "app/sim/sim_save_check.h"

#include <string>

#include "app/sim/sim_options.h"
#include "design/error.h"
#include "design/format.h"
#include "design/writer.h"
#include "model/network.h"
#include "simulation/simulation.h"

namespace {

// A history entry takes at least ", 0" in the design's text.
constexpr long long ShortestEntry = 3;

}  // namespace

void CheckSaveAfterTicks(const TSimulation& simulation, int ticks) {
  // Only a tick of a network that is not empty appends to the two histories.
  const TNetwork* network = simulation.Network.get();
  if (network == nullptr || network->IsEmpty() || ticks <= 0) return;
  const long long length = static_cast<long long>(network->ResponseHistory.size()) + ticks;
  if (length > DesignFormat::MaximumHistoryLength) {
    throw TSimUsageError("--ticks: " + std::to_string(ticks) +
                         " ticks would make the histories longer than a design holds (" +
                         std::to_string(length) + " entries, at most " +
                         std::to_string(DesignFormat::MaximumHistoryLength) +
                         "), so the result could not be saved");
  }
  long long size = 0;
  try {
    size = static_cast<long long>(TDesignWriter::ToText(simulation).size());
  } catch (const TDesignError&) {
    return;  // the save reports what it cannot write
  }
  const long long smallest = size + 2 * ShortestEntry * ticks;
  if (smallest > static_cast<long long>(DesignFormat::MaximumFileSize)) {
    throw TSimUsageError("--ticks: " + std::to_string(ticks) +
                         " ticks would make the design larger than the " +
                         std::to_string(DesignFormat::MaximumFileSize / (1024 * 1024)) +
                         " MB a design may hold, so the result could not be saved");
  }
}
