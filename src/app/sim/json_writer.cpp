/*
 * Prints a JSON tree by recursion: Write picks the layout for arrays and objects and passes depth
 * + 1 down, while WriteFloat handles floating-point numbers and the library's dump() the other
 * plain values. WriteJson starts at depth 0 and ends the text with a line break.
 */
#include "app/sim/json_writer.h"

#include <charconv>
#include <string>

namespace {

using json = nlohmann::ordered_json;

void WriteFloat(std::ostream& out, double value) {
  const float single = static_cast<float>(value);
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, single).ptr;
  const std::string text(buffer, end);
  out << text;
  // 3 is written as 3.0, while 0.5 and 1e+10 stay as they are. The letters i and n keep inf and
  // nan from getting a suffix.
  if (text.find_first_of(".eEin") == std::string::npos) out << ".0";
}

bool IsPlain(const json& value) {
  return !value.is_array() && !value.is_object();
}

void Write(std::ostream& out, const json& value, int depth) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
  if (value.is_number_float()) {
    WriteFloat(out, value.get<double>());
  } else if (value.is_array()) {
    if (value.empty()) {
      out << "[]";
      return;
    }
    bool plain = true;
    // A single nested array or object puts every element of this array on its own line.
    for (const json& element : value) plain = plain && IsPlain(element);
    out << '[';
    bool first = true;
    for (const json& element : value) {
      if (!first) out << ',';
      if (plain) {
        if (!first) out << ' ';
      } else {
        out << '\n' << inner;
      }
      Write(out, element, depth + 1);
      first = false;
    }
    if (!plain) out << '\n' << indent;
    out << ']';
  } else if (value.is_object()) {
    if (value.empty()) {
      out << "{}";
      return;
    }
    out << '{';
    bool first = true;
    for (const auto& [key, member] : value.items()) {
      // dump() on the key adds the quotes and escapes special characters.
      out << (first ? "\n" : ",\n") << inner << json(key).dump() << ": ";
      Write(out, member, depth + 1);
      first = false;
    }
    out << '\n' << indent << '}';
  } else {
    out << value.dump();
  }
}

}  // namespace

void WriteJson(std::ostream& out, const json& value) {
  Write(out, value, 0);
  out << '\n';
}
