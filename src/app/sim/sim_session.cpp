#include "app/sim/sim_session.h"

#include <climits>
#include <string>

#include "app/sim/sim_seed.h"
#include "app/sim/sim_setup.h"
#include "design/error.h"
#include "design/loaded.h"
#include "design/reader.h"
#include "simulation/decision_settings.h"
#include "simulation/network_generator.h"
#include "simulation/simulation.h"
#include "simulation/tick_observer.h"

namespace {

// Set-up step 2, the New command: a simulation of the program's settings and generator holding
// the default network (its construction draws from the generator). A start from a saved design
// replaces this step: it restores the settings and the generator saved with the design (a seed
// then replaces the generator's state) and returns the design's simulation.
std::unique_ptr<TSimulation> NewSimulation(
    const TSimOptions& options, TSimulationSettings& settings, TRandom& random,
    const std::shared_ptr<const TDecisionModelFactory>& decisionModels) {
  if (options.NetworkPath) {
    try {
      TLoadedDesign design =
          TDesignReader::Load(*options.NetworkPath, settings, random, decisionModels);
      design.ApplyProgramState(settings, random);
      if (options.Seed) random.SetState(SeedState(*options.Seed));
      return std::move(design.Simulation);
    } catch (const TDesignError& error) {
      throw TSimUsageError(error.what());
    }
  }
  auto simulation = std::make_unique<TSimulation>(settings, random, decisionModels);
  if (options.Generate) {
    NewGeneratedNetwork(*simulation, options.Recipe);
  } else {
    simulation->NewNetwork();
  }
  return simulation;
}

}  // namespace

TSimSession::TSimSession(const TSimOptions& options)
    : Ticks(options.Ticks), Watch(options.StopWhen) {
  CheckSimOptionsTogether(options);
  // Step 1, program start.
  if (options.Seed) Random.SetState(SeedState(*options.Seed));
  // Changes to every fragment's models reach the fragments made later as well.
  DecisionModels = ChangedDecisionModels(options.Models, DecisionModels);
  Sim = NewSimulation(options, Settings, Random, DecisionModels);
  // Steps 3 to 8: the user's actions before pressing Run.
  ApplySimOptions(options, *Sim);
  // A saved design may bring a clock so far on that the ticks asked for would carry it past
  // the largest tick count.
  if (Ticks > INT_MAX - Sim->TickCount) {
    throw TSimUsageError("--ticks: " + std::to_string(Ticks) +
                         " more ticks would carry the saved tick count " +
                         std::to_string(Sim->TickCount) + " past " + std::to_string(INT_MAX));
  }
}

TSimSession::~TSimSession() = default;

TSimRunEnd TSimSession::Run(TSimTickObserver* observer) {
  Work(Ticks, observer);
  return End;
}

int TSimSession::Work(int count, TSimTickObserver* observer, const std::function<bool()>& stop) {
  // A run that a stop condition ended stays ended.
  if (End.Stopped) return 0;
  Sim->StartRun();
  for (int tick = 0; tick < count; ++tick) {
    if (tick > 0 && stop && stop()) return tick;
    if (!Sim->IsRunning()) Sim->StartRun();
    if (observer != nullptr) observer->BeforeTick(*Sim);
    if (!Watch.Empty()) Watch.BeforeTick(*Sim);
    const int number = Sim->TickCount;
    Sim->Tick(Window);
    ++End.TicksWorked;
    if (observer != nullptr) observer->AfterTick(*Sim);
    if (!Watch.Empty() && Watch.AfterTick(*Sim)) {
      End.Stopped = true;
      End.StopTick = number;
      End.Condition = Watch.Met()->Text();
      return tick + 1;
    }
  }
  return count;
}
