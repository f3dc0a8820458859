#pragma once

#include <vector>

class TSimulation;

// Sees every tick of a run: right before the tick and right after it.
class TSimTickObserver {
 public:
  virtual ~TSimTickObserver() = default;
  virtual void BeforeTick(const TSimulation& simulation) = 0;
  virtual void AfterTick(const TSimulation& simulation) = 0;
};

// Hands every tick to each of several observers (not owned), in the order they were added.
class TSimTickObservers : public TSimTickObserver {
 public:
  void Add(TSimTickObserver* observer) {
    if (observer != nullptr) Observers.push_back(observer);
  }
  bool Empty() const { return Observers.empty(); }
  void BeforeTick(const TSimulation& simulation) override {
    for (TSimTickObserver* observer : Observers) observer->BeforeTick(simulation);
  }
  void AfterTick(const TSimulation& simulation) override {
    for (TSimTickObserver* observer : Observers) observer->AfterTick(simulation);
  }

 private:
  std::vector<TSimTickObserver*> Observers;
};
