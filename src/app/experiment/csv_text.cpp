/*
 * Writes numbers and text as CSV fields; std::to_chars keeps the decimal point whatever the locale
 * is.
 */
#include "app/experiment/csv_text.h"

#include <charconv>

std::string CsvNumber(const std::optional<double>& value) {
  if (!value) return "";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), *value);
  return std::string(buffer, result.ptr);
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    // Quotes inside are doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}
