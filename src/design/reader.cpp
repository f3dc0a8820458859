#include "design/reader.h"

#include <new>

#include <nlohmann/json.hpp>

#include "design/error.h"
#include "design/file.h"
#include "design/network_builder.h"
#include "design/parser.h"
#include "design/quoted_text.h"
#include "model/network.h"
#include "model/random.h"
#include "simulation/simulation.h"

TLoadedDesign TDesignReader::FromText(const std::string& text, TSimulationSettings& settings,
                                      TRandom& random) {
  const TDesign design = TDesignParser::ParseText(text);
  TLoadedDesign loaded;
  loaded.Program = design.Program;
  loaded.State = design.Simulation;
  loaded.Simulation = std::make_unique<TSimulation>(settings, random);
  TLoadedDesign::RestoreState(design.Simulation, *loaded.Simulation);
  if (design.Network) {
    loaded.Simulation->Network = TDesignNetworkBuilder::Build(*design.Network, settings, random);
  }
  return loaded;
}

TLoadedDesign TDesignReader::Load(const std::string& path, TSimulationSettings& settings,
                                  TRandom& random) {
  const std::string text = TDesignFile::ReadText(path);
  try {
    return FromText(text, settings, random);
  } catch (const TDesignError& error) {
    throw TDesignError(QuotedText::Path(path) + ": " + error.what());
  } catch (const nlohmann::json::exception& error) {
    // Every check reports its own problem; this only keeps a case they miss a clear message.
    throw TDesignError(QuotedText::Path(path) + ": is not a network design (" + error.what() + ")");
  } catch (const std::bad_alloc&) {
    throw TDesignError(QuotedText::Path(path) +
                       ": cannot be read (not enough memory to hold the design)");
  }
}
