#pragma once

#include <limits>

// The fuzzy engine's marker for a missing value: the lowest finite double. Evaluations with
// nothing to evaluate return it, and an alpha cut that leaves no support writes it into the
// support points of the set.
inline constexpr double NoValue = std::numeric_limits<double>::lowest();
