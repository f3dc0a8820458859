#pragma once

#include <chrono>
#include <ostream>

// The progress of an experiment on a terminal, redrawn in place: runs done of the total, a bar,
// the rate and the time left.
class TProgressBar {
 public:
  TProgressBar(std::ostream& out, int total, int alreadyDone);

  void Show(int done);
  // Ends the line.
  void Finish();

 private:
  std::ostream& Out;
  int Total;
  int AlreadyDone;
  std::chrono::steady_clock::time_point Start;
  bool Shown = false;
};
