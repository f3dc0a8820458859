#pragma once

#include <string>
#include <vector>

#include "app/experiment/run_record.h"

// Works run id in a simulation of its own, set up by the same code as quorlane-sim with the
// run's arguments, and returns its record. Throws TSimUsageError when the arguments are refused
// (the experiment file was checked, so only a design changed since could be).
TRunRecord ExecuteRun(int id, const std::vector<std::string>& arguments);
