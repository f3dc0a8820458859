#pragma once

class TFragment;
class TSimulation;
struct TSimulationSettings;

// What one self-organization step did to its fragment.
struct TSelfOrganizationStep {
  // The id of the node the migration step chose, or -1 when migration did not run or chose
  // nothing (also when no node with the chosen id exists).
  int MigrationTarget = -1;
  // Combining merged the fragment into another one: it no longer exists.
  bool MergedAway = false;
  // After such a merge, the fragment that now holds its clusters and id.
  TFragment* MergedInto = nullptr;
};

// Whether an operation with the given frequency is due in the simulation's current tick: both
// the self-organization frequency and the operation's frequency are above 0 and TickCount is a
// multiple of the operation's period (self-organization frequency div operation frequency).
// An operation whose period is 0 is due in every cycle.
bool IsOperationDue(const TSimulation& simulation, int frequency);

// One self-organization step of a fragment: partitioning, migration, combining, replication
// and replica destruction in this order, each behind its switch and frequency gate of the
// ticking window's simulation; partitioning and combining also behind the program-wide
// PartitionTurn. Migrations and replications are counted in that simulation's
// OperationCount. The fragment may no longer exist afterwards (see MergedAway).
TSelfOrganizationStep SelfOrganizeStep(TFragment& fragment, TSimulation& simulation,
                                       TSimulationSettings& settings);

// The same step, answering only the node id the migration step chose, or -1. The fragment may
// be gone when it returns; the caller must find it again before using it.
int SelfOrganize(TFragment& fragment, TSimulation& simulation, TSimulationSettings& settings);
