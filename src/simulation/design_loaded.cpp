/*
 * Hands the program-wide part of a loaded design over to the settings and random generator the
 * caller passes in, leaving the loaded simulation itself alone.
 */
#include "simulation/design_loaded.h"

#include "model/random.h"
#include "simulation/simulation.h"
#include "simulation/simulation_settings.h"

void TLoadedDesign::ApplyProgramState(TSimulationSettings& settings, TRandom& random) const {
  settings.PartitioningThreshold = Program.PartitioningThreshold;
  settings.MigrationThreshold = Program.MigrationThreshold;
  settings.CombiningThreshold = Program.CombiningThreshold;
  settings.ReplicationThreshold = Program.ReplicationThreshold;
  settings.DestructionThreshold = Program.DestructionThreshold;
  settings.PartitionTurn = Program.PartitionTurn;
  settings.SelfOrganizationEnabled = Program.SelfOrganizationEnabled;
  settings.ReplicationLevel = Program.ReplicationLevel;
  settings.UpdateRatio = Program.UpdateRatio;
  settings.ReplicaSynchronization = Program.ReplicaSynchronization;
  // Later draws continue from the saved state, whatever was drawn from this generator before the
  // call.
  random.SetState(Program.RandomState);
}
