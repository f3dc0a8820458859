#include "simulation/setting_edits.h"

#include <algorithm>
#include <cstddef>

#include "model/settings.h"
#include "simulation/simulation.h"

TFrequencies FrequenciesOf(const TSimulation& simulation) {
  return {simulation.SelfOrganizationFrequency, simulation.PartitioningFrequency,
          simulation.MigrationFrequency,        simulation.CombiningFrequency,
          simulation.ReplicationFrequency,      simulation.DestructionFrequency};
}

void SetFrequencies(TSimulation& simulation, const TFrequencies& frequencies) {
  simulation.SelfOrganizationFrequency = frequencies[0];
  simulation.PartitioningFrequency = frequencies[1];
  simulation.MigrationFrequency = frequencies[2];
  simulation.CombiningFrequency = frequencies[3];
  simulation.ReplicationFrequency = frequencies[4];
  simulation.DestructionFrequency = frequencies[5];
}

TFrequencies FrequenciesEnteredInOrder(const TFrequencies& frequencies) {
  const int cycle = frequencies[0];
  TFrequencies bounded = frequencies;
  for (std::size_t k = 1; k < bounded.size(); ++k) bounded[k] = std::min(bounded[k], cycle);
  return bounded;
}

void ApplyThresholds(TSimulationSettings& settings, const TThresholdValues& thresholds) {
  settings.PartitioningThreshold = thresholds[0];
  settings.MigrationThreshold = thresholds[1];
  settings.CombiningThreshold = thresholds[2];
  settings.ReplicationThreshold = thresholds[3];
  settings.SetReplicationLevel(
      std::clamp(static_cast<int>(100 - settings.ReplicationThreshold), 0, 100));
  settings.DestructionThreshold = thresholds[4];
}
