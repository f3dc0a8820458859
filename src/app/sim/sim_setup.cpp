#include "app/sim/sim_setup.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/decision_settings.h"
#include "simulation/simulation.h"

namespace {

// The frequencies dialog closed with OK: the self-organization bar is loaded first, so an
// operation frequency above it is lowered to it.
void ApplyFrequencies(const std::array<int, 6>& f, TSimulation& simulation) {
  const int cycle = f[0];
  simulation.SelfOrganizationFrequency = cycle;
  simulation.PartitioningFrequency = std::min(f[1], cycle);
  simulation.MigrationFrequency = std::min(f[2], cycle);
  simulation.CombiningFrequency = std::min(f[3], cycle);
  simulation.ReplicationFrequency = std::min(f[4], cycle);
  simulation.DestructionFrequency = std::min(f[5], cycle);
}

// The thresholds dialog closed with OK; the replication level track bar follows the replication
// threshold.
void ApplyThresholds(const std::array<int, 5>& t, TSimulationSettings& settings) {
  settings.PartitioningThreshold = t[0];
  settings.MigrationThreshold = t[1];
  settings.CombiningThreshold = t[2];
  settings.ReplicationThreshold = t[3];
  settings.SetReplicationLevel(static_cast<int>(100 - settings.ReplicationThreshold));
  settings.DestructionThreshold = t[4];
}

struct TFragmentPlace {
  int NodeIndex;
  int FragmentIndex;
};

// Where the fragment with the given id sits on the node with the given id.
TFragmentPlace FindFragment(const TSimulation& simulation, int nodeId, int fragmentId) {
  const TNetwork* network = simulation.Network.get();
  const TNode* node = network != nullptr ? network->FindNode(nodeId) : nullptr;
  if (node == nullptr) {
    throw TSimUsageError("--select: there is no node with id " + std::to_string(nodeId));
  }
  for (std::size_t k = 0; k < node->Fragments().size(); ++k) {
    if (node->Fragments()[k]->Id == fragmentId) {
      return {network->NodeIndex(node), static_cast<int>(k)};
    }
  }
  throw TSimUsageError("--select: node " + std::to_string(nodeId) + " holds no fragment with id " +
                       std::to_string(fragmentId));
}

// A click on a fragment in the fragments view: the press deselects everything and clears all
// four of the window's indices, then the node and fragment indices are set, and the node and
// then the fragment are selected.
void SelectFragment(const TFragmentPlace& place, TSimulation& simulation) {
  TNetwork& network = *simulation.Network;
  network.DeselectAll();
  simulation.SelectedLinkIndex = -1;
  simulation.SelectedClusterIndex = -1;
  simulation.SelectedNodeIndex = place.NodeIndex;
  simulation.SelectedFragmentIndex = place.FragmentIndex;
  TNode& node = *network.NodeAt(place.NodeIndex);
  node.Select(simulation.SelectionColour);
  node.Fragments()[static_cast<std::size_t>(place.FragmentIndex)]->Select(
      simulation.SelectionColour);
}

}  // namespace

void ApplySimOptions(const TSimOptions& options, TSimulation& simulation) {
  TSimulationSettings& settings = simulation.Settings;

  // A selection that names nothing is refused before anything changes.
  std::optional<TFragmentPlace> selection;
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

  if (options.Frequencies) ApplyFrequencies(*options.Frequencies, simulation);
  if (options.Thresholds) ApplyThresholds(*options.Thresholds, settings);
  if (options.ReplicationLevel) settings.SetReplicationLevel(*options.ReplicationLevel);
  if (options.UpdateRatio) settings.UpdateRatio = *options.UpdateRatio;
  if (options.ReplicaSynchronization) {
    settings.ReplicaSynchronization = *options.ReplicaSynchronization;
  }

  if (options.SingleFragment) simulation.SingleFragment = *options.SingleFragment;
  if (options.AutoDemands) simulation.AutoDemands = *options.AutoDemands;
  if (options.SameClusterDemands) simulation.SameClusterDemands = *options.SameClusterDemands;

  if (selection) SelectFragment(*selection, simulation);

  if (options.SelfOrganization) {
    settings.SelfOrganizationEnabled = *options.SelfOrganization;
    if (*options.SelfOrganization) {
      simulation.EnableSelfOrganization();
    } else {
      simulation.DisableSelfOrganization();
    }
  }

  if (options.Operations) {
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
