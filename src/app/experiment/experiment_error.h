#pragma once

#include <stdexcept>

// A problem with an experiment: its file, its settings, its output folder or its runs. The
// message is one line that names the file, the place and the problem.
class TExperimentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
