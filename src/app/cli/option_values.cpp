/*
 * Turns the text of an option value into a number, flag, name or list, or throws TUsageError with
 * the option's name in front. ReadDecimal only classifies a number's text and throws nothing; its
 * callers word the error, so that malformed text and a number out of range read differently. User
 * text quoted in a message goes through QuotedText::Escaped first.
 */
#include "app/cli/option_values.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "design/quoted_text.h"
#include "simulation/comma_list.h"

namespace {

enum class TDecimalReading { Read, NotANumber, OutOfRange };

// Reads a whole argument as a decimal integer of type T: digits only, no sign, no spaces.
template <typename T>
TDecimalReading ReadDecimal(const std::string& text, T& value) {
  // from_chars alone would take a minus sign for an int and stop quietly after the 12 of "12x".
  // Checking every character first refuses "-5", "+5", " 5" and "" alike as NotANumber.
  const bool digitsOnly = !text.empty() && std::all_of(text.begin(), text.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
  if (!digitsOnly) return TDecimalReading::NotANumber;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // On overflow from_chars leaves value as it was, so callers must go by the result before they
  // use the value.
  if (error == std::errc::result_out_of_range) return TDecimalReading::OutOfRange;
  if (error != std::errc() || end != text.data() + text.size()) return TDecimalReading::NotANumber;
  return TDecimalReading::Read;
}

[[noreturn]] void ThrowOutOfRange(const std::string& option, const std::string& text,
                                  const std::string& lo, const std::string& hi) {
  // Only text that passed the digit check gets here, so it stands without the quotes ThrowNotA
  // puts round it.
  throw TUsageError(option + ": " + QuotedText::Escaped(text) + " is out of range (" + lo + ".." +
                    hi + ")");
}

}  // namespace

namespace OptionValue {

void ThrowNotA(const std::string& option, const std::string& text, const std::string& shape) {
  throw TUsageError(option + ": '" + QuotedText::Escaped(text) + "' is not " + shape);
}

void ThrowRefused(const std::string& option, const std::string& problem) {
  // The problem's own words need no escape; only the value it quotes may. It is cut only when
  // it is longer than any real message.
  throw TUsageError(option + ": " + QuotedText::Escaped(problem, QuotedText::PathLimit));
}

std::vector<std::string> Items(const std::string& text) {
  return SplitCommas(text);
}

int WholeNumber(const std::string& option, const std::string& text, int lo, int hi,
                const std::string& what) {
  int value = 0;
  const TDecimalReading reading = ReadDecimal(text, value);
  if (reading == TDecimalReading::NotANumber) ThrowNotA(option, text, what);
  // The overflow test is needed beside the limits: with lo 0, "99999999999" would otherwise pass
  // as the 0 that value still holds.
  if (reading == TDecimalReading::OutOfRange || value < lo || value > hi) {
    ThrowOutOfRange(option, text, std::to_string(lo), std::to_string(hi));
  }
  return value;
}

std::uint64_t Unsigned64(const std::string& option, const std::string& text) {
  std::uint64_t value = 0;
  const TDecimalReading reading = ReadDecimal(text, value);
  if (reading == TDecimalReading::NotANumber) {
    ThrowNotA(option, text, "an unsigned whole number");
  }
  // Every 64-bit value is allowed, so only overflow is refused: 18446744073709551615 is read,
  // 18446744073709551616 is not.
  if (reading == TDecimalReading::OutOfRange) {
    ThrowOutOfRange(option, text, "0", std::to_string(UINT64_MAX));
  }
  return value;
}

bool Choice(const std::string& option, const std::string& text, const char* whenFalse,
            const char* whenTrue) {
  // The match is exact and case-sensitive: with the words off and on, "ON" is refused.
  if (text == whenFalse) return false;
  if (text == whenTrue) return true;
  throw TUsageError(option + ": '" + QuotedText::Escaped(text) + "' is neither " + whenFalse +
                    " nor " + whenTrue);
}

// Only emptiness is refused; a name of spaces passes, and the disk is not consulted.
std::string Name(const std::string& option, const std::string& text, const char* what) {
  if (text.empty()) throw TUsageError(option + ": the " + what + " name is empty");
  return text;
}

}  // namespace OptionValue
