#pragma once

#include <pybind11/pybind11.h>

// quorlane._Simulation: one simulation set up by quorlane-sim's own session from the runner's
// arguments, worked tick by tick with the interpreter lock released.
void AddSimulationType(pybind11::module_& module);
