#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/cli/command_line.h"

// Readers of option values shared by the programs. Each reads the whole value and throws
// TUsageError with "OPTION: ..." naming the value (escaped, so that no value can forge a line or
// reach the terminal) and what it should have been.
namespace OptionValue {

// A decimal integer in lo..hi, digits only (no sign, no space): "'x' is not WHAT" or
// "x is out of range (LO..HI)".
int WholeNumber(const std::string& option, const std::string& text, int lo, int hi,
                const std::string& what);

// Any unsigned 64-bit decimal integer.
std::uint64_t Unsigned64(const std::string& option, const std::string& text);

// One of two words: false for whenFalse, true for whenTrue.
bool Choice(const std::string& option, const std::string& text, const char* whenFalse,
            const char* whenTrue);

// A file or folder name, which may be anything but empty; what is "file" or "folder".
std::string Name(const std::string& option, const std::string& text, const char* what);

// The value refused as not being shape: "OPTION: 'text' is not SHAPE".
[[noreturn]] void ThrowNotA(const std::string& option, const std::string& text,
                            const std::string& shape);

// The value refused by a reader below the programs, whose problem quotes the value as it was
// given: "OPTION: PROBLEM" with the problem escaped, so that it stays one line without escapes.
[[noreturn]] void ThrowRefused(const std::string& option, const std::string& problem);

// The items between commas, empty ones included: "a,,b" is "a", "", "b"; "" is one empty item.
std::vector<std::string> Items(const std::string& text);

// Exactly N comma-separated items, each read by read; anything else is not shape.
template <std::size_t N, typename Read>
std::array<int, N> List(const std::string& option, const std::string& text,
                        const std::string& shape, Read read) {
  std::array<int, N> values{};
  std::size_t start = 0;
  for (std::size_t k = 0; k < N; ++k) {
    const std::size_t comma = text.find(',', start);
    const bool last = k + 1 == N;
    if (last != (comma == std::string::npos)) ThrowNotA(option, text, shape);
    const std::string item = text.substr(start, last ? std::string::npos : comma - start);
    if (item.empty()) ThrowNotA(option, text, shape);
    values[k] = read(item);
    start = comma + 1;
  }
  return values;
}

}  // namespace OptionValue
