#include "app/experiment/run_executor.h"

#include <algorithm>
#include <sstream>

#include "app/experiment/shell_quoting.h"
#include "app/sim/sim_options.h"
#include "app/sim/sim_session.h"
#include "model/network.h"
#include "model/settings.h"
#include "simulation/run_metrics.h"
#include "simulation/simulation.h"
#include "simulation/tick_observer.h"
#include "simulation/tick_trace.h"

namespace {

// Writes the trace and adds up the operations of every self-organization cycle that ran.
class TRunObserver : public TSimTickObserver {
 public:
  explicit TRunObserver(std::ostream& out) : Trace(out) {}

  void BeforeTick(const TSimulation& simulation) override {
    Trace.BeforeTick(simulation);
    Tick = simulation.TickCount;
    CycleRuns = simulation.Running && simulation.Network && !simulation.Network->IsEmpty() &&
                simulation.IsCycleDue() && simulation.Settings.SelfOrganizationEnabled;
  }
  void AfterTick(const TSimulation& simulation) override {
    Trace.AfterTick(simulation);
    if (CycleRuns && simulation.OperationCount > 0) {
      Operations += simulation.OperationCount;
      OperationsByTick.emplace_back(Tick, simulation.OperationCount);
    }
  }

  TSimTrace Trace;
  bool CycleRuns = false;
  long long Tick = 0;
  long long Operations = 0;
  std::vector<std::pair<long long, long long>> OperationsByTick;
};

}  // namespace

TRunRecord ExecuteRun(const TRunIdentity& identity, const std::vector<std::string>& arguments) {
  const TSimOptions options = ParseSimOptions(arguments);
  TSimSession session(options);
  std::ostringstream trace;
  TRunObserver observer(trace);
  observer.Trace.WriteHeader();
  // The metrics [metrics] asks for, sampled as quorlane-sim --metrics samples them.
  const bool sampled =
      std::find(arguments.begin(), arguments.end(), "--metrics-select") != arguments.end();
  std::ostringstream metrics;
  TMetricsCsv metricsCsv(metrics);
  TMetricSampler sampler(options.Metrics, options.MetricsEvery,
                         [&](const TMetricRow& row) { metricsCsv.Write(row); });
  TSimTickObservers observers;
  observers.Add(&observer);
  if (sampled) {
    metricsCsv.WriteHeader();
    observers.Add(&sampler);
  }
  const TSimRunEnd end = session.Run(&observers);
  if (sampled) sampler.Finish(session.Simulation());

  TRunRecord record;
  record.Identity = identity;
  record.Command = ShellWords(arguments);
  record.Operations = observer.Operations;
  record.OperationsByTick = std::move(observer.OperationsByTick);
  record.Trace = trace.str();
  record.TicksWorked = end.TicksWorked;
  if (end.Stopped) {
    record.StopTick = end.StopTick;
    record.StopCondition = end.Condition;
  }
  record.Metrics = metrics.str();
  return record;
}
