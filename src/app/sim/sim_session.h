#pragma once

#include <functional>
#include <memory>

#include "app/sim/sim_options.h"
#include "app/sim/sim_runner_window.h"
#include "model/random.h"
#include "model/settings.h"

class TSimTickObserver;
class TSimulation;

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
  // started again at once. The observer, when given, sees every tick.
  void Run(TSimTickObserver* observer = nullptr);

  // Works count more ticks as Run does, so that runs one after another work the same ticks as
  // one run of them all. Asks stop before each tick after the first and ends there when it says
  // so. Returns the ticks worked. The caller keeps TickCount + count within an int.
  int Work(int count, TSimTickObserver* observer, const std::function<bool()>& stop = {});

  // The ticks the options ask for.
  int OptionTicks() const { return Ticks; }

 private:
  int Ticks;
  TSimulationSettings Settings;
  TRandom Random;
  std::unique_ptr<TSimulation> Sim;
  TSimRunnerWindow Window;
};
