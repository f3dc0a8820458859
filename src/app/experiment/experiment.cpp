#include "app/experiment/experiment.h"

long long TExperiment::CombinationCount() const {
  long long count = 1;
  for (const TVariedSetting& setting : Varied) {
    count *= static_cast<long long>(setting.Values.size());
    // Beyond any run limit already; keeps the product from overflowing.
    if (count > LargestMaximumRuns) return LargestMaximumRuns + 1LL;
  }
  return count;
}

long long TExperiment::RunCount() const {
  return CombinationCount() * static_cast<long long>(Seeds.size());
}
