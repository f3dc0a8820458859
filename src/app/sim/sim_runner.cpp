#include "app/sim/sim_runner.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/sim/json_writer.h"
#include "app/sim/sim_options.h"
#include "app/sim/sim_output.h"
#include "app/sim/sim_session.h"
#include "app/sim/sim_state.h"
#include "app/sim/sim_trace.h"
#include "design/error.h"
#include "design/file.h"
#include "design/writer.h"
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

  // Steps 1 to 8: program start, the New command or the saved design, the user's actions.
  std::unique_ptr<TSimSession> session;
  try {
    session = std::make_unique<TSimSession>(options);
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
  session->Run(traceWriter.get());
  const TSimulation& simulation = session->Simulation();

  // The results of the run.
  if (state != nullptr) WriteJson(state->Stream(), SimStateJson(simulation));

  int status = ExitDone;
  for (const auto& output : outputs) {
    if (!output->Finish()) {
      err << Prefix << "cannot write '" << output->Path() << "'\n";
      status = ExitCannotWrite;
    }
  }
  if (options.SavePath) {
    try {
      TDesignWriter::Save(simulation, *options.SavePath);
    } catch (const TDesignError& error) {
      err << Prefix << error.what() << '\n';
      status = ExitCannotWrite;
    }
  }
  return status;
}
