// quorlane._quorlane: the compiled part of the Python module quorlane. The package's
// __init__.py turns keywords into quorlane-sim arguments and the results into tables.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "app/python/python_errors.h"
#include "app/python/python_experiment.h"
#include "app/python/python_simulation.h"
#include "app/sim/sim_options.h"
#include "version/version.h"

namespace py = pybind11;

PYBIND11_MODULE(_quorlane, module) {
  module.doc() = "The compiled core of the quorlane package; use the quorlane package itself.";
  module.attr("version") = QuorlaneVersion();
  module.attr("commit") = QuorlaneCommit();
  module.attr("build_id") = QuorlaneBuildId();
  AddErrorTypes(module);
  module.def(
      "options",
      [] {
        py::list list;
        for (const TOptionInfo& option : SimOptionList()) {
          list.append(py::make_tuple(option.Name, option.ValueName, option.Description));
        }
        return list;
      },
      "Every quorlane-sim option as (name, value name, description), in --help's order.");
  module.def("sim_usage", &SimUsageText, "The text quorlane-sim --help prints.");
  AddSimulationType(module);
  AddExperimentType(module);
}
