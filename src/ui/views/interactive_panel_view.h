#pragma once

#include <memory>

#include "ui/main/panel_view.h"
#include "ui/views/view_host.h"

class TSimulation;

// One of the three interactive panels of a network window (network, fragments, clusters):
// hands the paint box's paint and mouse events to the panel's controller. The three panels of
// a window share one window host.
template <typename TController>
class TInteractivePanelView : public TPanelView {
 public:
  TInteractivePanelView(TSimulation& simulation, std::shared_ptr<TViewHost> host)
      : Host(std::move(host)), Controller(simulation, *Host) {}

  void Paint(Canvas& canvas) override { Controller.Paint(canvas); }
  void MouseDown(TMouseButton button, TShiftState, int x, int y) override {
    Controller.MouseDown(button, x, y);
  }
  void MouseMove(TShiftState, int x, int y) override { Controller.MouseMove(x, y); }
  void MouseUp(TMouseButton button, TShiftState, int x, int y) override {
    Controller.MouseUp(button, x, y);
  }
  void DblClick() override { Controller.DblClick(); }
  void Wheel(int x, int y, int steps) override {
    if constexpr (requires { Controller.Wheel(x, y, steps); }) Controller.Wheel(x, y, steps);
  }

  TController& ViewController() { return Controller; }

 private:
  std::shared_ptr<TViewHost> Host;
  TController Controller;
};
