/*
 * Refuses a set of file names in which one run would overwrite its own input or write two outputs
 * to one place. CheckSimFileNames lists the outputs with their option names, settles the uses of
 * '-' first, and then compares real files through SameFile, input against outputs before outputs
 * against each other.
 */
#include "app/sim/sim_file_names.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "design/output_target.h"
#include "design/quoted_text.h"

namespace {

// Whether two names are one file: the same file where one exists already, else the same place
// as a save would resolve them (absolute, normalized, links followed as a save follows them).
bool SameFile(const std::string& a, const std::string& b) {
  if (a == "-" || b == "-") return false;
  std::error_code error;
  // This catches links and other spellings of existing files. With an error code passed, a name
  // that cannot be looked up gives false instead of an exception, and the comparison by resolved
  // place decides.
  if (std::filesystem::equivalent(a, b, error)) return true;
  return OutputIdentity(a) == OutputIdentity(b);
}

// Path is a reference into the caller's TSimOptions, so these entries must not outlive it.
struct TNamedFile {
  const char* Option;
  const std::optional<std::string>& Path;
};

}  // namespace

void CheckSimFileNames(const TSimOptions& options) {
  const std::vector<TNamedFile> outputs = {{"--save", options.SavePath},
                                           {"--trace", options.TracePath},
                                           {"--state", options.StatePath},
                                           {"--metrics", options.MetricsPath},
                                           {"--decisions", options.DecisionsPath}};
  // Standard output takes one output at most, and never a design.
  if (options.SavePath && *options.SavePath == "-") {
    throw TSimUsageError(
        "--save: '-' would be standard output, which takes no design (./- names a "
        "file called -)");
  }
  const TNamedFile* standardOutput = nullptr;
  for (const TNamedFile& output : outputs) {
    if (!output.Path || *output.Path != "-") continue;
    if (standardOutput != nullptr) {
      throw TSimUsageError(std::string(standardOutput->Option) + " and " + output.Option +
                           " both name standard output '-'");
    }
    standardOutput = &output;
  }
  for (const TNamedFile& output : outputs) {
    if (output.Path && options.NetworkPath && SameFile(*options.NetworkPath, *output.Path)) {
      throw TSimUsageError(std::string(output.Option) + " names the --network input '" +
                           QuotedText::Path(*output.Path) + "'");
    }
  }
  // Starting j after i tests each pair once and never an output against itself. The error names
  // the two options in the order of the list above.
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (outputs[i].Path && outputs[j].Path && SameFile(*outputs[i].Path, *outputs[j].Path)) {
        throw TSimUsageError(std::string(outputs[i].Option) + " and " + outputs[j].Option +
                             " name the same file '" + QuotedText::Path(*outputs[i].Path) + "'");
      }
    }
  }
}
