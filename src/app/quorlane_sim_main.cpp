// quorlane-sim: the headless runner.

#include <iostream>
#include <string>
#include <vector>

#include "app/sim/sim_runner.h"

// Passes the arguments after the program name to RunQuorlaneSim and returns its status as the exit
// status.
int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunQuorlaneSim(arguments, std::cout, std::cerr);
}
