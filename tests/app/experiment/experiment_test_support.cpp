#include "app/experiment/experiment_test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "app/experiment/experiment_error.h"
#include "app/experiment/experiment_file.h"
#include "app/experiment/experiment_runner.h"

namespace fs = std::filesystem;

const char* const SmallSweep = R"(ticks = 30
warm-up = 10
replications = 3

[base]
demands = "auto"
fragments = "multi"
self-organization = "on"
operations = "pmcrd"

[vary]
replication-level = [20, 80]
thresholds = ["75,50,50,50,5", "60,35,35,50,10"]
)";

TTestFolder::TTestFolder() {
  std::string pattern = (fs::temp_directory_path() / "quorlane-experiment-test-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
  Folder = name.data();
}

TTestFolder::~TTestFolder() {
  std::error_code error;
  fs::remove_all(Folder, error);
}

TExperimentRun RunExperiment(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  TExperimentRun run;
  run.Status = RunQuorlaneExperiment(arguments, out, err, false);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::map<std::string, std::string> Outputs(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), folder).string();
    if (relative.rfind("runs/", 0) == 0 || relative.rfind("slurm/", 0) == 0) continue;
    // The manifest names the session's date, host and command.
    if (relative == "manifest.json") continue;
    files[relative] = ReadText(entry.path());
  }
  return files;
}

std::string ExperimentFileError(const std::string& text) {
  try {
    ParseExperimentText(text, "/data/sweep.toml");
  } catch (const TExperimentError& error) {
    return error.what();
  }
  return "accepted";
}
