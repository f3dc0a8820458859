/*
 * Summarizes repeated measurements by mean, sample deviation and a 95 % confidence interval.
 * Spread takes its t value from StudentT95, which finds it by searching CentralProbability for the
 * point where the probability reaches 0.95.
 */
#include "app/experiment/statistics.h"

#include <cmath>
#include <numbers>

namespace {

// P(|T| < t) for Student's t with df degrees of freedom, by the finite sums that hold for whole
// degrees of freedom (one sum for odd df, another for even df).
double CentralProbability(double t, int df) {
  const double theta = std::atan(t / std::sqrt(static_cast<double>(df)));
  const double cosine = std::cos(theta);
  const double squared = cosine * cosine;
  const double sine = std::sin(theta);
  if (df % 2 == 1) {
    double term = cosine;
    // For df 1 the sum is empty and the result is 2 * theta / pi: t = 12.706 gives about 0.95.
    double sum = df > 1 ? cosine : 0.0;
    for (int k = 3; k <= df - 2; k += 2) {
      term *= squared * (k - 1) / k;
      sum += term;
    }
    return 2.0 / std::numbers::pi * (theta + sine * sum);
  }
  double term = 1.0;
  double sum = 1.0;
  // For df 2 the loop does not run and the result is the sine alone; df 4 adds half the squared
  // cosine.
  for (int k = 2; k <= df - 2; k += 2) {
    term *= squared * (k - 1) / k;
    sum += term;
  }
  return sine * sum;
}

}  // namespace

double StudentT95(int degreesOfFreedom) {
  // Bisection: the probability rises with t.
  double low = 0.0;
  // Well above the largest answer, 12.706 for one degree of freedom, so the range holds the
  // solution from the start.
  double high = 1000.0;
  for (int step = 0; step < 200 && high - low > 0.0; ++step) {
    const double middle = (low + high) / 2;
    // Once low and high are neighbouring doubles, the middle rounds to one of them and no step can
    // narrow the range.
    if (middle == low || middle == high) break;
    if (CentralProbability(middle, degreesOfFreedom) < 0.95) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return (low + high) / 2;
}

TSpread Spread(const std::vector<double>& values) {
  TSpread spread;
  spread.Count = values.size();
  if (values.empty()) return spread;
  double sum = 0.0;
  for (const double value : values) sum += value;
  const double mean = sum / static_cast<double>(values.size());
  spread.Mean = mean;
  if (values.size() < 2) return spread;
  double squares = 0.0;
  for (const double value : values) squares += (value - mean) * (value - mean);
  const double deviation = std::sqrt(squares / static_cast<double>(values.size() - 1));
  spread.Deviation = deviation;
  // For ten values this is 2.262 / sqrt(10), about 0.715 deviations on either side of the mean.
  const double half = StudentT95(static_cast<int>(values.size()) - 1) * deviation /
                      std::sqrt(static_cast<double>(values.size()));
  spread.Low = mean - half;
  spread.High = mean + half;
  return spread;
}
