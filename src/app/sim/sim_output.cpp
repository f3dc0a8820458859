/*
 * Leads one output to the shared stream or to a temporary file; Stream() returns the shared stream
 * until Open() has made the file.
 */
#include "app/sim/sim_output.h"

#include <utility>

#include "design/atomic_file.h"
#include "design/error.h"

TSimOutput::TSimOutput(std::string path, std::ostream& standardOutput)
    : PathName(std::move(path)), StandardOutput(standardOutput) {}

TSimOutput::~TSimOutput() = default;

void TSimOutput::Open() {
  if (!IsStandardOutput()) File = std::make_unique<TAtomicFile>(PathName);
}

std::ostream& TSimOutput::Stream() {
  return File ? File->Stream() : StandardOutput;
}

void TSimOutput::Finish() {
  if (File) {
    File->Commit();
    return;
  }
  StandardOutput.flush();
  // Stream error flags persist, so this also catches earlier failed writes.
  if (!StandardOutput) throw TDesignError("standard output: cannot be written");
}
