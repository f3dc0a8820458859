/*
 * Carries the given options over to a simulation that already exists, in one fixed order. The
 * steps that can refuse an option come first: finding the selected fragment and changing the
 * decision models, each reporting failure as a TSimUsageError. Only then are the settings, mode
 * toggles, selection, self-organization and operation switches written. An option left out keeps
 * what the simulation holds, so values restored from a saved design survive.
 */
#include "app/sim/sim_setup.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "model/network.h"
#include "simulation/decision_settings.h"
#include "simulation/selection.h"
#include "simulation/setting_edits.h"
#include "simulation/simulation.h"

namespace {

// Where the fragment with the given id sits on the node with the given id.
TFragmentPlace FindFragment(const TSimulation& simulation, int nodeId, int fragmentId) {
  const TNetwork* network = simulation.Network.get();
  // Tested apart from the fragment so that the message can tell a missing node from a missing
  // fragment; a simulation without a network counts as a missing node.
  if (network == nullptr || network->FindNode(nodeId) == nullptr) {
    throw TSimUsageError("--select: there is no node with id " + std::to_string(nodeId));
  }
  if (const auto place = FindFragmentPlace(*network, nodeId, fragmentId)) return *place;
  throw TSimUsageError("--select: node " + std::to_string(nodeId) + " holds no fragment with id " +
                       std::to_string(fragmentId));
}

}  // namespace

void ApplySimOptions(const TSimOptions& options, TSimulation& simulation) {
  TSimulationSettings& settings = simulation.Settings;

  // A selection that names nothing is refused before anything changes.
  std::optional<TFragmentPlace> selection;
  // Select holds the node id, then the fragment id. SelectFragment takes indices instead, so the
  // place found here is kept until the settings and toggles are in.
  if (options.Select) {
    selection = FindFragment(simulation, (*options.Select)[0], (*options.Select)[1]);
  }
  // The models' changes touch nothing else; a fragment they name that does not exist is
  // refused before the models change.
  if (!options.Models.Empty() && simulation.Network) {
    try {
      ApplyDecisionModelSettings(options.Models, *simulation.Network);
    } catch (const std::invalid_argument& error) {
      throw TSimUsageError(std::string("--models-of: ") + error.what());
    }
  }

  if (options.Frequencies) {
    simulation.Frequencies = FrequenciesEnteredInOrder(*options.Frequencies);
  }
  if (options.Thresholds) ApplyThresholds(settings, *options.Thresholds);
  if (options.ReplicationLevel) settings.SetReplicationLevel(*options.ReplicationLevel);
  if (options.UpdateRatio) settings.UpdateRatio = *options.UpdateRatio;
  if (options.ReplicaSynchronization) {
    settings.ReplicaSynchronization = *options.ReplicaSynchronization;
  }

  if (options.SingleFragment) simulation.SingleFragment = *options.SingleFragment;
  if (options.AutoDemands) simulation.AutoDemands = *options.AutoDemands;
  if (options.SameClusterDemands) simulation.SameClusterDemands = *options.SameClusterDemands;

  if (selection) SelectFragment(simulation, selection->NodeIndex, selection->FragmentIndex);

  // Given as false differs from not given: false turns self-organization off, while a missing
  // option leaves it as it was.
  if (options.SelfOrganization) {
    settings.SelfOrganizationEnabled = *options.SelfOrganization;
    if (*options.SelfOrganization) {
      simulation.EnableSelfOrganization();
    } else {
      simulation.DisableSelfOrganization();
    }
  }

  if (options.Operations) {
    // Letters only switch operations on: "pm" enables partitioning and migration and leaves the
    // other three as they were, even if already on. Repeated letters do no harm, and a letter
    // without a case changes nothing.
    for (const char letter : *options.Operations) {
      switch (letter) {
        case 'p':
          simulation.PartitioningEnabled = true;
          break;
        case 'm':
          simulation.MigrationEnabled = true;
          break;
        case 'c':
          simulation.CombiningEnabled = true;
          break;
        case 'r':
          simulation.ReplicationEnabled = true;
          break;
        case 'd':
          simulation.DestructionEnabled = true;
          break;
        default:
          break;
      }
    }
  }
}
