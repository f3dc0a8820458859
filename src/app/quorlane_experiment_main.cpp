// quorlane-experiment: parameter sweeps with replications, on every core or as a Slurm array job.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/experiment/experiment_runner.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunQuorlaneExperiment(arguments, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
