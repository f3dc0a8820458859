// libFuzzer target for the load path of design files: any text either is refused with a
// TDesignError, or opens into a simulation that saves, opens again and saves to the same
// bytes, also after it ran. Anything else (another exception, a crash, undefined behaviour or
// a leak under the sanitizers, a state that does not save or comes back different, a file that
// reads otherwise than its text) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "decisions/fuzzy_decisions.h"
#include "design/error.h"
#include "design/reader.h"
#include "design/writer.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"

namespace {

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "design_load_fuzz: %s\n", what.c_str());
  std::abort();
}

// The state saves; the saved text opens in a fresh program and is written again unchanged.
void ExpectSavesAndReopens(const TSimulation& simulation, const char* when) {
  std::string text;
  try {
    text = TDesignWriter::ToText(simulation);
  } catch (const TDesignError& error) {
    Finding(std::string(when) + ": the state cannot be written: " + error.what());
  }
  try {
    TSimulationSettings settings;
    TRandom random;
    TLoadedDesign reopened = TDesignReader::FromText(text, settings, random, FuzzyDecisionModels());
    reopened.ApplyProgramState(settings, random);
    if (TDesignWriter::ToText(*reopened.Simulation) != text) {
      Finding(std::string(when) + ": the saved state opens as another one");
    }
  } catch (const TDesignError& error) {
    Finding(std::string(when) + ": the saved state does not open: " + error.what());
  }
}

// What opening gives: the saved text of the design, or the message that refused it.
std::string Outcome(const std::function<TLoadedDesign(TSimulationSettings&, TRandom&)>& open) {
  TSimulationSettings settings;
  TRandom random;
  try {
    TLoadedDesign loaded = open(settings, random);
    loaded.ApplyProgramState(settings, random);
    return TDesignWriter::ToText(*loaded.Simulation);
  } catch (const TDesignError& error) {
    return std::string("refused: ") + error.what();
  }
}

// A file, read in pieces, opens as its text does, or is refused with the same message.
void ExpectTheFileReadsAsItsText(const std::string& text) {
  std::string copy = text;
  std::FILE* file = fmemopen(copy.data(), copy.size(), "rb");
  if (file == nullptr) return;
  const std::string fromFile = Outcome([file](TSimulationSettings& settings, TRandom& random) {
    return TDesignReader::FromFile(file, settings, random, FuzzyDecisionModels());
  });
  std::fclose(file);
  const std::string fromText = Outcome([&text](TSimulationSettings& settings, TRandom& random) {
    return TDesignReader::FromText(text, settings, random, FuzzyDecisionModels());
  });
  if (fromFile != fromText) Finding("the file reads otherwise than its text: " + fromFile);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (size > 0) ExpectTheFileReadsAsItsText(text);
  TSimulationSettings settings;
  TRandom random;
  TLoadedDesign loaded;
  try {
    loaded = TDesignReader::FromText(text, settings, random, FuzzyDecisionModels());
  } catch (const TDesignError&) {
    return 0;
  }
  loaded.ApplyProgramState(settings, random);
  TSimulation& simulation = *loaded.Simulation;
  ExpectSavesAndReopens(simulation, "as opened");
  simulation.StartRun();
  for (int tick = 0; tick < 2; ++tick) {
    if (!simulation.IsRunning()) simulation.StartRun();
    simulation.Tick();
  }
  ExpectSavesAndReopens(simulation, "after two ticks");
  return 0;
}
