#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// Read access to one value of a design document that knows where it sits ("network.nodes[2].x"),
// so that every complaint names the place in the file. Every accessor checks the JSON type and
// the allowed range and throws TDesignError with "place: what is wrong" otherwise.
class TDesignJsonField {
 public:
  TDesignJsonField(const nlohmann::json& value, std::string place);

  const std::string& Place() const { return FieldPlace; }
  const nlohmann::json& Value() const { return JsonValue; }

  bool Has(const char* name) const;
  TDesignJsonField Member(const char* name) const;

  // An array of exactly / at most the given number of entries; returns its size.
  std::size_t ArraySize(std::size_t minimum, std::size_t maximum) const;
  TDesignJsonField Item(std::size_t index) const;

  int Int(long long minimum, long long maximum) const;
  double Double(double minimum, double maximum) const;
  // A 32-bit float; the value in the file must be one that a float holds.
  float Float(float minimum, float maximum) const;
  bool Bool() const;
  std::string String() const;
  std::uint64_t UnsignedDecimalString() const;
  std::uint32_t Colour() const;

  std::array<int, 9> IntSlots(int minimum, int maximum) const;
  std::array<float, 9> FloatSlots(float minimum, float maximum) const;

  [[noreturn]] void Fail(const std::string& what) const;

 private:
  const nlohmann::json& JsonValue;
  std::string FieldPlace;
};
