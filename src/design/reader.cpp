/*
 * Turns a design's text or open file into a loaded simulation. The document is first parsed and
 * checked into a TDesign; only then does Build make the simulation, restore its saved state and
 * attach its network. Load opens the path and hands the file to FromFile, which falls back on
 * FromText when the piecewise reader yields no document. Problems travel up as exceptions, and
 * Load puts the file's name in front of them.
 */
#include "design/reader.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "design/error.h"
#include "design/file.h"
#include "design/json_reader.h"
#include "design/network_builder.h"
#include "design/parser.h"
#include "design/quoted_text.h"
#include "model/network.h"
#include "model/random.h"
#include "simulation/simulation.h"

namespace {

TLoadedDesign Build(TDesign&& design, TSimulationSettings& settings, TRandom& random,
                    std::shared_ptr<const TDecisionModelFactory> decisionModels) {
  TLoadedDesign loaded;
  loaded.Program = design.Program;
  loaded.State = design.Simulation;
  // The factory pointer is not moved here because the network builder below still needs it.
  loaded.Simulation = std::make_unique<TSimulation>(settings, random, decisionModels);
  TLoadedDesign::RestoreState(design.Simulation, *loaded.Simulation);
  // A design may hold no network; the simulation then keeps what its constructor gave it.
  if (design.Network) {
    loaded.Simulation->Network = TDesignNetworkBuilder::Build(std::move(*design.Network), settings,
                                                              random, std::move(decisionModels));
  }
  return loaded;
}

// Lets a unique_ptr close the file on each way out of Load, exceptions included; unique_ptr does
// not call it for a null pointer.
struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

TLoadedDesign TDesignReader::FromText(const std::string& text, TSimulationSettings& settings,
                                      TRandom& random,
                                      std::shared_ptr<const TDecisionModelFactory> decisionModels) {
  return Build(TDesignParser::ParseText(text), settings, random, decisionModels);
}

TLoadedDesign TDesignReader::FromFile(std::FILE* file, TSimulationSettings& settings,
                                      TRandom& random,
                                      std::shared_ptr<const TDecisionModelFactory> decisionModels) {
  // Declared outside the block so that the checked design outlives the document it was made from.
  std::optional<TDesign> design;
  {
    // The document goes before the model is built.
    std::optional<TDesignJson> json = TDesignJsonReader::Read(file);
    if (json) design = TDesignParser::ParseJson(std::move(*json));
  }
  if (design) return Build(std::move(*design), settings, random, decisionModels);
  // Only the whole text names the place of a problem with the JSON itself.
  if (std::fseek(file, 0, SEEK_SET) != 0) {
    throw TDesignError("cannot be read (" + std::generic_category().message(errno) + ")");
  }
  // The text is parsed from the start again, which is why the file has to be rewound first and
  // must be seekable.
  return FromText(TDesignFile::ReadRest(file), settings, random, decisionModels);
}

TLoadedDesign TDesignReader::Load(const std::string& path, TSimulationSettings& settings,
                                  TRandom& random,
                                  std::shared_ptr<const TDecisionModelFactory> decisionModels) {
  // Opened before the try, so an exception from Open passes on without the prefix added below.
  const std::unique_ptr<std::FILE, TFileCloser> file(TDesignFile::Open(path));
  try {
    return FromFile(file.get(), settings, random, decisionModels);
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
