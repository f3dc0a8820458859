#pragma once

#include <algorithm>
#include <charconv>
#include <string>

// How a command-line number read.
enum class TDecimalReading { Read, NotANumber, OutOfRange };

// Reads a whole argument as a decimal integer of type T: digits only, no sign, no spaces.
template <typename T>
TDecimalReading ReadDecimal(const std::string& text, T& value) {
  const bool digitsOnly = !text.empty() && std::all_of(text.begin(), text.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
  if (!digitsOnly) return TDecimalReading::NotANumber;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) return TDecimalReading::OutOfRange;
  if (error != std::errc() || end != text.data() + text.size()) return TDecimalReading::NotANumber;
  return TDecimalReading::Read;
}
