#include "simulation/self_organization.h"

#include <exception>

#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/settings.h"
#include "simulation/simulation.h"

namespace {

// Asks the fragment's migration model for a target and moves the fragment there when a node
// with that id exists. A fragment without a model (every replica) decides nothing; a model that
// fails has decided nothing either.
int MigrationStep(TFragment& fragment, TSimulation& simulation) {
  int target = -1;
  if (TFragmentDecisions* decisions = fragment.Decisions()) {
    try {
      target = decisions->ChooseMigrationTarget();
    } catch (const std::exception&) {
      target = -1;
    }
  }
  if (target != -1) {
    const TNetwork* network = fragment.Network();
    if (TNode* node = network != nullptr ? network->FindNode(target) : nullptr) {
      fragment.Migrate(node);
      ++simulation.OperationCount;
    }
  }
  return target;
}

// Asks the fragment's replication model for targets and replicates onto each that names an
// existing node, counting every such target (also one where no copy could be made). A model that
// fails part-way leaves the targets it had written.
void ReplicationStep(TFragment& fragment, TSimulation& simulation) {
  TFragmentDecisions::TReplicationTargets targets;
  targets.fill(-1);
  if (TFragmentDecisions* decisions = fragment.Decisions()) {
    try {
      decisions->ChooseReplicationTargets(targets);
    } catch (const std::exception&) {
      // What was written before the failure still counts.
    }
  }
  for (const int target : targets) {
    if (target == -1) continue;
    const TNetwork* network = fragment.Network();
    if (TNode* node = network != nullptr ? network->FindNode(target) : nullptr) {
      fragment.Replicate(node);
      ++simulation.OperationCount;
    }
  }
}

}  // namespace

bool IsOperationDue(const TSimulation& simulation, int frequency) {
  if (simulation.SelfOrganizationFrequency <= 0 || frequency <= 0) return false;
  const int period = simulation.SelfOrganizationFrequency / frequency;
  return period == 0 || simulation.TickCount % period == 0;
}

TSelfOrganizationStep SelfOrganizeStep(TFragment& fragment, TSimulation& simulation,
                                       TSimulationSettings& settings) {
  TSelfOrganizationStep step;
  if (!fragment.SelfOrganizing) return step;

  // With different frequencies partitioning and combining are both considered in every step;
  // with equal ones they take turns from cycle to cycle through PartitionTurn.
  const bool takeTurns = simulation.PartitioningFrequency == simulation.CombiningFrequency;

  if (!takeTurns) settings.PartitionTurn = true;
  if (settings.PartitionTurn && simulation.PartitioningEnabled && fragment.Replicas().empty() &&
      !fragment.Clusters.empty() && IsOperationDue(simulation, simulation.PartitioningFrequency)) {
    fragment.Partition();
  }

  if (simulation.MigrationEnabled && IsOperationDue(simulation, simulation.MigrationFrequency))
    step.MigrationTarget = MigrationStep(fragment, simulation);

  if (!takeTurns) settings.PartitionTurn = false;
  if (!settings.PartitionTurn && simulation.CombiningEnabled && fragment.Replicas().empty() &&
      IsOperationDue(simulation, simulation.CombiningFrequency)) {
    if (TFragment* survivor = fragment.Combine()) {
      step.MergedAway = true;
      step.MergedInto = survivor;
      return step;
    }
  }

  if (simulation.ReplicationEnabled && simulation.TickCount > 0 &&
      IsOperationDue(simulation, simulation.ReplicationFrequency)) {
    ReplicationStep(fragment, simulation);
  }

  if (simulation.DestructionEnabled && IsOperationDue(simulation, simulation.DestructionFrequency))
    fragment.DestroyUnusedCopies();

  return step;
}

int SelfOrganize(TFragment& fragment, TSimulation& simulation, TSimulationSettings& settings) {
  return SelfOrganizeStep(fragment, simulation, settings).MigrationTarget;
}
