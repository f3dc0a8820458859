/*
 * Carries out one call of the program. RunQuorlaneExperiment reads the options and the file, makes
 * the plan and checks it, and reports whatever is refused there as bad input. It then takes one
 * path: write or submit a Slurm job, merge, list, plot, or work the pending runs and merge them.
 * CheckRecords decides which runs are still pending, and the records in the output folder link
 * working to merging, which may happen in separate calls. WorkPending, Collect and SlurmJob report
 * the errors they catch on err and return an exit status.
 */
#include "app/experiment/experiment_runner.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/experiment/experiment.h"
#include "app/experiment/experiment_collect.h"
#include "app/experiment/experiment_error.h"
#include "app/experiment/experiment_file.h"
#include "app/experiment/experiment_options.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/experiment_tables.h"
#include "app/experiment/output_folder.h"
#include "app/experiment/progress_bar.h"
#include "app/experiment/record_reuse.h"
#include "app/experiment/run_listing.h"
#include "app/experiment/run_pool.h"
#include "app/experiment/run_record.h"
#include "app/experiment/slurm_job.h"
#include "app/sim/sim_options.h"
#include "app/sim/sim_session.h"
#include "design/error.h"
#include "design/file.h"
#include "design/quoted_text.h"
#include "version/version.h"

namespace fs = std::filesystem;

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitBadInput = 2;

constexpr const char* Prefix = "quorlane-experiment: ";

// A combination is set up as its runs will be, so that a selection one of its designs lacks is
// refused before anything is written. Only the settings checked against the network can make
// a set-up fail, so one combination of each choice of their values is set up: two for a sweep
// of a million combinations that varies two selections.
void CheckCombinations(const TExperiment& experiment, const TExperimentPlan& plan) {
  std::set<std::vector<int>> checked;
  // The plan keeps the runs of a combination together, one per seed, so this step lands on the
  // first run of each combination. Without seeds the plan has no runs and the loop does not start.
  for (std::size_t k = 0; k < plan.Runs.size(); k += experiment.Seeds.size()) {
    const TPlannedRun& run = plan.Runs[k];
    std::vector<int> choice;
    const auto& index = plan.Combinations[static_cast<std::size_t>(run.Combination)];
    for (std::size_t s = 0; s < experiment.Varied.size(); ++s) {
      if (experiment.Varied[s].NeedsTheNetwork) choice.push_back(index[s]);
    }
    // When no varied setting needs the network, the choice is empty for every combination, and
    // just the first one is set up.
    if (!checked.insert(choice).second) continue;
    try {
      // The session is built for the errors its set-up throws and is dropped at once.
      TSimSession session(ParseSimOptions(RunArguments(experiment, plan, run)));
    } catch (const TSimUsageError& error) {
      std::string settings;
      const auto values =
          CombinationValues(experiment, plan, static_cast<std::size_t>(run.Combination));
      for (std::size_t k = 0; k < values.size(); ++k) {
        settings +=
            (k > 0 ? ", " : "") + experiment.Varied[k].Name + "=" + QuotedText::Escaped(values[k]);
      }
      // The combination is numbered from 1, as in runs.csv, and its settings follow in brackets,
      // so that the user can find the failing choice in the file.
      throw TExperimentError(QuotedText::Path(experiment.FilePath) + ": combination " +
                             std::to_string(run.Combination + 1) +
                             (settings.empty() ? "" : " (" + settings + ")") + ": " + error.what());
    }
  }
}

// Works the runs that have no valid record, of the whole plan or, with --task, of one array task;
// without --task both task numbers are 0. It merges nothing: the caller does that after ExitDone.
int WorkPending(const TExperiment& experiment, const TExperimentPlan& plan,
                const TExperimentOptions& options, std::ostream& out, std::ostream& err,
                bool terminal) {
  const TRecordReuse reuse = CheckRecords(experiment, plan, options.Task, options.TaskCount);
  const auto& pending = reuse.Pending;
  // What an earlier session left is reused only where it still holds, and the program says so.
  const bool task = options.TaskCount > 0;
  if (reuse.FoundRecords() && !task) err << Prefix << reuse.Summary() << '\n';
  // An array task's log says which runs it works and how far it is.
  const auto started = std::chrono::steady_clock::now();
  // Uses the steady clock, so a change of the system time during a long task does not distort the
  // durations in the log.
  const auto elapsed = [&] {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    return ReadableDuration(took.count());
  };
  if (task) {
    out << "task " << options.Task << "/" << options.TaskCount << ": " << reuse.Summary() << '\n';
    if (!pending.empty()) {
      out << "runs to work:";
      for (const TPlannedRun* run : pending) out << ' ' << run->Id;
      // std::endl flushes, so the log shows the runs before the first of them is done.
      out << std::endl;
    }
  }
  const int jobs = options.Jobs.value_or(AvailableCores());
  std::unique_ptr<TProgressBar> bar;
  if (terminal && options.TaskCount == 0) {
    // The bar covers the whole plan and starts at the runs already recorded: with 100 runs and 40
    // pending it starts at 60 of 100.
    bar = std::make_unique<TProgressBar>(err, static_cast<int>(plan.Runs.size()),
                                         static_cast<int>(plan.Runs.size() - pending.size()));
  }
  try {
    int logged = 0;
    WorkRuns(experiment, plan, pending, jobs, [&](int done) {
      if (bar) bar->Show(done);
      // A line is logged just when the count has grown, so a call that repeats a count prints
      // nothing.
      if (task && done > logged) {
        out << done << "/" << pending.size() << " runs done (" << elapsed() << ")" << std::endl;
        logged = done;
      }
    });
  } catch (const TExperimentError& error) {
    // The bar is finished before the message because both write to err.
    if (bar) bar->Finish();
    err << Prefix << error.what() << '\n';
    return ExitFailed;
  }
  if (bar) bar->Finish();
  if (task) {
    out << "task " << options.Task << "/" << options.TaskCount << ": done, " << pending.size()
        << (pending.size() == 1 ? " run" : " runs") << " worked in " << elapsed() << std::endl;
  }
  return ExitDone;
}

// Merges the records into the outputs, or redraws just the plots when called with
// TCollected::Plots. The command line is handed on to CollectExperiment.
int Collect(const TExperiment& experiment, const TExperimentPlan& plan,
            const std::vector<std::string>& command, std::ostream& err,
            TCollected what = TCollected::Everything) {
  try {
    CollectExperiment(experiment, plan, what, command);
  } catch (const TExperimentError& error) {
    err << Prefix << error.what() << '\n';
    return ExitFailed;
  }
  return ExitDone;
}

// Writes the batch script and, for --slurm alone, prints its path and stops. With --submit it also
// submits the script, reports progress until the array job ends and merges the results in this
// process.
int SlurmJob(const TExperiment& experiment, const TExperimentPlan& plan, const TSlurmJob& job,
             const TExperimentOptions& options, const std::vector<std::string>& command,
             std::ostream& out, std::ostream& err) {
  const std::string script = SlurmScriptPath(job.OutputFolder);
  try {
    // The tasks start side by side; their folders are there before the first one.
    MakeOutputFolder(experiment.OutputFolder);
    // The script lies in a subfolder of its own, which must exist before the file is written.
    fs::create_directories(fs::path(script).parent_path());
    TDesignFile::WriteAtomically(script, SlurmBatchScript(job));
  } catch (const std::exception& error) {
    err << Prefix << error.what() << '\n';
    return ExitFailed;
  }
  if (!options.Submit) {
    out << script << '\n';
    return ExitDone;
  }
  // While the array job runs: how many runs have their records, and the tasks' states.
  const TRecordReuse before = CheckRecords(experiment, plan);
  std::vector<std::string> awaited;
  for (const TPlannedRun* run : before.Pending) {
    // The record paths are worked out once, before submission, so that each report needs only a
    // check whether the files exist. A path follows from the digest of the run's identity.
    awaited.push_back(
        RunRecordPath(experiment.OutputFolder, RunIdentity(experiment, plan, *run).Digest));
  }
  std::string shown;
  const auto report = [&](const std::string& jobId, bool ended) {
    // Counts from the records that were valid before: with 60 reused and 15 of the 40 awaited
    // files present, the line says 75/100.
    long long done = before.Reused;
    for (const std::string& path : awaited) {
      std::error_code error;
      // With the error code argument, exists returns false on failure instead of throwing, so a
      // file system error counts the run as not done yet.
      done += fs::exists(path, error) ? 1 : 0;
    }
    int running = 0;
    int pending = 0;
    // Once the job has ended the queue is not asked again.
    const bool known = !ended && ArrayTaskStates(jobId, running, pending);
    const std::string line = std::to_string(done) + "/" + std::to_string(plan.Runs.size()) +
                             " runs done; array job " + jobId + ": " +
                             (ended   ? std::string("ended")
                              : known ? std::to_string(running) + " tasks running, " +
                                            std::to_string(pending) + " pending"
                                      : std::string("not in the queue"));
    // The same line is not printed twice in a row, which keeps the output short while nothing
    // changes.
    if (line != shown) out << line << std::endl;
    shown = line;
  };
  std::string why;
  std::string submitted;
  const int status = SubmitAndWait(
      script, why, out, [&](const std::string& jobId) { report(jobId, false); }, &submitted);
  // One more report after the end takes in records written since the last one.
  if (status >= 0 && !submitted.empty()) report(submitted, true);
  // A negative status means that the submission failed, with the reason in why; a positive one is
  // reported as the status sbatch --wait ended with.
  if (status < 0) {
    err << Prefix << "cannot submit " << script << ": " << why << '\n';
    return ExitFailed;
  }
  if (status != 0) {
    err << Prefix << "sbatch --wait " << script << " ended with status " << status
        << " (see the task logs in " << fs::path(script).parent_path().string() << ")\n";
  }
  const int collected = Collect(experiment, plan, command, err);
  // A failed array job does not prevent the merge from being tried, but the exit status stays
  // ExitFailed even if the merge succeeds.
  return status != 0 ? ExitFailed : collected;
}

}  // namespace

int RunQuorlaneExperiment(const std::vector<std::string>& arguments, std::ostream& out,
                          std::ostream& err, bool terminal) {
  TExperimentOptions options;
  TExperiment experiment;
  TExperimentPlan plan;
  TSlurmJob job;
  try {
    options = ParseExperimentOptions(arguments);
    if (options.Help) {
      out << ExperimentUsageText();
      return ExitDone;
    }
    if (options.Version) {
      out << QuorlaneVersionText("quorlane-experiment");
      return ExitDone;
    }
    experiment = ReadExperimentFile(options.FilePath);
    // Replaces the folder before the plan and the checks, so that all later steps use the same
    // one.
    if (options.OutputFolder) experiment.OutputFolder = *options.OutputFolder;
    plan = PlanExperiment(experiment);
    // Merging and plotting start no simulation, so they skip the trial set-ups.
    if (!options.Collect && !options.Plot) CheckCombinations(experiment, plan);
    CheckOutputFolder(experiment.OutputFolder);
    if (options.Slurm || options.Submit) {
      // The job is made and checked inside this try block, so bad Slurm settings end with
      // ExitBadInput before the script is written.
      job = MakeSlurmJob(experiment, ThisProgram(), options.OutputFolder.has_value());
      CheckSlurmJob(job);
    }
  } catch (const TExperimentError& error) {
    err << Prefix << error.what() << '\n';
    return ExitBadInput;
  }

  std::vector<std::string> command = {"quorlane-experiment"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  if (options.Slurm || options.Submit) {
    return SlurmJob(experiment, plan, job, options, command, out, err);
  }
  // ParseExperimentOptions lets at most one mode through, so the order of these tests does not
  // decide between modes.
  if (options.Collect) return Collect(experiment, plan, command, err);
  if (options.List) {
    ListRuns(experiment, plan, CheckRecords(experiment, plan),
             options.Jobs.value_or(AvailableCores()), out);
    return ExitDone;
  }
  if (options.Plot) return Collect(experiment, plan, command, err, TCollected::Plots);
  try {
    // Made only here, after listing, merging and plotting have returned, so that --list does not
    // create the folder.
    MakeOutputFolder(experiment.OutputFolder);
  } catch (const TExperimentError& error) {
    err << Prefix << error.what() << '\n';
    return ExitFailed;
  }
  const int worked = WorkPending(experiment, plan, options, out, err, terminal);
  // An array task stops here because it has worked only its share of the runs, and other tasks may
  // still be writing theirs. A failure also ends without merging.
  if (worked != ExitDone || options.TaskCount > 0) return worked;
  return Collect(experiment, plan, command, err);
}
