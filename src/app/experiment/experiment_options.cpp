#include "app/experiment/experiment_options.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "app/experiment/experiment_error.h"
#include "app/sim/decimal_text.h"
#include "design/quoted_text.h"

namespace {

int WholeNumber(const std::string& option, const std::string& text, int lo, int hi) {
  int value = 0;
  const TDecimalReading reading = ReadDecimal(text, value);
  if (reading == TDecimalReading::NotANumber) {
    throw TExperimentError(option + ": '" + QuotedText::Escaped(text) + "' is not a whole number");
  }
  if (reading == TDecimalReading::OutOfRange || value < lo || value > hi) {
    throw TExperimentError(option + ": " + QuotedText::Escaped(text) + " is out of range (" +
                           std::to_string(lo) + ".." + std::to_string(hi) + ")");
  }
  return value;
}

}  // namespace

int AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

TExperimentOptions ParseExperimentOptions(const std::vector<std::string>& arguments) {
  TExperimentOptions options;
  if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
    options.Help = true;
    return options;
  }
  if (std::find(arguments.begin(), arguments.end(), "--version") != arguments.end()) {
    options.Version = true;
    return options;
  }
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    if (argument.rfind("--", 0) != 0) {
      if (!options.FilePath.empty()) {
        throw TExperimentError("unexpected argument '" + QuotedText::Escaped(argument) +
                               "' (one experiment file at a time)");
      }
      options.FilePath = argument;
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const bool takesValue = name == "--jobs" || name == "--output" || name == "--task";
    const bool isFlag = name == "--collect" || name == "--plot" || name == "--list" ||
                        name == "--slurm" || name == "--submit";
    if (!takesValue && !isFlag)
      throw TExperimentError("unknown option '" + QuotedText::Escaped(name) + "' (see --help)");
    std::string value;
    if (isFlag) {
      if (equals != std::string::npos) throw TExperimentError(name + " takes no value");
    } else if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (k + 1 < arguments.size()) {
      value = arguments[++k];
    } else {
      throw TExperimentError(name + ": missing value");
    }
    if (name == "--jobs") {
      options.Jobs = WholeNumber(name, value, 1, 4096);
    } else if (name == "--output") {
      if (value.empty()) throw TExperimentError(name + ": the folder name is empty");
      options.OutputFolder = value;
    } else if (name == "--task") {
      const std::size_t slash = value.find('/');
      if (slash == std::string::npos) {
        throw TExperimentError(name + ": '" + QuotedText::Escaped(value) +
                               "' is not K/N (task K of N)");
      }
      options.TaskCount = WholeNumber(name, value.substr(slash + 1), 1, 1000000);
      options.Task = WholeNumber(name, value.substr(0, slash), 1, options.TaskCount);
    } else if (name == "--collect") {
      options.Collect = true;
    } else if (name == "--plot") {
      options.Plot = true;
    } else if (name == "--list") {
      options.List = true;
    } else if (name == "--slurm") {
      options.Slurm = true;
    } else {
      options.Submit = true;
    }
  }
  if (options.FilePath.empty()) throw TExperimentError("no experiment file given (see --help)");
  const int modes = (options.TaskCount > 0) + options.Collect + options.Plot + options.List +
                    (options.Slurm || options.Submit);
  if (modes > 1) {
    throw TExperimentError(
        "--task, --collect, --plot, --list and --slurm/--submit exclude each other");
  }
  return options;
}

std::string ExperimentUsageText() {
  return "Usage: quorlane-experiment FILE [OPTION]...\n"
         "Runs every combination of the settings the experiment FILE varies, once per seed, each\n"
         "run in a simulation of its own set up exactly as quorlane-sim sets it up, and writes\n"
         "runs.csv, ticks.csv, summary.csv and plots (SVG, PNG, PDF) to the output folder. Runs\n"
         "already complete there are skipped, so an interrupted experiment resumes.\n"
         "\n"
         "Options:\n"
         "  --jobs N       work N runs at a time (default: every core this process may use)\n"
         "  --output DIR   write to DIR instead of the folder the file names\n"
         "  --slurm        write a Slurm batch script for an array job (DIR/slurm/) and stop\n"
         "  --submit       write it, submit it with sbatch --wait, then merge the results\n"
         "  --task K/N     work only the runs of array task K of N, and merge nothing\n"
         "  --collect      merge the results of all runs into the outputs\n"
         "  --plot         draw the plots again from the runs' records, running nothing\n"
         "  --list         list the planned runs, which are done, and the time the rest take\n"
         "  --help         print this help and exit\n"
         "  --version      print the version and the commit of the build and exit\n"
         "\n"
         "Exit status: 0 done, 1 a run, a file or the submission failed, 2 bad input.\n";
}
