#pragma once

#include <pybind11/pybind11.h>

// quorlane._Experiment: an experiment file read and planned as quorlane-experiment reads and
// plans it, and worked by quorlane-experiment's own code.
void AddExperimentType(pybind11::module_& module);
