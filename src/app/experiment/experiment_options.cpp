/*
 * Turns the command line into a TExperimentOptions and builds the help text, both from one table,
 * so an entry added there is parsed and listed alike. ParseExperimentOptions hands the table and
 * ReadFilePath to ReadCommandLine, which fills the options, and then checks the rules that span
 * several of them. Usage errors leave as TExperimentError. AvailableCores stands apart from the
 * parsing: it gives the number of jobs to use when --jobs is absent.
 */
#include "app/experiment/experiment_options.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "app/cli/command_line.h"
#include "app/cli/help_layout.h"
#include "app/cli/option_values.h"
#include "app/experiment/experiment_error.h"
#include "design/quoted_text.h"

namespace {

int WholeNumber(const std::string& option, const std::string& text, int lo, int hi) {
  return OptionValue::WholeNumber(option, text, lo, hi, "a whole number");
}

// Every option, in the order --help lists them. --help and --version answer before the others
// are read; their entries are here for the list and for "--help takes no value".
const TOption<TExperimentOptions> OptionTable[] = {
    {"--jobs", "N", "work N runs at a time (default: every core this process may use)",
     [](TExperimentOptions& o, const std::string& n, const std::string& v) {
       // Without --jobs the optional stays empty, and the code that works the runs falls back to
       // AvailableCores.
       o.Jobs = WholeNumber(n, v, 1, 4096);
     }},
    {"--output", "DIR", "write to DIR instead of the folder the file names",
     [](TExperimentOptions& o, const std::string& n, const std::string& v) {
       o.OutputFolder = OptionValue::Name(n, v, "folder");
     }},
    {"--slurm", nullptr, "write a Slurm batch script for an array job (DIR/slurm/) and stop",
     [](TExperimentOptions& o, const std::string&, const std::string&) { o.Slurm = true; }},
    {"--submit", nullptr, "write it, submit it with sbatch --wait, then merge the results",
     [](TExperimentOptions& o, const std::string&, const std::string&) { o.Submit = true; }},
    {"--task", "K/N", "work only the runs of array task K of N, and merge nothing",
     [](TExperimentOptions& o, const std::string& n, const std::string& v) {
       // The split is at the first slash, so "1/2/3" would leave "2/3" as the text of the count.
       const std::size_t slash = v.find('/');
       if (slash == std::string::npos) OptionValue::ThrowNotA(n, v, "K/N (task K of N)");
       // The count is read before the task because it is the task's upper bound: "3/8" sets
       // TaskCount to 8 and then accepts 3 within 1 to 8, while "9/8" fails on the next line. As
       // the count is at least 1, TaskCount > 0 tells later code that --task was given.
       o.TaskCount = WholeNumber(n, v.substr(slash + 1), 1, 1000000);
       o.Task = WholeNumber(n, v.substr(0, slash), 1, o.TaskCount);
     }},
    {"--collect", nullptr, "merge the results of all runs into the outputs",
     [](TExperimentOptions& o, const std::string&, const std::string&) { o.Collect = true; }},
    {"--plot", nullptr, "draw the plots again from the runs' records, running nothing",
     [](TExperimentOptions& o, const std::string&, const std::string&) { o.Plot = true; }},
    {"--list", nullptr, "list the planned runs, which are done, and the time the rest take",
     [](TExperimentOptions& o, const std::string&, const std::string&) { o.List = true; }},
    {"--help", nullptr, "print this help and exit",
     [](TExperimentOptions& o, const std::string&, const std::string&) { o.Help = true; }},
    {"--version", nullptr, "print the version and the commit of the build and exit",
     [](TExperimentOptions& o, const std::string&, const std::string&) { o.Version = true; }},
};

// The one experiment file.
void ReadFilePath(TExperimentOptions& options, const std::string& argument) {
  // An empty FilePath means that no file has been named yet, so a second file argument is refused
  // instead of replacing the first.
  if (!options.FilePath.empty()) {
    throw TUsageError("unexpected argument '" + QuotedText::Escaped(argument) +
                      "' (one experiment file at a time)");
  }
  options.FilePath = argument;
}

}  // namespace

int AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts the cores this process is allowed, which can be fewer than the
  // machine has, for instance under a batch system. The call fails when the kernel's mask does not
  // fit in cpu_set_t; the count below is then used.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  // hardware_concurrency may return 0 when the number is unknown, so the result is raised to at
  // least 1.
  return std::max(1u, std::thread::hardware_concurrency());
}

TExperimentOptions ParseExperimentOptions(const std::vector<std::string>& arguments) {
  TExperimentOptions options;
  try {
    ReadCommandLine<TExperimentOptions>(OptionTable, ReadFilePath, TMissingValue::Plain, arguments,
                                        options);
  } catch (const TUsageError& error) {
    // Callers then need to catch one type of error for a bad command line and a bad experiment
    // file.
    throw TExperimentError(error.what());
  }
  // This comes before the checks below so that --help or --version works without a file.
  if (options.Help || options.Version) return options;
  if (options.FilePath.empty()) throw TExperimentError("no experiment file given (see --help)");
  // Each mode adds 0 or 1. --slurm and --submit count as one, since submitting includes writing
  // the script: both together give 1 and pass, while --list with --plot gives 2 and is refused.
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
         "Options:\n" +
         OptionColumns(OptionInfos<TExperimentOptions>(OptionTable), 17) +
         "\n"
         "Exit status: 0 done, 1 a run, a file or the submission failed, 2 bad input.\n";
}
