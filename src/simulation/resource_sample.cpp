/*
 * Boils per-node and per-link utilizations down to one whole percentage, dropping fractions at
 * several stages, so the order of the operations is part of the result.
 */
#include "simulation/resource_sample.h"

namespace {

int TruncatedAverage(const std::vector<float>& utilizations) {
  if (utilizations.empty()) return 0;
  int total = 0;
  for (const float utilization : utilizations) {
    // Utilizations of 10.5 and 11.5 add up as 10, then 21, and average 10, not 11.
    total = static_cast<int>(static_cast<long double>(total) + utilization);
  }
  return total / static_cast<int>(utilizations.size());
}

}  // namespace

int ResourceUsage(const std::vector<float>& nodeUtilizations,
                  const std::vector<float>& linkUtilizations) {
  const int nodeAverage = TruncatedAverage(nodeUtilizations);
  const int linkAverage = TruncatedAverage(linkUtilizations);
  // The weights add up to 0.99: two averages of 50 give 49.
  return static_cast<int>(static_cast<long double>(0.33) * nodeAverage +
                          static_cast<long double>(0.66) * linkAverage);
}

int ResourceUsageWithActivity(int usage, int activity) {
  return static_cast<int>(usage + static_cast<long double>(0.5) * activity);
}
