#pragma once

class TSimulation;

// Sees every tick of a run: right before the tick and right after it.
class TSimTickObserver {
 public:
  virtual ~TSimTickObserver() = default;
  virtual void BeforeTick(const TSimulation& simulation) = 0;
  virtual void AfterTick(const TSimulation& simulation) = 0;
};
