#pragma once

#include <algorithm>
#include <cmath>

#include "fuzzy/fuzzy_codes.h"

// The sample-by-sample combinations of the composition codes, evaluated in extended precision
// and rounded to double once, as every composition of two sets does.
namespace composition {

using Real = long double;

// The weighted mean of the composition and aggregation tables.
inline Real WeightedMean(Real a, Real b) {
  return (2 * std::min(a, b) + 4 * std::max(a, b)) / 6;
}

// The larger of two doubles needs no extended precision.
inline double Zadeh(double a, double b) {
  return a > b ? a : b;
}

inline double BoundedSum(double a, double b) {
  const Real sum = static_cast<Real>(a) + b;
  return static_cast<double>(sum <= 1 ? sum : 1);
}

// Calls `use` with the combination of the composition code; false for an unknown code.
template <class TUse>
bool WithCombination(int code, TUse use) {
  switch (code) {
    case Composition::Zadeh:
      use([](double a, double b) { return Zadeh(a, b); });
      return true;
    case Composition::Mean:
      use([](Real a, Real b) { return static_cast<double>(WeightedMean(a, b)); });
      return true;
    case Composition::MeanSquare:
      use([](Real a, Real b) {
        const Real w = WeightedMean(a, b);
        return static_cast<double>(w * w);
      });
      return true;
    case Composition::MeanRoot:
      use([](Real a, Real b) { return static_cast<double>(std::pow(WeightedMean(a, b), 0.5L)); });
      return true;
    case Composition::Product:
      use([](Real a, Real b) { return static_cast<double>(a + b - a * b); });
      return true;
    case Composition::BoundedSum:
      use([](double a, double b) { return BoundedSum(a, b); });
      return true;
    default:
      return false;
  }
}

}  // namespace composition
