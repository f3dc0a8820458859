#include "app/sim/sim_runner.h"

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/sim/json_writer.h"
#include "app/sim/sim_options.h"
#include "app/sim/sim_output.h"
#include "app/sim/sim_runner_window.h"
#include "app/sim/sim_setup.h"
#include "app/sim/sim_state.h"
#include "app/sim/sim_trace.h"
#include "design/error.h"
#include "design/file.h"
#include "design/reader.h"
#include "design/writer.h"
#include "model/network.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitCannotWrite = 1;
constexpr int ExitBadInput = 2;

constexpr const char* Prefix = "quorlane-sim: ";

bool SameFile(const std::string& a, const std::string& b) {
  if (a == "-" || b == "-") return false;
  if (a == b) return true;
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  // Files that do not exist yet: compare where they would be made.
  const auto whereA = std::filesystem::weakly_canonical(a, error);
  if (error) return false;
  const auto whereB = std::filesystem::weakly_canonical(b, error);
  return !error && whereA == whereB;
}

// Set-up step 2, the New command: a simulation of the program's settings and generator holding
// the default network (its construction draws from the generator). A start from a saved design
// replaces this step: it restores the settings and the generator saved with the design and
// returns the design's simulation, or throws TSimUsageError naming the file and what is wrong.
std::unique_ptr<TSimulation> NewSimulation(const TSimOptions& options,
                                           TSimulationSettings& settings, TRandom& random) {
  if (options.NetworkPath) {
    try {
      TLoadedDesign design = TDesignReader::Load(*options.NetworkPath, settings, random);
      design.ApplyProgramState(settings, random);
      return std::move(design.Simulation);
    } catch (const TDesignError& error) {
      throw TSimUsageError(error.what());
    }
  }
  auto simulation = std::make_unique<TSimulation>(settings, random);
  simulation->NewNetwork();
  return simulation;
}

}  // namespace

int RunQuorlaneSim(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  TSimOptions options;
  try {
    options = ParseSimOptions(arguments);
  } catch (const TSimUsageError& error) {
    err << Prefix << error.what() << '\n';
    return ExitBadInput;
  }
  if (options.Help) {
    out << SimUsageText();
    return ExitDone;
  }
  if (options.TracePath && options.StatePath && SameFile(*options.TracePath, *options.StatePath)) {
    err << Prefix << "--trace and --state name the same file '" << *options.TracePath << "'\n";
    return ExitBadInput;
  }
  for (const auto& [name, other] :
       {std::pair{"--trace", options.TracePath}, std::pair{"--state", options.StatePath}}) {
    if (options.SavePath && other && SameFile(*options.SavePath, *other)) {
      err << Prefix << "--save and " << name << " name the same file '" << *options.SavePath
          << "'\n";
      return ExitBadInput;
    }
  }

  // Step 1, program start: settings at their defaults, the generator at its initial state.
  TSimulationSettings settings;
  TRandom random;
  std::unique_ptr<TSimulation> simulation;
  try {
    simulation = NewSimulation(options, settings, random);
    // Steps 3 to 8: the user's actions before pressing Run.
    ApplySimOptions(options, *simulation);
    // A saved design may bring a clock so far on that the ticks asked for would carry it past
    // the largest tick count.
    if (options.Ticks > INT_MAX - simulation->TickCount) {
      throw TSimUsageError("--ticks: " + std::to_string(options.Ticks) +
                           " more ticks would carry the saved tick count " +
                           std::to_string(simulation->TickCount) + " past " +
                           std::to_string(INT_MAX));
    }
  } catch (const TSimUsageError& error) {
    err << Prefix << error.what() << '\n';
    return ExitBadInput;
  }

  // Every output must be creatable before the first tick; none is touched unless all are.
  std::vector<std::unique_ptr<TSimOutput>> outputs;
  TSimOutput* trace = nullptr;
  TSimOutput* state = nullptr;
  if (options.TracePath) {
    outputs.push_back(std::make_unique<TSimOutput>(*options.TracePath, out));
    trace = outputs.back().get();
  }
  if (options.StatePath) {
    outputs.push_back(std::make_unique<TSimOutput>(*options.StatePath, out));
    state = outputs.back().get();
  }
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    std::string reason;
    if (!outputs[k]->Open(reason)) {
      for (std::size_t opened = 0; opened < k; ++opened) outputs[opened]->Discard();
      err << Prefix << "cannot create '" << outputs[k]->Path() << "': " << reason << '\n';
      return ExitCannotWrite;
    }
  }
  if (options.SavePath) {
    try {
      TDesignFile::CheckWritable(*options.SavePath);
    } catch (const TDesignError& error) {
      for (const auto& output : outputs) output->Discard();
      err << Prefix << error.what() << '\n';
      return ExitCannotWrite;
    }
  }
  for (const auto& output : outputs) output->Truncate();

  std::unique_ptr<TSimTrace> traceWriter;
  if (trace != nullptr) {
    traceWriter = std::make_unique<TSimTrace>(trace->Stream());
    traceWriter->WriteHeader();
  }

  // Step 9: Run, then the ticks.
  TSimRunnerWindow window;
  simulation->StartRun();
  for (int tick = 0; tick < options.Ticks; ++tick) {
    // After an automatic stop the run is started again at once.
    if (!simulation->IsRunning()) simulation->StartRun();
    if (traceWriter) traceWriter->BeforeTick(*simulation);
    simulation->Tick(window);
    if (traceWriter) traceWriter->AfterTick(*simulation);
  }

  // The results of the run.
  if (state != nullptr) WriteJson(state->Stream(), SimStateJson(*simulation));

  int status = ExitDone;
  for (const auto& output : outputs) {
    if (!output->Finish()) {
      err << Prefix << "cannot write '" << output->Path() << "'\n";
      status = ExitCannotWrite;
    }
  }
  if (options.SavePath) {
    try {
      TDesignWriter::Save(*simulation, *options.SavePath);
    } catch (const TDesignError& error) {
      err << Prefix << error.what() << '\n';
      status = ExitCannotWrite;
    }
  }
  return status;
}
