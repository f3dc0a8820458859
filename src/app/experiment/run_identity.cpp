#include "app/experiment/run_identity.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/experiment/experiment_error.h"
#include "app/experiment/sha256_text.h"

bool NamesDesign(const std::string& option) {
  return option == "--network";
}

void AddDesignDigest(const std::string& path, TDesignDigests& designs) {
  if (designs.count(path) > 0) return;
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  if (!in || in.bad()) {
    throw TExperimentError(path + ": cannot be read (" +
                           (errno != 0 ? std::strerror(errno) : "cannot be opened") + ")");
  }
  designs.emplace(path, Sha256Hex(bytes.str()));
}

TRunIdentity IdentifyRun(const std::vector<std::string>& arguments, const std::string& build,
                         const TDesignDigests& designs) {
  // Sorted by name, so that the order options are given in does not count.
  std::map<std::string, std::string> options;
  for (std::size_t k = 0; k + 1 < arguments.size(); k += 2)
    options[arguments[k]] = arguments[k + 1];

  TRunIdentity identity;
  identity.Build = build;
  std::string settings = "quorlane-experiment run settings 1\n";
  std::string content = "quorlane-experiment run identity 1\nbuild " + build + "\n";
  // Each value with its length, so that no value can pass for several.
  auto line = [](const std::string& option, const std::string& value) {
    return option + " " + std::to_string(value.size()) + ":" + value + "\n";
  };
  for (const auto& [option, value] : options) {
    settings += line(option, value);
    if (NamesDesign(option)) {
      const auto known = designs.find(value);
      if (known == designs.end()) throw TExperimentError(value + ": was not read before the runs");
      const std::string& digest = known->second;
      identity.Designs.push_back({value, digest});
      content += line(option, "sha256:" + digest);
    } else {
      content += line(option, value);
    }
  }
  identity.Settings = Sha256Hex(settings);
  identity.Digest = Sha256Hex(content);
  return identity;
}
