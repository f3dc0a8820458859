/*
 * Splits command-line words into option names and values and takes an option's value from its own
 * word or the next, throwing TUsageError on misuse.
 */
#include "app/cli/command_line.h"

#include <algorithm>

#include "design/quoted_text.h"

namespace CommandLine {

bool Holds(const std::vector<std::string>& arguments, const std::string& word) {
  return std::find(arguments.begin(), arguments.end(), word) != arguments.end();
}

bool IsOption(const std::string& argument) {
  // Searching back from position 0 tests only the start; a bare "--" also counts.
  return argument.rfind("--", 0) == 0;
}

TSplitOption Split(const std::string& argument) {
  // The first '=' cuts, so "--a=b=c" gives the value "b=c"; HasValue tells "--a=" from "--a".
  const std::size_t equals = argument.find('=');
  TSplitOption split;
  split.Name = argument.substr(0, equals);
  if (equals != std::string::npos) {
    split.HasValue = true;
    split.Value = argument.substr(equals + 1);
  }
  return split;
}

void ThrowUnknownOption(const std::string& name) {
  throw TUsageError("unknown option '" + QuotedText::Escaped(name) + "' (see --help)");
}

std::string TakeValue(const TSplitOption& option, const char* valueName, TMissingValue missing,
                      const std::vector<std::string>& arguments, std::size_t& k) {
  if (valueName == nullptr) {
    if (option.HasValue) throw TUsageError(option.Name + " takes no value");
    return {};
  }
  if (option.HasValue) return option.Value;
  // Leaves k on the word taken, even one that starts with "--"; an inline value leaves k
  // unchanged.
  if (k + 1 < arguments.size()) return arguments[++k];
  throw TUsageError(option.Name + ": missing value" +
                    (missing == TMissingValue::NamesTheValue ? std::string(" ") + valueName : ""));
}

}  // namespace CommandLine
