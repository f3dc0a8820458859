#pragma once

#include "simulation/simulation_window.h"

// The runner's window: it has no screen, so the refresh shows nothing; the automatic stop is
// answered by the runner starting the run again before the next tick, as if the user pressed
// Run at once.
class TSimRunnerWindow : public TSimulationWindow {
 public:
  void AutomaticStop() override;
  void RefreshMenus() override {}
  void RepaintViews() override {}

  int AutomaticStops = 0;
};
