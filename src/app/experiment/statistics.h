#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// How a figure spreads over the replications of one combination.
struct TSpread {
  std::size_t Count = 0;
  std::optional<double> Mean;       // none without values
  std::optional<double> Deviation;  // sample standard deviation; none below two values
  std::optional<double> Low;        // the 95 % confidence interval of the mean; none below two
  std::optional<double> High;
};

// Mean, sample standard deviation and the 95 % confidence interval of the mean from Student's
// t distribution with Count - 1 degrees of freedom.
TSpread Spread(const std::vector<double>& values);

// The t value that a two-sided 95 % interval with the given degrees of freedom (1 or more) needs:
// 12.706 for 1, 2.262 for 9, approaching 1.960.
double StudentT95(int degreesOfFreedom);
