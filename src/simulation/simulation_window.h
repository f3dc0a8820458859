#pragma once

// What a simulation's tick needs from the window that shows it. The desktop program's network
// window implements it; the headless runner implements it without a screen. The tick calls
// nothing else of its window.
class TSimulationWindow {
 public:
  virtual ~TSimulationWindow() = default;

  // The tick has just stopped its own run because its clock reached a multiple of 100 ticks
  // (the automatic stop). The window brings its run controls in line, as after a click on the
  // run button: when it is the active window, the run button returns to its "run" state and the
  // menus refresh. The rest of the tick still runs after this call.
  virtual void AutomaticStop() = 0;

  // The tick's refresh step, after the model refresh: refresh the main window's command states.
  virtual void RefreshMenus() = 0;

  // The tick's refresh step, after the menus: repaint the window's views (network, fragments,
  // clusters, response time, resource usage, in that order). Repaints only read the model.
  virtual void RepaintViews() = 0;
};
