#pragma once

// The arithmetic of one response-time sample: the mean response time over all fragments, of
// which only those with demand add to the sum, and the running extremes over every fragment.
class TResponseSample {
 public:
  // Starts from the network's current extremes.
  TResponseSample(int fastest, int slowest) : Fastest(fastest), Slowest(slowest) {}

  // One fragment: its average response time and its average demand.
  void Add(float averageResponseTime, float averageDemand);
  // The truncated mean: sum / count, or 0 without fragments.
  int Average() const;

  float Sum = 0;
  int Count = 0;
  int Fastest;
  int Slowest;
};
