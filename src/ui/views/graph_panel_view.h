#pragma once

#include "ui/main/panel_view.h"

class QWidget;
class TSimulation;

// The response-time or the resource-usage panel of a network window: draws its chart from
// the window's network and, for resource usage, the simulation's activity history.
class TGraphPanelView : public TPanelView {
 public:
  enum class TChart { ResponseTime, ResourceUsage };

  // `paintBox` is the panel's paint box, whose height places the axes.
  TGraphPanelView(TChart chart, const TSimulation& simulation, const QWidget& paintBox);

  void Paint(Canvas& canvas) override;

 private:
  TChart Chart;
  const TSimulation& Simulation;
  const QWidget& PaintBox;
};
