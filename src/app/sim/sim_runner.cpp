/*
 * Turns the arguments into one simulation run and an exit status. Input is checked and the session
 * set up before an output is opened, so bad input returns 2 and leaves the output files alone. The
 * outputs are then opened ahead of the first tick, and a failure there returns 1 without running.
 * During the run the trace, metrics and decision writers fill their streams; the state is written
 * from the finished simulation. Only then is each output finished, and the design is saved last.
 */
#include "app/sim/sim_runner.h"

#include <memory>
#include <string>

#include "app/sim/json_writer.h"
#include "app/sim/sim_file_names.h"
#include "app/sim/sim_options.h"
#include "app/sim/sim_output.h"
#include "app/sim/sim_save_check.h"
#include "app/sim/sim_session.h"
#include "app/sim/sim_state.h"
#include "design/error.h"
#include "design/file.h"
#include "design/writer.h"
#include "simulation/decision_csv.h"
#include "simulation/run_metrics.h"
#include "simulation/simulation.h"
#include "simulation/tick_trace.h"
#include "version/version.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitCannotWrite = 1;
constexpr int ExitBadInput = 2;

constexpr const char* Prefix = "quorlane-sim: ";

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
  if (options.Version) {
    out << QuorlaneVersionText("quorlane-sim");
    return ExitDone;
  }
  try {
    CheckSimFileNames(options);
  } catch (const TSimUsageError& error) {
    err << Prefix << error.what() << '\n';
    return ExitBadInput;
  }

  // Steps 1 to 8: program start, the New command or the saved design, the user's actions.
  std::unique_ptr<TSimSession> session;
  try {
    session = std::make_unique<TSimSession>(options);
    // Tested with the requested tick count before the run, so a refusal costs no ticks and counts
    // as bad input.
    if (options.SavePath) CheckSaveAfterTicks(session->Simulation(), options.Ticks);
  } catch (const TSimUsageError& error) {
    err << Prefix << error.what() << '\n';
    return ExitBadInput;
  }

  // Every output must be creatable before the first tick. None is touched before the end of
  // the run, and each only once its whole content is written.
  std::vector<std::unique_ptr<TSimOutput>> outputs;
  // These pointers do not own: the vector does, and since it holds the objects by pointer they
  // stay valid while it grows. Null means the output was not asked for.
  TSimOutput* trace = nullptr;
  TSimOutput* state = nullptr;
  TSimOutput* metrics = nullptr;
  if (options.TracePath) {
    outputs.push_back(std::make_unique<TSimOutput>(*options.TracePath, out));
    trace = outputs.back().get();
  }
  if (options.StatePath) {
    outputs.push_back(std::make_unique<TSimOutput>(*options.StatePath, out));
    state = outputs.back().get();
  }
  if (options.MetricsPath) {
    outputs.push_back(std::make_unique<TSimOutput>(*options.MetricsPath, out));
    metrics = outputs.back().get();
  }
  TSimOutput* decisions = nullptr;
  if (options.DecisionsPath) {
    outputs.push_back(std::make_unique<TSimOutput>(*options.DecisionsPath, out));
    decisions = outputs.back().get();
  }
  try {
    for (const auto& output : outputs) output->Open();
    if (options.SavePath) TDesignFile::CheckWritable(*options.SavePath);
  } catch (const TDesignError& error) {
    // The temporary files made so far go with their outputs.
    err << Prefix << error.what() << '\n';
    return ExitCannotWrite;
  }

  // The writers are declared after the outputs, so they are destroyed before the streams they
  // write to.
  std::unique_ptr<TSimTrace> traceWriter;
  if (trace != nullptr) {
    traceWriter = std::make_unique<TSimTrace>(trace->Stream());
    traceWriter->WriteHeader();
  }

  std::unique_ptr<TMetricsCsv> metricsWriter;
  std::unique_ptr<TMetricSampler> sampler;
  if (metrics != nullptr) {
    metricsWriter = std::make_unique<TMetricsCsv>(metrics->Stream());
    metricsWriter->WriteHeader();
    // The callback holds a bare pointer to the CSV writer, which must therefore outlive the
    // sampler; the order of declaration ensures it.
    sampler = std::make_unique<TMetricSampler>(
        options.Metrics, options.MetricsEvery,
        [writer = metricsWriter.get()](const TMetricRow& row) { writer->Write(row); });
  }
  TSimTickObservers observers;
  observers.Add(traceWriter.get());
  observers.Add(sampler.get());

  // The decisions are recorded only when asked for; recording them changes no result.
  std::unique_ptr<TDecisionCsv> decisionsWriter;
  if (decisions != nullptr) {
    decisionsWriter = std::make_unique<TDecisionCsv>(decisions->Stream());
    session->Simulation().DecisionSink = decisionsWriter.get();
  }

  // Step 9: Run, then the ticks.
  const TSimRunEnd end = session->Run(observers.Empty() ? nullptr : &observers);
  // The session outlives the decision writer, so the bare pointer is cleared before it can dangle.
  session->Simulation().DecisionSink = nullptr;
  const TSimulation& simulation = session->Simulation();
  // Must precede the finishing of the outputs: a row delivered here still goes to the metrics
  // stream.
  if (sampler) sampler->Finish(simulation);

  // The results of the run.
  if (state != nullptr) {
    auto json = SimStateJson(simulation);
    // Only a run that may stop early says where it stopped.
    if (!options.StopWhen.empty()) {
      json["ticks_worked"] = end.TicksWorked;
      // A run stopped at tick 40 gives 40 here, one that met no condition gives null. The explicit
      // JSON type lets both branches convert to one type.
      json["stopped_at"] = end.Stopped ? nlohmann::ordered_json(end.StopTick) : nullptr;
      json["stop_condition"] = end.Stopped ? nlohmann::ordered_json(end.Condition) : nullptr;
    }
    WriteJson(state->Stream(), json);
  }

  int status = ExitDone;
  for (const auto& output : outputs) {
    // Caught per output, so if the trace fails the state file is still put in place, and the
    // status stays 1.
    try {
      output->Finish();
    } catch (const TDesignError& error) {
      err << Prefix << error.what() << '\n';
      status = ExitCannotWrite;
    }
  }
  // Tried even when an output failed; a successful save does not reset the status to 0.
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
