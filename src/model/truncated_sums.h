#pragma once

// Running totals that the figures truncate at every step: total = trunc(total + value), the sum
// formed in extended precision. For a total and a value that are not negative (and a total far
// below the int range) that equals the total plus the value's whole part: the extended sum of an
// int and a float is exact, and the double nearest 0.01 lies just above it, so a product of
// whole percents times 0.01 never falls below the whole number it reaches nor comes near the
// next. `quick` takes that shortcut where it applies; without it (the full recomputation) every
// step forms the extended sum.
namespace TruncatedSums {

inline int Add(int total, float value, bool quick) {
  if (quick && total >= 0 && value >= 0 && value < 1e9f && total < (1 << 30))
    return total + static_cast<int>(value);
  return static_cast<int>(total + static_cast<long double>(value));
}

// total + product · 0.01, for a product of two whole percentages.
inline int AddHundredths(int total, int product, bool quick) {
  if (quick && total >= 0 && product >= 0 && total < (1 << 30)) return total + product / 100;
  return static_cast<int>(total + static_cast<long double>(product) * 0.01);
}

}  // namespace TruncatedSums
