/*
 * Turns floating-point values into JSON numbers and refuses infinities and NaN.
 */
#include "design/number.h"

#include <charconv>
#include <cmath>
#include <string>

#include "design/error.h"

nlohmann::ordered_json DesignFloat(float value) {
  if (!std::isfinite(value)) throw TDesignError("the design holds a value that is not a number");
  char text[64];
  // For 0.1f the text is 0.1 and the result the double 0.1, where plain widening would give
  // 0.10000000149011612.
  const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
  *result.ptr = '\0';
  // from_chars, unlike strtod, ignores the locale's decimal separator.
  double shortest = 0;
  const auto parsed = std::from_chars(text, result.ptr, shortest);
  if (parsed.ec == std::errc() && static_cast<float>(shortest) == value) return shortest;
  // The fallback is exact too, only longer when written.
  return static_cast<double>(value);
}

nlohmann::ordered_json DesignDouble(double value) {
  if (!std::isfinite(value)) throw TDesignError("the design holds a value that is not a number");
  return value;
}
