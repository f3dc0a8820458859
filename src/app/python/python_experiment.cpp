/*
 * Wraps one experiment file as a Python object. The constructor reads the file and plans it once,
 * and the read-only properties and runs() answer from that stored experiment and plan. run() works
 * differently: it hands the path and overrides to RunQuorlaneExperiment as command-line arguments,
 * catches its output in strings, and turns a non-zero status into InputError or OutputError.
 */
#include "app/python/python_experiment.h"

#include <pybind11/stl.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/experiment/experiment.h"
#include "app/experiment/experiment_file.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/experiment_runner.h"
#include "app/experiment/experiment_tables.h"
#include "app/python/python_errors.h"

namespace py = pybind11;

namespace {

// Run() cuts this from the front of the error text, so that the Python exception carries the bare
// message.
constexpr const char* Prefix = "quorlane-experiment: ";

class TPythonExperiment {
 public:
  TPythonExperiment(const std::string& path, const std::optional<std::string>& output)
      : Path(path), Output(output), Experiment(ReadExperimentFile(path)) {
    // The override has to be in place before planning, so that PlanExperiment sees the same folder
    // that OutputFolder() reports.
    if (Output) Experiment.OutputFolder = *Output;
    Plan = PlanExperiment(Experiment);
  }

  std::string OutputFolder() const { return Experiment.OutputFolder; }
  int Ticks() const { return Experiment.Ticks; }
  int WarmUp() const { return Experiment.WarmUp; }
  std::vector<std::uint64_t> Seeds() const { return Experiment.Seeds; }

  std::vector<std::string> VariedNames() const {
    std::vector<std::string> names;
    for (const TVariedSetting& setting : Experiment.Varied) names.push_back(setting.Name);
    return names;
  }

  // One tuple per planned run: id, combination, the varied values as the file wrote them, the
  // seed and the quorlane-sim arguments.
  py::list Runs() const {
    py::list runs;
    for (const TPlannedRun& run : Plan.Runs) {
      const auto values =
          CombinationValues(Experiment, Plan, static_cast<std::size_t>(run.Combination));
      runs.append(py::make_tuple(run.Id, run.Combination, values, run.Seed,
                                 RunArguments(Experiment, Plan, run)));
    }
    return runs;
  }

  // Works the runs still missing and writes the tables and plots, as quorlane-experiment FILE.
  void Run(std::optional<int> jobs) const {
    // The runner gets the path, not the plan held here, so a file edited after construction can
    // make Run() differ from what Runs() listed.
    std::vector<std::string> arguments{Path};
    if (jobs) arguments.insert(arguments.end(), {"--jobs", std::to_string(*jobs)});
    // The override stored in Experiment.OutputFolder does not reach the runner, so it is passed
    // again as an option.
    if (Output) arguments.insert(arguments.end(), {"--output", *Output});
    std::ostringstream out;
    std::ostringstream err;
    int status = 0;
    {
      // The block uses C++ locals alone, no Python objects. The lock is back when the block ends,
      // before RaiseError needs it.
      py::gil_scoped_release released;
      status = RunQuorlaneExperiment(arguments, out, err, false);
    }
    if (status == 0) return;
    std::string message = err.str();
    // rfind with position 0 matches at the very start or not at all, so the same words later in
    // the message stay.
    if (message.rfind(Prefix, 0) == 0) message.erase(0, std::string(Prefix).size());
    const std::size_t end = message.find('\n');
    if (end != std::string::npos) message.erase(end);
    // Status 2 means bad input and becomes InputError; any other failure becomes OutputError.
    RaiseError(status == 2, message);
  }

 private:
  std::string Path;
  std::optional<std::string> Output;
  TExperiment Experiment;
  TExperimentPlan Plan;
};

}  // namespace

void AddExperimentType(py::module_& module) {
  py::class_<TPythonExperiment>(module, "_Experiment",
                                "The compiled experiment behind quorlane.Experiment.")
      .def(py::init<const std::string&, const std::optional<std::string>&>(), py::arg("path"),
           py::arg("output") = py::none(), "Reads and plans an experiment file.")
      .def_property_readonly("output_folder", &TPythonExperiment::OutputFolder,
                             "Where the results go.")
      .def_property_readonly("ticks", &TPythonExperiment::Ticks, "Ticks of each run.")
      .def_property_readonly("warm_up", &TPythonExperiment::WarmUp,
                             "First ticks left out of the per-run figures.")
      .def_property_readonly("seeds", &TPythonExperiment::Seeds, "The seeds of each combination.")
      .def_property_readonly("varied", &TPythonExperiment::VariedNames,
                             "The names of the varied settings, in the file's order.")
      .def("runs", &TPythonExperiment::Runs,
           "The planned runs as (id, combination, values, seed, arguments).")
      .def("run", &TPythonExperiment::Run, py::arg("jobs") = py::none(),
           "Works the missing runs and writes the tables, without the interpreter lock.");
}
