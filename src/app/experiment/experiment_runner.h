#pragma once

#include <ostream>
#include <string>
#include <vector>

// quorlane-experiment: reads the experiment file its arguments name and works, submits or
// merges its runs as they ask. A progress bar goes to err while runs are worked, when err is a
// terminal. Returns the exit status: 0 done, 1 a run, an output or the submission failed,
// 2 bad input (nothing written then).
int RunQuorlaneExperiment(const std::vector<std::string>& arguments, std::ostream& out,
                          std::ostream& err, bool terminal);
