/*
 * Turns the text of a saved design into a simulation ready to open. The text is parsed completely
 * first, then a simulation is made on the caller's settings and generator, its own fields are
 * restored, and the network is built last. Load puts reading the file in front of this and names
 * the file in design errors.
 */
#include "simulation/design_reader.h"

#include <algorithm>

#include "model/network.h"
#include "model/random.h"
#include "simulation/design_error.h"
#include "simulation/design_file.h"
#include "simulation/design_network_builder.h"
#include "simulation/design_parser.h"
#include "simulation/simulation.h"

namespace {

void RestoreSimulation(const TDesignSimulation& design, TSimulation& simulation) {
  simulation.AutoDemands = design.AutoDemands;
  simulation.SingleFragment = design.SingleFragment;
  simulation.SameClusterDemands = design.SameClusterDemands;
  simulation.SelfOrganizationFrequency = design.SelfOrganizationFrequency;
  simulation.PartitioningFrequency = design.PartitioningFrequency;
  simulation.MigrationFrequency = design.MigrationFrequency;
  simulation.CombiningFrequency = design.CombiningFrequency;
  simulation.ReplicationFrequency = design.ReplicationFrequency;
  simulation.DestructionFrequency = design.DestructionFrequency;
  simulation.PartitioningEnabled = design.PartitioningEnabled;
  simulation.MigrationEnabled = design.MigrationEnabled;
  simulation.CombiningEnabled = design.CombiningEnabled;
  simulation.ReplicationEnabled = design.ReplicationEnabled;
  simulation.DestructionEnabled = design.DestructionEnabled;
  simulation.TickCount = design.TickCount;
  simulation.OperationCount = design.OperationCount;
  // Copies as many entries as the design holds, so the simulation's history must be at least that
  // long.
  std::copy(design.ActivityHistory.begin(), design.ActivityHistory.end(),
            simulation.ActivityHistory.begin());
  simulation.SelectedNodeIndex = design.SelectedNodeIndex;
  simulation.SelectedLinkIndex = design.SelectedLinkIndex;
  simulation.SelectedFragmentIndex = design.SelectedFragmentIndex;
  simulation.SelectedClusterIndex = design.SelectedClusterIndex;
  simulation.SelectionColour = design.SelectionColour;
}

}  // namespace

// The saved program state only travels along in the result; the settings change when the caller
// runs ApplyProgramState.
TLoadedDesign TDesignReader::FromText(const std::string& text, TSimulationSettings& settings,
                                      TRandom& random) {
  const TDesign design = TDesignParser::ParseText(text);
  TLoadedDesign loaded;
  loaded.Program = design.Program;
  loaded.Simulation = std::make_unique<TSimulation>(settings, random);
  RestoreSimulation(design.Simulation, *loaded.Simulation);
  // A design may come without a network; the simulation then keeps what its constructor gave it.
  if (design.Network) {
    loaded.Simulation->Network = TDesignNetworkBuilder::Build(*design.Network, settings, random);
  }
  return loaded;
}

TLoadedDesign TDesignReader::Load(const std::string& path, TSimulationSettings& settings,
                                  TRandom& random) {
  // Stands outside the try block, so an error from reading the file passes on without a path added
  // here.
  const std::string text = TDesignFile::ReadText(path);
  try {
    return FromText(text, settings, random);
  } catch (const TDesignError& error) {
    // A message "m" for the path "p" becomes "p: m"; exceptions of unrelated types pass unchanged.
    throw TDesignError(path + ": " + error.what());
  }
}
