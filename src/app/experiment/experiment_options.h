#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line of quorlane-experiment asks for.
struct TExperimentOptions {
  std::string FilePath;
  std::optional<int> Jobs;  // worker threads; default every core this process may use
  std::optional<std::string> OutputFolder;  // instead of the file's output folder
  // Work only the runs of array task Task of TaskCount (1-based), and merge nothing.
  int Task = 0;
  int TaskCount = 0;
  bool Collect = false;  // only merge the runs' results into the outputs
  bool Plot = false;     // only draw the plots again from the runs' records
  bool List = false;     // only list the planned runs, which are done, and the time the rest take
  bool Slurm = false;    // write the Slurm batch script of the experiment
  bool Submit = false;   // write it, submit it with sbatch --wait, then merge
  bool Help = false;
  bool Version = false;
};

// Reads the arguments after the program name. Throws TExperimentError with a message that names
// the option and what is wrong.
TExperimentOptions ParseExperimentOptions(const std::vector<std::string>& arguments);

std::string ExperimentUsageText();

// How many cores this process may run on.
int AvailableCores();
