#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The command lines of quorlane-sim and quorlane-experiment: long options only, each value
// after its option as the next argument or after "=", the last occurrence of an option counting.
// --help, and else --version, anywhere answer before any other argument is looked at.

// Bad command-line input. The message names the option and what is wrong; it carries no
// program-name prefix, which the program adds when it prints it.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One option of a program, as its table lists it, in the order --help shows them.
template <typename TOptions>
struct TOption {
  const char* Name;       // with the leading --
  const char* ValueName;  // the value word --help shows; null for an option without a value
  const char* Description;
  // Stores the value in options; throws TUsageError when the value does not fit. name is the
  // option's name, for the message.
  void (*Apply)(TOptions& options, const std::string& name, const std::string& value);
};

// One option as --help lists it; ValueName is empty for an option without a value.
struct TOptionInfo {
  std::string Name;  // with the leading --
  std::string ValueName;
  std::string Description;
};

// What a program does with an argument that is no option (one that does not start with --).
template <typename TOptions>
using TOperandReader = void (*)(TOptions& options, const std::string& argument);

// How a program words a missing value: "--ticks: missing value N" names the value word,
// "--jobs: missing value" does not.
enum class TMissingValue { NamesTheValue, Plain };

namespace CommandLine {

// Whether the word is one of the arguments.
bool Holds(const std::vector<std::string>& arguments, const std::string& word);

// An argument starting with -- split at its first "=".
struct TSplitOption {
  std::string Name;
  bool HasValue = false;
  std::string Value;
};

bool IsOption(const std::string& argument);
TSplitOption Split(const std::string& argument);
[[noreturn]] void ThrowUnknownOption(const std::string& name);
// The value of the option at arguments[k]: after its "=", or the next argument (then k moves on
// to it). valueName is null for an option without a value, which may have none.
std::string TakeValue(const TSplitOption& option, const char* valueName, TMissingValue missing,
                      const std::vector<std::string>& arguments, std::size_t& k);

}  // namespace CommandLine

// Reads the arguments that follow the program name into options (which has bool members Help
// and Version). With --help anywhere, or else --version, only Help (Version) is set. Otherwise
// in order: each option through its table entry, each other argument through readOperand.
// Throws TUsageError on an unknown option, a value given to an option without one, a missing
// value, or what an entry or readOperand throws.
template <typename TOptions>
void ReadCommandLine(std::span<const TOption<TOptions>> table, TOperandReader<TOptions> readOperand,
                     TMissingValue missing, const std::vector<std::string>& arguments,
                     TOptions& options) {
  if (CommandLine::Holds(arguments, "--help")) {
    options.Help = true;
    return;
  }
  if (CommandLine::Holds(arguments, "--version")) {
    options.Version = true;
    return;
  }
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    if (!CommandLine::IsOption(arguments[k])) {
      readOperand(options, arguments[k]);
      continue;
    }
    const CommandLine::TSplitOption split = CommandLine::Split(arguments[k]);
    const TOption<TOptions>* entry = nullptr;
    for (const TOption<TOptions>& candidate : table) {
      if (split.Name == candidate.Name) entry = &candidate;
    }
    if (entry == nullptr) CommandLine::ThrowUnknownOption(split.Name);
    const std::string value =
        CommandLine::TakeValue(split, entry->ValueName, missing, arguments, k);
    entry->Apply(options, split.Name, value);
  }
}

// The table's options as --help lists them.
template <typename TOptions>
std::vector<TOptionInfo> OptionInfos(std::span<const TOption<TOptions>> table) {
  std::vector<TOptionInfo> list;
  for (const TOption<TOptions>& entry : table) {
    list.push_back(
        {entry.Name, entry.ValueName != nullptr ? entry.ValueName : "", entry.Description});
  }
  return list;
}
