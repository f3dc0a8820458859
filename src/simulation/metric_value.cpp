/*
 * Turns a sampled figure into text, using the number type that its kind names.
 */
#include "simulation/metric_value.h"

#include <charconv>
#include <cmath>

std::string TMetricValue::Text() const {
  char buffer[64];
  std::to_chars_result result{buffer, std::errc()};
  switch (Kind) {
    case TKind::Missing:
      return "";
    case TKind::Integer:
      result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(Number));
      break;
    case TKind::Float:
      // The cast selects the float form: 0.1f gives "0.1", where the same value as a double would
      // print many more digits.
      result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(Number));
      break;
    case TKind::Double:
      result = std::to_chars(buffer, buffer + sizeof buffer, Number);
      break;
  }
  return std::string(buffer, result.ptr);
}
