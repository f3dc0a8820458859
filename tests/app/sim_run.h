/*
 * Runs quorlane-sim inside the test process with both streams captured as strings, and reads files
 * back whole for comparison.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim_runner.h"

// What one run of quorlane-sim in this process returned and printed.
struct TSimRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

inline TSimRun RunSim(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  TSimRun result;
  result.Status = RunQuorlaneSim(arguments, out, err);
  result.Out = out.str();
  result.Err = err.str();
  return result;
}

inline std::string Contents(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, just like an empty one.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
