#pragma once

#include <cstddef>
#include <ostream>

#include "simulation/tick_observer.h"

// Writes the per-tick CSV: a header line, then one row per tick with the tick's number, the two
// samples it appended, its cycle's activity, the fragment counts and the network's extremes.
// The headless runner writes it while it runs; a network window of the desktop program keeps
// the rows of the ticks it worked, for File > Export Trace.
class TSimTrace : public TSimTickObserver {
 public:
  static constexpr const char* Header =
      "tick,response,resource,activity,fragments,replicas,fastest,slowest,minimum_usage,"
      "maximum_usage";

  explicit TSimTrace(std::ostream& out) : Out(out) {}

  void WriteHeader();
  // Call right before a tick and right after it.
  void BeforeTick(const TSimulation& simulation) override;
  void AfterTick(const TSimulation& simulation) override;

 private:
  std::ostream& Out;
  int Tick = 0;
  std::size_t ResponseCount = 0;
  std::size_t ResourceCount = 0;
};
