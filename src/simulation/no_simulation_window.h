#pragma once

#include "simulation/simulation_window.h"

// A window that shows nothing: for simulations that run without a screen and need no controls
// (tests, benchmarks).
class TNoSimulationWindow : public TSimulationWindow {
 public:
  void AutomaticStop() override {}
  void RefreshMenus() override {}
  void RepaintViews() override {}
};
