#include "app/experiment/slurm_job.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "app/experiment/experiment_error.h"
#include "app/experiment/shell_quoting.h"

namespace fs = std::filesystem;

namespace {

std::string Absolute(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? fs::path(path) : absolute).lexically_normal().string();
}

// The log file names of the array tasks, as sbatch's --output takes them: '%' stands for a
// pattern there, so the folder's own ones are doubled.
std::string LogPattern(const std::string& outputFolder) {
  std::string folder;
  for (const char c : outputFolder) folder += c == '%' ? std::string("%%") : std::string(1, c);
  return (fs::path(folder) / "slurm" / "task-%a.log").string();
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw TExperimentError(ShellWords({path}) + ": cannot be named in a Slurm batch script (" + why +
                         ")");
}

}  // namespace

void CheckSlurmJob(const TSlurmJob& job) {
  for (const std::string* path : {&job.Program, &job.ExperimentFile, &job.OutputFolder}) {
    if (HoldsControlCharacter(*path)) {
      Refuse(*path, "the name holds a control character, such as a line break");
    }
  }
  // Slurm drops every backslash from a log file name and then expands no pattern in it.
  if (job.OutputFolder.find('\\') != std::string::npos) {
    Refuse(job.OutputFolder, "Slurm's task log names cannot hold a backslash");
  }
}

TSlurmJob MakeSlurmJob(const TExperiment& experiment, const std::string& program,
                       bool outputGiven) {
  TSlurmJob job;
  job.Program = Absolute(program);
  job.ExperimentFile = Absolute(experiment.FilePath);
  job.OutputFolder = Absolute(experiment.OutputFolder);
  job.OutputGiven = outputGiven;
  job.Runs = experiment.RunCount();
  job.Settings = experiment.Slurm;
  const long long tasks = job.Settings.Tasks > 0
                              ? job.Settings.Tasks
                              : std::min<long long>(job.Runs, TSlurmSettings::DefaultMaximumTasks);
  job.Tasks = static_cast<int>(std::max<long long>(1, std::min(tasks, job.Runs)));
  job.JobName = job.Settings.JobName;
  if (job.JobName.empty()) {
    std::string stem = fs::path(experiment.FilePath).stem().string();
    stem.erase(std::remove_if(stem.begin(), stem.end(),
                              [](char c) {
                                return !std::isalnum(static_cast<unsigned char>(c)) && c != '-' &&
                                       c != '_' && c != '.';
                              }),
               stem.end());
    job.JobName = "quorlane-" + (stem.empty() ? std::string("experiment") : stem);
  }
  return job;
}

std::string SlurmScriptPath(const std::string& outputFolder) {
  return (fs::path(outputFolder) / "slurm" / "experiment.sbatch").string();
}

std::string SlurmBatchScript(const TSlurmJob& job) {
  std::ostringstream script;
  script << "#!/bin/bash\n"
         << "# Written by quorlane-experiment: " << job.Runs << " runs of "
         << ShellWords({job.ExperimentFile}) << " in " << job.Tasks << " array tasks.\n"
         << "# Submit with: sbatch " << ShellWords({SlurmScriptPath(job.OutputFolder)}) << "\n"
         << "# then merge with: " << ShellWords({job.Program, job.ExperimentFile})
         << (job.OutputGiven ? " --output " + ShellWords({job.OutputFolder}) : "") << " --collect\n"
         << "#SBATCH --job-name=" << job.JobName << "\n"
         << "#SBATCH --array=1-" << job.Tasks << "\n"
         << "#SBATCH --ntasks=1\n"
         << "#SBATCH --cpus-per-task=" << job.Settings.CpusPerTask << "\n"
         << "#SBATCH --output=" << SbatchWord(LogPattern(job.OutputFolder)) << "\n";
  if (!job.Settings.Partition.empty())
    script << "#SBATCH --partition=" << job.Settings.Partition << "\n";
  if (!job.Settings.Time.empty()) script << "#SBATCH --time=" << job.Settings.Time << "\n";
  for (const std::string& option : job.Settings.Options) script << "#SBATCH " << option << "\n";
  script << "set -eu\n"
         << "exec " << ShellWords({job.Program, job.ExperimentFile, "--output", job.OutputFolder})
         << " --task \"${SLURM_ARRAY_TASK_ID}/" << job.Tasks
         << "\" --jobs \"${SLURM_CPUS_PER_TASK:-" << job.Settings.CpusPerTask << "}\"\n";
  return script.str();
}

int SubmitAndWait(const std::string& scriptPath, std::string& why) {
  const pid_t child = fork();
  if (child < 0) {
    why = std::strerror(errno);
    return -1;
  }
  if (child == 0) {
    const char* arguments[] = {"sbatch", "--wait", scriptPath.c_str(), nullptr};
    execvp("sbatch", const_cast<char* const*>(arguments));
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      why = std::strerror(errno);
      return -1;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    why = "sbatch could not be started (is Slurm installed and on the PATH?)";
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ThisProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string("quorlane-experiment") : self.string();
}
