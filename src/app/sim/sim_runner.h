#pragma once

#include <ostream>
#include <string>
#include <vector>

// quorlane-sim: runs one simulation without a screen as its arguments (those after the program
// name) ask and writes what it measured. Standard output and standard error are the two
// streams given. Returns the exit status: 0 done, 1 an output could not be written, 2 bad input.
int RunQuorlaneSim(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
