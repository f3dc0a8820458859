/*
 * Collects one trace row per working tick; BeforeTick's look at IsRunning decides for AfterTick
 * too, even if the tick stops the run.
 */
#include "ui/export/window_trace.h"

#include "simulation/simulation.h"

void TWindowTrace::BeforeTick(const TSimulation& simulation) {
  Working = simulation.IsRunning();
  if (Working) Writer.BeforeTick(simulation);
}

void TWindowTrace::AfterTick(const TSimulation& simulation) {
  if (!Working) return;
  Writer.AfterTick(simulation);
  Working = false;
  ++Count;
}

std::string TWindowTrace::Csv() const {
  return std::string(TSimTrace::Header) + '\n' + Rows.str();
}
