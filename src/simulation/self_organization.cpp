#include "simulation/self_organization.h"

#include <exception>

#include "decisions/fuzzy_decisions.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/settings.h"
#include "simulation/decision_sink.h"
#include "simulation/simulation.h"

namespace {

// The record a decision writes into when the simulation has a decision sink, else null; it
// starts with where and when the fragment decides.
TDecisionRecord* RecordFor(const TFragment& fragment, const TSimulation& simulation) {
  if (simulation.DecisionSink == nullptr) return nullptr;
  TDecisionRecord& record = simulation.DecisionSink->Scratch;
  record.Tick = simulation.TickCount;
  record.NodeId = fragment.Node() != nullptr ? fragment.Node()->Id : -1;
  record.FragmentId = fragment.Id;
  record.Complete = false;
  return &record;
}

void MarkDone(TDecisionRecord& record, int nodeId) {
  for (TEntryRecord& entry : record.Entries)
    if (entry.Candidate && entry.NodeId == nodeId) entry.Done = true;
}

// Hands a finished decision to the sink; one a model gave up on part-way is not shown.
void Report(const TSimulation& simulation, const TDecisionRecord* record) {
  if (record != nullptr && record->Complete) simulation.DecisionSink->Decided(*record);
}

// Asks the fragment's migration model for a target and moves the fragment there when a node
// with that id exists. A fragment without a model (every replica) decides nothing; a model that
// fails has decided nothing either.
int MigrationStep(TFragment& fragment, TSimulation& simulation) {
  int target = -1;
  TDecisionRecord* record = nullptr;
  if (TFragmentDecisions* decisions = fragment.Decisions()) {
    record = RecordFor(fragment, simulation);
    try {
      target = ChooseMigrationTarget(*decisions, record);
    } catch (const std::exception&) {
      target = -1;
      record = nullptr;
    }
  }
  if (target != -1) {
    const TNetwork* network = fragment.Network();
    if (TNode* node = network != nullptr ? network->FindNode(target) : nullptr) {
      fragment.Migrate(node);
      ++simulation.OperationCount;
      if (record != nullptr && fragment.Node() == node) {
        record->MigratedTo = node->Id;
        MarkDone(*record, node->Id);
      }
    }
  }
  Report(simulation, record);
  return target;
}

// Asks the fragment's replication model for targets and replicates onto each that names an
// existing node, counting every such target (also one where no copy could be made). A model that
// fails part-way leaves the targets it had written.
void ReplicationStep(TFragment& fragment, TSimulation& simulation) {
  TFragmentDecisions::TReplicationTargets targets;
  targets.fill(-1);
  TDecisionRecord* record = nullptr;
  if (TFragmentDecisions* decisions = fragment.Decisions()) {
    record = RecordFor(fragment, simulation);
    try {
      ChooseReplicationTargets(*decisions, targets, record);
    } catch (const std::exception&) {
      // What was written before the failure still counts.
      record = nullptr;
    }
  }
  for (const int target : targets) {
    if (target == -1) continue;
    const TNetwork* network = fragment.Network();
    if (TNode* node = network != nullptr ? network->FindNode(target) : nullptr) {
      const TFragment* copy = fragment.Replicate(node);
      ++simulation.OperationCount;
      if (record != nullptr && copy != nullptr) {
        record->ReplicatedTo.push_back(node->Id);
        MarkDone(*record, node->Id);
      }
    }
  }
  Report(simulation, record);
}

}  // namespace

bool IsOperationDue(const TSimulation& simulation, int frequency) {
  const int cycle = simulation.Frequencies[TFrequency::SelfOrganization];
  if (cycle <= 0 || frequency <= 0) return false;
  const int period = cycle / frequency;
  return period == 0 || simulation.TickCount % period == 0;
}

TSelfOrganizationStep SelfOrganizeStep(TFragment& fragment, TSimulation& simulation,
                                       TSimulationSettings& settings) {
  TSelfOrganizationStep step;
  if (!fragment.SelfOrganizing) return step;

  // With different frequencies partitioning and combining are both considered in every step;
  // with equal ones they take turns from cycle to cycle through PartitionTurn.
  const TFrequencies& frequencies = simulation.Frequencies;
  const bool takeTurns =
      frequencies[TFrequency::Partitioning] == frequencies[TFrequency::Combining];

  if (!takeTurns) settings.PartitionTurn = true;
  if (settings.PartitionTurn && simulation.PartitioningEnabled && fragment.Replicas().empty() &&
      !fragment.Clusters().empty() &&
      IsOperationDue(simulation, frequencies[TFrequency::Partitioning])) {
    fragment.Partition();
  }

  if (simulation.MigrationEnabled && IsOperationDue(simulation, frequencies[TFrequency::Migration]))
    step.MigrationTarget = MigrationStep(fragment, simulation);

  if (!takeTurns) settings.PartitionTurn = false;
  if (!settings.PartitionTurn && simulation.CombiningEnabled && fragment.Replicas().empty() &&
      IsOperationDue(simulation, frequencies[TFrequency::Combining])) {
    if (TFragment* survivor = fragment.Combine()) {
      step.MergedAway = true;
      step.MergedInto = survivor;
      return step;
    }
  }

  if (simulation.ReplicationEnabled && simulation.TickCount > 0 &&
      IsOperationDue(simulation, frequencies[TFrequency::Replication])) {
    ReplicationStep(fragment, simulation);
  }

  if (simulation.DestructionEnabled &&
      IsOperationDue(simulation, frequencies[TFrequency::Destruction]))
    fragment.DestroyUnusedCopies();

  return step;
}

int SelfOrganize(TFragment& fragment, TSimulation& simulation, TSimulationSettings& settings) {
  return SelfOrganizeStep(fragment, simulation, settings).MigrationTarget;
}
