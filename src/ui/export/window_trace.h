#pragma once

#include <sstream>
#include <string>

#include "simulation/tick_trace.h"

class TSimulation;

// The per-tick history of one network window, as the headless runner's --trace writes it: one
// row for every tick the window worked since it was made or opened, kept for File > Export
// Trace. The rows are made by the runner's own trace writer.
class TWindowTrace {
 public:
  TWindowTrace() : Writer(Rows) {}
  TWindowTrace(const TWindowTrace&) = delete;
  TWindowTrace& operator=(const TWindowTrace&) = delete;

  // Around one call of the simulation's Tick; ticks that do not work (the window is not
  // running) leave no row.
  void BeforeTick(const TSimulation& simulation);
  void AfterTick(const TSimulation& simulation);

  int RowCount() const { return Count; }
  // The CSV: the header line, then the rows.
  std::string Csv() const;

 private:
  std::ostringstream Rows;
  TSimTrace Writer;
  bool Working = false;
  int Count = 0;
};
