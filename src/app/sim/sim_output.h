#pragma once

#include <fstream>
#include <ostream>
#include <string>

// One output of the runner: standard output for the name "-", else a file. A file is opened
// without touching what it holds, so a run that fails before its first tick loses nothing; it is
// emptied only once every output of the run could be opened.
class TSimOutput {
 public:
  TSimOutput(std::string path, std::ostream& standardOutput);
  TSimOutput(const TSimOutput&) = delete;
  TSimOutput& operator=(const TSimOutput&) = delete;

  const std::string& Path() const { return PathName; }
  bool IsStandardOutput() const { return PathName == "-"; }

  // Opens (creating if needed) the file. On failure returns false and sets reason.
  bool Open(std::string& reason);
  // Empties the opened file so that it holds only this run's output.
  void Truncate();
  // Removes the file again if Open created it (a later output could not be opened).
  void Discard();
  std::ostream& Stream() { return IsStandardOutput() ? StandardOutput : File; }
  // Flushes; false when something could not be written.
  bool Finish();

 private:
  std::string PathName;
  std::ostream& StandardOutput;
  std::ofstream File;
  bool Created = false;
};
