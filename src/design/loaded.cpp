/*
 * Hands a loaded design's saved values to live objects by plain assignment, without checking them
 * here. ApplyProgramState fills the settings and the random source, while RestoreState fills one
 * simulation and ends with its selection. RestoreInto calls RestoreState first and then moves the
 * network out of the owned Simulation, so it needs a non-null Simulation and has a network to give
 * only once.
 */
#include "design/loaded.h"

#include <algorithm>

#include "model/network.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/selection.h"
#include "simulation/simulation.h"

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
  random.SetState(Program.RandomState);
}

void TLoadedDesign::RestoreState(const TDesignSimulation& state, TSimulation& simulation) {
  simulation.AutoDemands = state.AutoDemands;
  simulation.SingleFragment = state.SingleFragment;
  simulation.SameClusterDemands = state.SameClusterDemands;
  simulation.Frequencies = state.Frequencies;
  simulation.PartitioningEnabled = state.PartitioningEnabled;
  simulation.MigrationEnabled = state.MigrationEnabled;
  simulation.CombiningEnabled = state.CombiningEnabled;
  simulation.ReplicationEnabled = state.ReplicationEnabled;
  simulation.DestructionEnabled = state.DestructionEnabled;
  simulation.TickCount = state.TickCount;
  simulation.OperationCount = state.OperationCount;
  // Overwrites the elements already there without resizing, so the simulation's ActivityHistory
  // must hold at least as many entries as the saved one.
  std::copy(state.ActivityHistory.begin(), state.ActivityHistory.end(),
            simulation.ActivityHistory.begin());
  RestoreSelection(simulation,
                   {state.SelectedNodeIndex, state.SelectedLinkIndex, state.SelectedFragmentIndex,
                    state.SelectedClusterIndex},
                   state.SelectionColour);
}

void TLoadedDesign::RestoreInto(TSimulation& simulation) {
  RestoreState(State, simulation);
  // The network comes last: RestoreState, its selection step included, has run while the
  // simulation still had its earlier network.
  simulation.Network = std::move(Simulation->Network);
}
