#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

// Writes a JSON value for people and programs alike: objects one member a line, arrays of plain
// values on one line, nested arrays and objects indented by two spaces.
//
// Every floating-point number is taken to hold a 32-bit float (widened exactly, see
// JsonFloat) and is written as the shortest decimal that reads back as that float, with ".0"
// added to whole numbers so that they still read as floats.
void WriteJson(std::ostream& out, const nlohmann::ordered_json& value);

// A 32-bit float as a JSON number for WriteJson.
inline nlohmann::ordered_json JsonFloat(float value) {
  return nlohmann::ordered_json(static_cast<double>(value));
}
