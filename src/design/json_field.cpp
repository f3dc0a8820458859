/*
 * Checks and converts single values of a parsed design document, extending the place name on each
 * descent through Member and Item. The accessors test the type first and then the range, and
 * report through Fail, which puts the place in front. A field refers to its JSON value without
 * copying it, so the document must outlive the fields taken from it.
 */
#include "design/json_field.h"

#include <cmath>
#include <limits>

#include "design/error.h"
#include "design/quoted_text.h"

namespace {

std::string NumberText(double value) {
  nlohmann::json number = value;
  return number.dump();
}

std::string TypeName(const nlohmann::json& value) {
  // True for signed and unsigned integers alike, so both get this name.
  if (value.is_number_integer()) return "an integer";
  if (value.is_number_float()) return "a number with a fraction";
  if (value.is_string()) return "a text";
  if (value.is_boolean()) return "true or false";
  if (value.is_null()) return "null";
  if (value.is_array()) return "a list";
  if (value.is_object()) return "an object";
  return "something else";
}

}  // namespace

TDesignJsonField::TDesignJsonField(const nlohmann::json& value, std::string place)
    : JsonValue(value), FieldPlace(std::move(place)) {}

void TDesignJsonField::Fail(const std::string& what) const {
  throw TDesignError(FieldPlace.empty() ? what : FieldPlace + ": " + what);
}

bool TDesignJsonField::Has(const char* name) const {
  // A value that is not an object simply has no members here, whereas Member throws for it. A
  // member set to null counts as present.
  return JsonValue.is_object() && JsonValue.contains(name);
}

TDesignJsonField TDesignJsonField::Member(const char* name) const {
  if (!JsonValue.is_object()) Fail("is " + TypeName(JsonValue) + ", expected an object");
  const auto found = JsonValue.find(name);
  const std::string place = FieldPlace.empty() ? std::string(name) : FieldPlace + "." + name;
  if (found == JsonValue.end()) {
    // Thrown directly because Fail would name the enclosing object instead of the absent member.
    throw TDesignError(place + ": is missing");
  }
  return TDesignJsonField(*found, place);
}

std::size_t TDesignJsonField::ArraySize(std::size_t minimum, std::size_t maximum) const {
  if (!JsonValue.is_array()) Fail("is " + TypeName(JsonValue) + ", expected a list");
  const std::size_t size = JsonValue.size();
  if (size < minimum || size > maximum) {
    if (minimum == maximum) {
      Fail("has " + std::to_string(size) + " entries, expected " + std::to_string(minimum));
    }
    Fail("has " + std::to_string(size) + " entries, expected " + std::to_string(minimum) + " to " +
         std::to_string(maximum));
  }
  return size;
}

TDesignJsonField TDesignJsonField::Item(std::size_t index) const {
  // The index must be below the size that ArraySize returned: at() answers a bad one with the
  // library's own exception, not a TDesignError.
  return TDesignJsonField(JsonValue.at(index), FieldPlace + "[" + std::to_string(index) + "]");
}

int TDesignJsonField::Int(long long minimum, long long maximum) const {
  if (!JsonValue.is_number_integer()) Fail("is " + TypeName(JsonValue) + ", expected an integer");
  bool inRange = false;
  long long value = 0;
  if (JsonValue.is_number_unsigned()) {
    const auto unsignedValue = JsonValue.get<std::uint64_t>();
    // Larger values would turn negative in the cast and could pass a range that admits negatives:
    // 18446744073709551615 would become -1.
    if (unsignedValue <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) {
      value = static_cast<long long>(unsignedValue);
      inRange = value >= minimum && value <= maximum;
    }
  } else {
    value = JsonValue.get<long long>();
    inRange = value >= minimum && value <= maximum;
  }
  if (!inRange) {
    Fail(JsonValue.dump() + " is out of range " + std::to_string(minimum) + ".." +
         std::to_string(maximum));
  }
  // Keeps the value only if the caller's bounds fit an int, as those of Colour and IntSlots do.
  return static_cast<int>(value);
}

double TDesignJsonField::Double(double minimum, double maximum) const {
  if (!JsonValue.is_number()) Fail("is " + TypeName(JsonValue) + ", expected a number");
  const double value = JsonValue.get<double>();
  // NaN compares false with both bounds, so the range tests alone would let it through.
  if (!std::isfinite(value) || value < minimum || value > maximum) {
    Fail(JsonValue.dump() + " is out of range " + NumberText(minimum) + ".." + NumberText(maximum));
  }
  return value;
}

float TDesignJsonField::Float(float minimum, float maximum) const {
  const double value = Double(minimum, maximum);
  return static_cast<float>(value);
}

bool TDesignJsonField::Bool() const {
  if (!JsonValue.is_boolean()) Fail("is " + TypeName(JsonValue) + ", expected true or false");
  return JsonValue.get<bool>();
}

std::string TDesignJsonField::String() const {
  if (!JsonValue.is_string()) Fail("is " + TypeName(JsonValue) + ", expected a text");
  return JsonValue.get<std::string>();
}

std::uint64_t TDesignJsonField::UnsignedDecimalString() const {
  const std::string text = String();
  const auto refuse = [&] { Fail(QuotedText::Quoted(text) + " is not a 64-bit unsigned number"); };
  // The largest 64-bit value has 20 digits; leading zeros count towards that length too.
  if (text.empty() || text.size() > 20) refuse();
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') refuse();
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, because unsigned overflow wraps silently. With value at
    // 1844674407370955161, a next digit of 5 gives the same quotient and passes, while 6 gives one
    // less and is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) refuse();
    value = value * 10 + digit;
  }
  return value;
}

std::uint32_t TDesignJsonField::Colour() const {
  return static_cast<std::uint32_t>(Int(0, 0xFFFFFF));
}

std::array<int, 9> TDesignJsonField::IntSlots(int minimum, int maximum) const {
  // Called only for its check: any length but nine throws, so the indices used below exist.
  ArraySize(9, 9);
  std::array<int, 9> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = Item(i).Int(minimum, maximum);
  return values;
}

std::array<float, 9> TDesignJsonField::FloatSlots(float minimum, float maximum) const {
  ArraySize(9, 9);
  std::array<float, 9> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = Item(i).Float(minimum, maximum);
  return values;
}
