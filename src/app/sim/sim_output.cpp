#include "app/sim/sim_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

TSimOutput::TSimOutput(std::string path, std::ostream& standardOutput)
    : PathName(std::move(path)), StandardOutput(standardOutput) {}

bool TSimOutput::Open(std::string& reason) {
  if (IsStandardOutput()) return true;
  std::error_code error;
  const bool existed = std::filesystem::exists(PathName, error);
  if (std::filesystem::is_directory(PathName, error)) {
    reason = "it is a directory";
    return false;
  }
  errno = 0;
  File.open(PathName, std::ios::out | std::ios::app | std::ios::binary);
  if (!File.is_open()) {
    reason = errno != 0 ? std::strerror(errno) : "it cannot be opened for writing";
    return false;
  }
  Created = !existed;
  return true;
}

void TSimOutput::Truncate() {
  if (IsStandardOutput()) return;
  std::error_code error;
  if (std::filesystem::is_regular_file(PathName, error)) {
    std::filesystem::resize_file(PathName, 0, error);
  }
}

void TSimOutput::Discard() {
  if (IsStandardOutput()) return;
  File.close();
  if (Created) {
    std::error_code error;
    std::filesystem::remove(PathName, error);
  }
}

bool TSimOutput::Finish() {
  Stream().flush();
  if (IsStandardOutput()) return static_cast<bool>(StandardOutput);
  File.close();
  return !File.fail();
}
