#pragma once

#include <memory>
#include <ostream>
#include <string>

class TAtomicFile;

// One output of the runner: standard output for the name "-", else a file that is written like
// a design (TAtomicFile): the run writes a temporary file next to it, which replaces the file
// only once everything is written, so a run that fails or is killed keeps the previous file.
class TSimOutput {
 public:
  TSimOutput(std::string path, std::ostream& standardOutput);
  ~TSimOutput();
  TSimOutput(const TSimOutput&) = delete;
  TSimOutput& operator=(const TSimOutput&) = delete;

  const std::string& Path() const { return PathName; }
  bool IsStandardOutput() const { return PathName == "-"; }

  // Creates the temporary file. Throws TDesignError naming the file and why it cannot be made.
  void Open();
  std::ostream& Stream();
  // Puts the file in place (or flushes standard output). Throws TDesignError naming the file
  // and the system's reason; a file then keeps its previous content.
  void Finish();

 private:
  std::string PathName;
  std::ostream& StandardOutput;
  std::unique_ptr<TAtomicFile> File;
};
