// The tick: what one step of the clock does to a window's simulation. It sits above the parts
// it runs (demand generation, the self-organization cycle, the samples), which read the
// simulation's state but never call back into the tick.

#include <limits>

#include "model/network.h"
#include "simulation/no_simulation_window.h"
#include "simulation/simulation.h"
#include "simulation/simulation_window.h"

void TSimulation::Tick() {
  TNoSimulationWindow window;
  Tick(window);
}

void TSimulation::Tick(TSimulationWindow& window) {
  if (!Running) return;

  // A clock at the largest count (only a saved design can carry one this far) cannot advance:
  // the run ends as at an automatic stop, and nothing is generated or sampled past it.
  if (TickCount == std::numeric_limits<int>::max()) {
    StopRun();
    window.AutomaticStop();
    return;
  }

  // The automatic stop: a run ends when TickCount is one below a multiple of 100. It stops this
  // window's own run; the rest of the tick still works.
  if (TickCount % 100 == 99) {
    StopRun();
    window.AutomaticStop();
  }

  if (Network && !Network->IsEmpty()) {
    GenerateDemands();
    if (IsCycleDue()) SelfOrganizationCycle();
    RecordResponseTime();
    RecordResourceUsage();
    RefreshModel();
    window.RefreshMenus();
    window.RepaintViews();
  }

  ++TickCount;
}
