/*
 * Lays out a JSON document as text, choosing for each value between one line and one line per
 * member. Write walks down the document: scalars, flat lists and empty containers go straight to
 * WriteInline, small records and tables follow when their line is short enough, and the rest is
 * spread out with two more spaces per level. The predicates look at shape only, so a string or
 * null counts as a scalar just as a number does.
 */
#include "design/text.h"

namespace {

bool IsScalar(const nlohmann::ordered_json& value) {
  return value.is_primitive();
}

// An empty list passes, as it holds nothing that is not a scalar.
bool IsFlatList(const nlohmann::ordered_json& value) {
  if (!value.is_array()) return false;
  for (const auto& item : value)
    if (!IsScalar(item)) return false;
  return true;
}

bool IsListOfFlatLists(const nlohmann::ordered_json& value) {
  if (!value.is_array()) return false;
  for (const auto& item : value)
    if (!IsFlatList(item)) return false;
  return true;
}

// A small record of numbers and lists of numbers (a cluster, a rule table) fits on one line
// when that line stays short.
constexpr std::size_t LongestInlineRecord = 300;
// A short list of lists of numbers (a row of routes) fits on one line as well.
constexpr std::size_t LongestInlineTable = 100;

bool IsFlatRecord(const nlohmann::ordered_json& value) {
  if (!value.is_object()) return false;
  for (const auto& item : value)
    if (!IsScalar(item) && !IsFlatList(item)) return false;
  return true;
}

void WriteInline(const nlohmann::ordered_json& value, std::string& out) {
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      // Dumping the key as a JSON value of its own gives it quotes and escapes.
      out += nlohmann::ordered_json(it.key()).dump();
      out += ": ";
      WriteInline(it.value(), out);
    }
    out += '}';
    return;
  }
  if (!value.is_array()) {
    out += value.dump();
    return;
  }
  out += '[';
  bool first = true;
  for (const auto& item : value) {
    if (!first) out += ", ";
    first = false;
    WriteInline(item, out);
  }
  out += ']';
}

void Write(const nlohmann::ordered_json& value, int indent, std::string& out) {
  // The test for empty keeps {} on one line however deep it stands.
  if (IsScalar(value) || IsFlatList(value) || value.empty()) {
    WriteInline(value, out);
    return;
  }
  const bool record = IsFlatRecord(value);
  if (record || IsListOfFlatLists(value)) {
    std::string line;
    WriteInline(value, line);
    const std::size_t limit = record ? LongestInlineRecord : LongestInlineTable;
    // The indent counts towards the limit, but a key before the value and a comma after it do not.
    // At indent 4 a table of 96 characters stays on one line (100 <= 100) and one of 97 is spread
    // out.
    if (line.size() + static_cast<std::size_t>(indent) <= limit) {
      out += line;
      return;
    }
  }
  // The caller has already indented the opening bracket, so only the members and the closing
  // bracket need padding here.
  const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
  const std::string outer(static_cast<std::size_t>(indent), ' ');
  if (value.is_object()) {
    out += "{\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ",\n";
      first = false;
      out += inner;
      out += nlohmann::ordered_json(it.key()).dump();
      out += ": ";
      Write(it.value(), indent + 2, out);
    }
    out += '\n' + outer + '}';
  } else {
    out += "[\n";
    bool first = true;
    for (const auto& item : value) {
      if (!first) out += ",\n";
      first = false;
      out += inner;
      Write(item, indent + 2, out);
    }
    out += '\n' + outer + ']';
  }
}

}  // namespace

std::string TDesignText::Format(const nlohmann::ordered_json& document) {
  std::string out;
  Write(document, 0, out);
  out += '\n';
  return out;
}
