#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/experiment/experiment.h"

// The Slurm array job of an experiment: each array task runs this program on the same file
// with --task K/N, so together they work every run once; --collect merges afterwards.
struct TSlurmJob {
  std::string Program;         // this program, by absolute path
  std::string ExperimentFile;  // absolute path
  std::string OutputFolder;    // absolute path; the cluster's nodes must see it
  bool OutputGiven = false;    // the output folder came from --output
  int Tasks = 1;
  long long Runs = 0;
  std::string JobName;
  TSlurmSettings Settings;
};

// The job for an experiment: paths made absolute, the task count and job name filled in.
TSlurmJob MakeSlurmJob(const TExperiment& experiment, const std::string& program, bool outputGiven);

// Refuses (TExperimentError, bad input) a job whose paths a batch script cannot name safely:
// one that holds a control character, or an output folder with a backslash.
void CheckSlurmJob(const TSlurmJob& job);

// The batch script of a checked job: #SBATCH lines for the array, then the command of one
// task. Every path is quoted for the reader of its line: sbatch for the #SBATCH lines, bash
// for the others.
std::string SlurmBatchScript(const TSlurmJob& job);

// DIR/slurm/experiment.sbatch of the output folder.
std::string SlurmScriptPath(const std::string& outputFolder);

// Called about every two seconds while the array job runs, with its job id.
using TSubmitWatch = std::function<void(const std::string& jobId)>;

// Runs "sbatch --parsable --wait SCRIPT", which returns once every task has ended, says
// "Submitted batch job ID" on out, and calls watch while it waits; sbatch's messages go to this
// program's standard error; jobId, when given, receives the job's id. Returns sbatch's exit status
// (0 when every task succeeded); on a failure to start it, sets why and returns -1.
int SubmitAndWait(const std::string& scriptPath, std::string& why, std::ostream& out,
                  const TSubmitWatch& watch = nullptr, std::string* jobId = nullptr);

// How many tasks of an array job squeue lists as running and as pending; false when squeue
// cannot say (the job has left the queue, or squeue is missing).
bool ArrayTaskStates(const std::string& jobId, int& running, int& pending);

// This program's own file, by absolute path.
std::string ThisProgram();
