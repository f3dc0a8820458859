/*
 * Prepares the values entered in the settings dialogs: operation frequencies come back capped at
 * the self-organization frequency, and thresholds are stored with the replication level derived
 * from theirs.
 */
#include "simulation/setting_edits.h"

#include <algorithm>
#include <cstddef>

#include "model/settings.h"

TFrequencies FrequenciesEnteredInOrder(const TFrequencies& frequencies) {
  const int cycle = frequencies[TFrequency::SelfOrganization];
  TFrequencies bounded = frequencies;
  for (std::size_t k = 1; k < bounded.Values.size(); ++k)
    bounded.Values[k] = std::min(bounded.Values[k], cycle);
  return bounded;
}

void ApplyThresholds(TSimulationSettings& settings, const TThresholdValues& thresholds) {
  settings.PartitioningThreshold = thresholds[0];
  settings.MigrationThreshold = thresholds[1];
  settings.CombiningThreshold = thresholds[2];
  settings.ReplicationThreshold = thresholds[3];
  // Reads the threshold stored just above, so it must follow that assignment; 130 gives -30, held
  // to 0.
  settings.SetReplicationLevel(
      std::clamp(static_cast<int>(100 - settings.ReplicationThreshold), 0, 100));
  settings.DestructionThreshold = thresholds[4];
}
