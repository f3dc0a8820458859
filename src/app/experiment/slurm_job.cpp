/*
 * Describes an experiment as a Slurm array job, writes its batch script, submits it and follows
 * its progress. MakeSlurmJob fills in the job from the experiment; CheckSlurmJob has to pass
 * before SlurmBatchScript, which quotes paths but does not check them. SubmitAndWait starts sbatch
 * as a child process, learns the job id from its output through a pipe and hands that id to the
 * watch callback. ArrayTaskStates takes such an id and counts the job's tasks from squeue's
 * listing.
 */
#include "app/experiment/slurm_job.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/experiment/experiment_error.h"
#include "app/experiment/shell_quoting.h"

namespace fs = std::filesystem;

namespace {

std::string Absolute(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  // If the absolute path cannot be found, the path is kept as given. The normal form is worked out
  // on the text alone: "." and ".." go, symbolic links stay unresolved.
  return (error ? fs::path(path) : absolute).lexically_normal().string();
}

// The log file names of the array tasks, as sbatch's --output takes them: '%' stands for a
// pattern there, so the folder's own ones are doubled.
std::string LogPattern(const std::string& outputFolder) {
  std::string folder;
  // A folder "/data/50%" gives "/data/50%%/slurm/task-%a.log"; only the last % is a pattern, which
  // Slurm fills with the array index.
  for (const char c : outputFolder) folder += c == '%' ? std::string("%%") : std::string(1, c);
  return (fs::path(folder) / "slurm" / "task-%a.log").string();
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  // ShellWords writes a line break in the path as \n, so the message stays on one line.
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
  // A task count that is not positive means one task per run, up to DefaultMaximumTasks. The
  // result is then held between 1 and the number of runs: 50 tasks for 12 runs become 12, and no
  // runs still give 1, so that --array=1-N is a valid range.
  const long long tasks = job.Settings.Tasks > 0
                              ? job.Settings.Tasks
                              : std::min<long long>(job.Runs, TSlurmSettings::DefaultMaximumTasks);
  job.Tasks = static_cast<int>(std::max<long long>(1, std::min(tasks, job.Runs)));
  job.JobName = job.Settings.JobName;
  if (job.JobName.empty()) {
    std::string stem = fs::path(experiment.FilePath).stem().string();
    // Only the name derived from the file is filtered, "my run.x" giving "quorlane-myrun"; a
    // configured job name is taken as it is.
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
  // OutputGiven only decides whether the merge command in the comment repeats --output; the task
  // command further down names the folder in either case.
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
  // sbatch stops looking for #SBATCH lines at the first command, so they all have to stand above
  // this one. The two SLURM_ variables are left for bash to expand on the node: array index 3 of 8
  // becomes --task 3/8. With set -u, a script started outside an array stops at the unset index.
  // exec makes the program's exit status that of the task.
  script << "set -eu\n"
         << "exec " << ShellWords({job.Program, job.ExperimentFile, "--output", job.OutputFolder})
         << " --task \"${SLURM_ARRAY_TASK_ID}/" << job.Tasks
         << "\" --jobs \"${SLURM_CPUS_PER_TASK:-" << job.Settings.CpusPerTask << "}\"\n";
  return script.str();
}

int SubmitAndWait(const std::string& scriptPath, std::string& why, std::ostream& out,
                  const TSubmitWatch& watch, std::string* submitted) {
  int channel[2];
  if (pipe(channel) != 0) {
    why = std::strerror(errno);
    return -1;
  }
  const pid_t child = fork();
  if (child < 0) {
    why = std::strerror(errno);
    close(channel[0]);
    close(channel[1]);
    return -1;
  }
  if (child == 0) {
    dup2(channel[1], STDOUT_FILENO);
    close(channel[0]);
    close(channel[1]);
    const char* arguments[] = {"sbatch", "--parsable", "--wait", scriptPath.c_str(), nullptr};
    execvp("sbatch", const_cast<char* const*>(arguments));
    // Reached only when execvp failed. _exit skips the exit handlers and stream buffers copied
    // from the parent, and 127 tells the parent that sbatch did not start.
    _exit(127);
  }
  // The parent's copy of the write end must go, or read would not report the end of output after
  // the child has closed its own.
  close(channel[1]);
  // sbatch --parsable prints "ID" or "ID;CLUSTER" once the job is queued.
  std::string printed;
  std::string jobId;
  bool open = true;
  auto last = std::chrono::steady_clock::now();
  int status = 0;
  for (;;) {
    if (open) {
      pollfd ready{channel[0], POLLIN, 0};
      // The wait is limited to half a second, so the loop still gets to waitpid and the watch
      // while sbatch is silent.
      if (::poll(&ready, 1, 500) > 0) {
        char buffer[256];
        const ssize_t count = read(channel[0], buffer, sizeof(buffer));
        if (count > 0) {
          printed.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
          open = false;
        }
      }
      // The output may arrive in pieces, so the id is taken only once its line is complete:
      // "4711;alpha" and a line break give 4711.
      const std::size_t end = printed.find('\n');
      if (jobId.empty() && end != std::string::npos) {
        jobId = printed.substr(0, std::min(end, printed.find(';')));
        out << "Submitted batch job " << jobId << std::endl;
      }
    } else {
      // With the pipe at its end there is nothing to poll; the pause keeps the loop from spinning
      // until the child ends.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) {
      why = std::strerror(errno);
      close(channel[0]);
      return -1;
    }
    const auto now = std::chrono::steady_clock::now();
    if (watch && !jobId.empty() && now - last >= std::chrono::seconds(2)) {
      watch(jobId);
      last = now;
    }
  }
  close(channel[0]);
  if (submitted != nullptr) *submitted = jobId;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    why = "sbatch could not be started (is Slurm installed and on the PATH?)";
    return -1;
  }
  // A child ended by a signal is reported as a shell would: SIGTERM, number 15, gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ArrayTaskStates(const std::string& jobId, int& running, int& pending) {
  // Both counts are set before the first return, so the caller finds no stale values in them when
  // the result is false.
  running = pending = 0;
  if (jobId.empty() || !std::all_of(jobId.begin(), jobId.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      })) {
    return false;
  }
  // The id is digits only, so the command line needs no quoting.
  std::FILE* pipe = ::popen(("squeue -h -r -j " + jobId + " -o %T 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return false;
  char line[64];
  // squeue prints one state per line, with -r one line per array task and with -h no heading.
  // States that match neither test, such as FAILED, are not counted.
  while (std::fgets(line, sizeof(line), pipe) != nullptr) {
    const std::string state(line);
    if (state.rfind("RUNNING", 0) == 0 || state.rfind("COMPLETING", 0) == 0) ++running;
    if (state.rfind("PENDING", 0) == 0 || state.rfind("CONFIGURING", 0) == 0) ++pending;
  }
  return ::pclose(pipe) == 0;
}

std::string ThisProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string("quorlane-experiment") : self.string();
}
