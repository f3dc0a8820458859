#include "app/sim/sim_file_names.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "design/quoted_text.h"

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  if (a == "-" || b == "-") return false;
  if (a == b) return true;
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  // Files that do not exist yet: compare where they would be made.
  const auto whereA = std::filesystem::weakly_canonical(a, error);
  if (error) return false;
  const auto whereB = std::filesystem::weakly_canonical(b, error);
  return !error && whereA == whereB;
}

struct TNamedFile {
  const char* Option;
  const std::optional<std::string>& Path;
};

}  // namespace

void CheckSimFileNames(const TSimOptions& options) {
  const std::vector<TNamedFile> outputs = {
      {"--save", options.SavePath}, {"--trace", options.TracePath}, {"--state", options.StatePath}};
  for (const TNamedFile& output : outputs) {
    if (output.Path && options.NetworkPath && SameFile(*options.NetworkPath, *output.Path)) {
      throw TSimUsageError(std::string(output.Option) + " names the --network input '" +
                           QuotedText::Path(*output.Path) + "'");
    }
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (outputs[i].Path && outputs[j].Path && SameFile(*outputs[i].Path, *outputs[j].Path)) {
        throw TSimUsageError(std::string(outputs[i].Option) + " and " + outputs[j].Option +
                             " name the same file '" + QuotedText::Path(*outputs[i].Path) + "'");
      }
    }
  }
}
