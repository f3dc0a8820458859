#include "app/experiment/run_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "app/experiment/experiment_error.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/run_executor.h"
#include "app/experiment/run_record.h"
#include "design/error.h"
#include "design/file.h"

namespace {

// What the workers share: the next run to take, the count of finished runs and the first
// failure.
class TPoolState {
 public:
  explicit TPoolState(std::size_t total) : Total(total) {}

  // The index of the next run to work, or none when all are taken or a run failed.
  bool Take(std::size_t& index) {
    if (Failed.load()) return false;
    index = Next.fetch_add(1);
    return index < Total;
  }
  void Finished() {
    {
      std::lock_guard<std::mutex> lock(Mutex);
      ++Done;
    }
    Changed.notify_all();
  }
  void Fail(const std::string& message) {
    {
      std::lock_guard<std::mutex> lock(Mutex);
      if (Failure.empty()) Failure = message;
      Failed.store(true);
    }
    Changed.notify_all();
  }
  void WorkerEnded() {
    {
      std::lock_guard<std::mutex> lock(Mutex);
      ++Ended;
    }
    Changed.notify_all();
  }

  // Waits until every worker has ended, reporting progress about five times a second.
  void Watch(std::size_t workers, const TRunProgress& progress) {
    std::unique_lock<std::mutex> lock(Mutex);
    int shown = -1;
    while (Ended < workers) {
      if (progress && Done != shown) {
        shown = Done;
        const int done = Done;
        lock.unlock();
        progress(done);
        lock.lock();
      }
      Changed.wait_for(lock, std::chrono::milliseconds(200));
    }
    if (progress && Done != shown) progress(Done);
  }

  std::string FirstFailure() {
    std::lock_guard<std::mutex> lock(Mutex);
    return Failure;
  }

 private:
  const std::size_t Total;
  std::atomic<std::size_t> Next{0};
  std::atomic<bool> Failed{false};
  std::mutex Mutex;
  std::condition_variable Changed;
  int Done = 0;
  std::size_t Ended = 0;
  std::string Failure;
};

void Work(const TExperiment& experiment, const TExperimentPlan& plan,
          const std::vector<const TPlannedRun*>& runs, TPoolState& state) {
  std::size_t index = 0;
  while (state.Take(index)) {
    const TPlannedRun& run = *runs[index];
    const std::vector<std::string> arguments = RunArguments(experiment, plan, run);
    try {
      const TRunIdentity identity = RunIdentity(experiment, plan, run);
      const TRunRecord record = ExecuteRun(identity, arguments);
      TDesignFile::WriteAtomically(RunRecordPath(experiment.OutputFolder, identity.Digest),
                                   FormatRunRecord(record));
      state.Finished();
    } catch (const TDesignError& error) {
      state.Fail(error.what());
    } catch (const std::exception& error) {
      state.Fail("run " + std::to_string(run.Id) + " (quorlane-sim " + ShellWords(arguments) +
                 "): " + error.what());
    }
  }
  state.WorkerEnded();
}

}  // namespace

void WorkRuns(const TExperiment& experiment, const TExperimentPlan& plan,
              const std::vector<const TPlannedRun*>& runs, int jobs, const TRunProgress& progress) {
  if (runs.empty()) {
    if (progress) progress(0);
    return;
  }
  TPoolState state(runs.size());
  const std::size_t workers =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), runs.size());
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (std::size_t k = 0; k < workers; ++k) {
    threads.emplace_back([&] { Work(experiment, plan, runs, state); });
  }
  state.Watch(workers, progress);
  for (std::thread& thread : threads) thread.join();
  const std::string failure = state.FirstFailure();
  if (!failure.empty()) throw TExperimentError(failure);
}
