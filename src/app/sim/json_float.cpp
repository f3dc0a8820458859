#include "app/sim/json_float.h"

#include <charconv>

nlohmann::ordered_json JsonFloat(float value) {
  // The shortest decimal that reads back as this float, held as the double nearest to that
  // decimal: the JSON writer prints a double as its own shortest decimal, which is the same.
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = 0.0;
  std::from_chars(buffer, written.ptr, widened);
  return nlohmann::ordered_json(widened);
}
