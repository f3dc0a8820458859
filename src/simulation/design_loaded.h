#pragma once

#include <memory>

#include "simulation/design_data.h"
#include "simulation/simulation.h"

class TRandom;

// A design read from a file and ready to open: the window's simulation with its network, built
// on the program's settings and random source, and the program-wide state saved with it, which
// the program takes over when it opens the design (ApplyProgramState).
struct TLoadedDesign {
  std::unique_ptr<TSimulation> Simulation;
  TDesignProgram Program;

  // The thresholds, levels, self-organization switch, PartitionTurn and the random generator's
  // state become those of the design.
  void ApplyProgramState(TSimulationSettings& settings, TRandom& random) const;
};
