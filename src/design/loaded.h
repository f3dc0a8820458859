#pragma once

#include <memory>

#include "design/data.h"
#include "simulation/simulation.h"

class TRandom;

// A design read from a file and ready to open: the window's simulation with its network, built
// on the program's settings and random source, and the program-wide state saved with it, which
// the program takes over when it opens the design (ApplyProgramState).
struct TLoadedDesign {
  std::unique_ptr<TSimulation> Simulation;
  TDesignProgram Program;
  // The window's state as saved, which Simulation holds as well.
  TDesignSimulation State;

  // Gives an existing simulation (a new window's, not running) the design's window state and
  // network, for a window that keeps its own simulation object; Simulation is left without a
  // network.
  void RestoreInto(TSimulation& simulation);
  // The saved window state onto a simulation (everything but the network).
  static void RestoreState(const TDesignSimulation& state, TSimulation& simulation);

  // The thresholds, levels, self-organization switch, PartitionTurn and the random generator's
  // state become those of the design.
  void ApplyProgramState(TSimulationSettings& settings, TRandom& random) const;
};
