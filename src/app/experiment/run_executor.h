#pragma once

#include <string>
#include <vector>

#include "app/experiment/run_record.h"

// Works a run in a simulation of its own, set up by the same code as quorlane-sim with the
// run's arguments, and returns its record under the run's identity. Throws TSimUsageError when the
// arguments are refused (the experiment file was checked, so only a design changed since could be).
TRunRecord ExecuteRun(const TRunIdentity& identity, const std::vector<std::string>& arguments);
