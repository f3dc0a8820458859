#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/sim/sim_options.h"
#include "app/sim/sim_runner_window.h"
#include "decisions/fuzzy_decisions.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/stop_condition.h"

class TSimTickObserver;
class TSimulation;

// How a run ended: the ticks it worked and, when a stop condition ended it before the tick
// limit, the number of its last tick (as the trace numbers it) and the condition.
struct TSimRunEnd {
  int TicksWorked = 0;
  bool Stopped = false;
  int StopTick = -1;
  std::string Condition;
};

// One simulation set up as quorlane-sim sets it up: program start (settings at their defaults,
// the generator at its initial state or the one derived from --seed), the New command or a
// saved design, then the user's actions before Run. Each session owns its settings, its random
// source and its window, so sessions share nothing and may run side by side on threads.
class TSimSession {
 public:
  // Throws TSimUsageError when the options name a design that cannot be opened, a selection
  // that does not exist or more ticks than the clock can count.
  explicit TSimSession(const TSimOptions& options);
  ~TSimSession();
  TSimSession(const TSimSession&) = delete;
  TSimSession& operator=(const TSimSession&) = delete;

  TSimulation& Simulation() { return *Sim; }
  const TSimulation& Simulation() const { return *Sim; }

  // Presses Run and works the ticks the options ask for; after an automatic stop the run is
  // started again at once. The observer, when given, sees every tick. The run ends early after
  // the first tick at which one of the options' stop conditions holds.
  TSimRunEnd Run(TSimTickObserver* observer = nullptr);

  // Works count more ticks as Run does, so that runs one after another work the same ticks as
  // one run of them all. Asks stop before each tick after the first and ends there when it says
  // so, and after a tick at which one of the options' stop conditions holds; once one has held
  // it works no more ticks. Returns the ticks worked. The caller keeps TickCount + count within
  // an int.
  int Work(int count, TSimTickObserver* observer, const std::function<bool()>& stop = {});
  // How the ticks worked so far ended: their count, and the stop condition that held, if any.
  const TSimRunEnd& RunEnd() const { return End; }

  // The ticks the options ask for.
  int OptionTicks() const { return Ticks; }

 private:
  int Ticks;
  TStopWatch Watch;
  TSimRunEnd End;
  TSimulationSettings Settings;
  TRandom Random;
  // What the session's fragments have their decision models made by: the fuzzy models with
  // their defaults, changed as the options change every fragment's.
  std::shared_ptr<const TDecisionModelFactory> DecisionModels = FuzzyDecisionModels();
  std::unique_ptr<TSimulation> Sim;
  TSimRunnerWindow Window;
};
