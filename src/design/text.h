#pragma once

#include <string>

#include <nlohmann/json.hpp>

// Writes a design document as readable, stable text: one member per line, indented by two
// spaces, with lists of numbers (and lists of such lists) kept on one line. The same document
// always gives the same bytes, so a design saved twice without changes is the same file.
class TDesignText {
 public:
  static std::string Format(const nlohmann::ordered_json& document);
};
