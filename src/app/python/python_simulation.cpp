#include "app/python/python_simulation.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/python/python_errors.h"
#include "app/sim/json_writer.h"
#include "app/sim/sim_options.h"
#include "app/sim/sim_save_check.h"
#include "app/sim/sim_session.h"
#include "app/sim/sim_state.h"
#include "design/writer.h"
#include "simulation/simulation.h"
#include "simulation/tick_trace.h"

namespace py = pybind11;

namespace {

// Keeps the trace rows of every tick worked, with the runner's own row reader.
class TRowCollector : public TSimTickObserver {
 public:
  explicit TRowCollector(std::vector<TTickTraceRow>& rows) : Rows(rows) {}
  void BeforeTick(const TSimulation& simulation) override { Reader.Before(simulation); }
  void AfterTick(const TSimulation& simulation) override {
    Rows.push_back(Reader.After(simulation));
  }

 private:
  std::vector<TTickTraceRow>& Rows;
  TTickTraceReader Reader;
};

// How often a run looks for Ctrl+C: rare enough to cost nothing, often enough to feel at once.
constexpr std::chrono::milliseconds SignalInterval{50};

class TPythonSimulation {
 public:
  explicit TPythonSimulation(const std::vector<std::string>& arguments)
      : Session(std::make_unique<TSimSession>(ParseSimOptions(arguments))) {}

  int DefaultTicks() const { return Session->OptionTicks(); }
  int TickCount() const { return Session->Simulation().TickCount; }
  std::size_t RowCount() const { return Rows.size(); }

  // How the run ended: (stopped, stop tick, condition); the tick is -1 and the condition empty
  // while no --stop-when condition has ended it.
  py::tuple RunEnd() const {
    const TSimRunEnd& end = Session->RunEnd();
    return py::make_tuple(end.Stopped, end.StopTick, end.Condition);
  }

  // Works ticks more ticks, keeping their trace rows when record; returns the index of the first
  // row they added.
  std::size_t Run(int ticks, bool record) {
    if (ticks < 0) RaiseError(true, "ticks: " + std::to_string(ticks) + " is below 0");
    const auto busy = Hold();
    const int now = Session->Simulation().TickCount;
    if (ticks > INT_MAX - now) {
      RaiseError(true, "ticks: " + std::to_string(ticks) +
                           " more ticks would carry the tick count " + std::to_string(now) +
                           " past " + std::to_string(INT_MAX));
    }
    const std::size_t first = Rows.size();
    // Rows grow as ticks are worked; a run stopped early holds no room for the rest.
    constexpr int ReserveAtMost = 1 << 16;
    Rows.reserve(Rows.size() + static_cast<std::size_t>(std::min(ticks, ReserveAtMost)));
    TRowCollector collector(Rows);
    bool interrupted = false;
    {
      py::gil_scoped_release released;
      auto nextLook = std::chrono::steady_clock::now() + SignalInterval;
      Session->Work(ticks, record ? &collector : nullptr, [&] {
        const auto time = std::chrono::steady_clock::now();
        if (time < nextLook) return false;
        nextLook = time + SignalInterval;
        py::gil_scoped_acquire held;
        interrupted = PyErr_CheckSignals() != 0;
        return interrupted;
      });
    }
    // The ticks worked stay; the exception the signal handler raised (KeyboardInterrupt) goes on.
    if (interrupted) throw py::error_already_set();
    return first;
  }

  // The trace rows from first on, one array per column.
  py::dict Columns(std::size_t first) const {
    const auto busy = Hold();
    const std::size_t count = Rows.size() > first ? Rows.size() - first : 0;
    py::array_t<long long> tick(count), activity(count), fragments(count), replicas(count);
    py::array_t<double> response(count), resource(count), fastest(count), slowest(count),
        minimum(count), maximum(count);
    const double missing = std::numeric_limits<double>::quiet_NaN();
    auto t = tick.mutable_unchecked<1>();
    auto a = activity.mutable_unchecked<1>();
    auto f = fragments.mutable_unchecked<1>();
    auto r = replicas.mutable_unchecked<1>();
    auto rs = response.mutable_unchecked<1>();
    auto rc = resource.mutable_unchecked<1>();
    auto fa = fastest.mutable_unchecked<1>();
    auto sl = slowest.mutable_unchecked<1>();
    auto mi = minimum.mutable_unchecked<1>();
    auto ma = maximum.mutable_unchecked<1>();
    for (std::size_t k = 0; k < count; ++k) {
      const TTickTraceRow& row = Rows[first + k];
      const auto i = static_cast<py::ssize_t>(k);
      t(i) = row.Tick;
      rs(i) = row.Response ? *row.Response : missing;
      rc(i) = row.Resource ? *row.Resource : missing;
      a(i) = row.Activity;
      f(i) = row.Fragments;
      r(i) = row.Replicas;
      fa(i) = row.HasExtremes ? row.Fastest : missing;
      sl(i) = row.HasExtremes ? row.Slowest : missing;
      mi(i) = row.HasExtremes ? row.MinimumUsage : missing;
      ma(i) = row.HasExtremes ? row.MaximumUsage : missing;
    }
    py::dict columns;
    columns["tick"] = tick;
    columns["response"] = response;
    columns["resource"] = resource;
    columns["activity"] = activity;
    columns["fragments"] = fragments;
    columns["replicas"] = replicas;
    columns["fastest"] = fastest;
    columns["slowest"] = slowest;
    columns["minimum_usage"] = minimum;
    columns["maximum_usage"] = maximum;
    return columns;
  }

  // The final state as quorlane-sim --state writes it.
  std::string StateJson() const {
    const auto busy = Hold();
    std::ostringstream out;
    WriteJson(out, SimStateJson(Session->Simulation()));
    return out.str();
  }

  void Save(const std::string& path) const {
    const auto busy = Hold();
    if (path.empty()) RaiseError(true, "save: the file name is empty");
    CheckSaveAfterTicks(Session->Simulation(), 0);
    TDesignWriter::Save(Session->Simulation(), path);
  }

 private:
  // One thread at a time works or reads a simulation. Waiting here with the interpreter lock
  // held would stall the running thread's look for Ctrl+C, so a second thread is refused.
  std::unique_lock<std::mutex> Hold() const {
    std::unique_lock<std::mutex> busy(Busy, std::try_to_lock);
    if (!busy.owns_lock()) {
      throw std::runtime_error("this simulation is running in another thread");
    }
    return busy;
  }

  mutable std::mutex Busy;
  std::unique_ptr<TSimSession> Session;
  std::vector<TTickTraceRow> Rows;
};

}  // namespace

void AddSimulationType(py::module_& module) {
  py::class_<TPythonSimulation>(module, "_Simulation",
                                "The compiled simulation behind quorlane.Simulation.")
      .def(py::init<const std::vector<std::string>&>(), py::arg("arguments"),
           "Sets up a simulation as quorlane-sim does for these arguments (no outputs).")
      .def_property_readonly("default_ticks", &TPythonSimulation::DefaultTicks,
                             "The ticks the settings ask for (--ticks, default 100).")
      .def_property_readonly("tick_count", &TPythonSimulation::TickCount,
                             "The simulation's clock: ticks worked since the network was new.")
      .def_property_readonly("row_count", &TPythonSimulation::RowCount,
                             "Trace rows kept: one per tick worked from Python.")
      .def_property_readonly("run_end", &TPythonSimulation::RunEnd,
                             "(stopped, stop tick, condition) of a --stop-when condition.")
      .def("run", &TPythonSimulation::Run, py::arg("ticks"), py::arg("record") = true,
           "Works ticks more ticks without the interpreter lock; returns the first new row.")
      .def("columns", &TPythonSimulation::Columns, py::arg("first") = 0,
           "The trace rows from first on as a dict of numpy arrays.")
      .def("state_json", &TPythonSimulation::StateJson,
           "The state as the JSON text quorlane-sim --state writes.")
      .def("save", &TPythonSimulation::Save, py::arg("path"),
           "Saves the simulation as a network design.");
}
