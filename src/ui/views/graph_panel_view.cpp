/*
 * Paints one of two graphs of the network, picked by the chart kind given at construction. The
 * network, system colours and paint box height are read at each paint, so a replaced network or
 * resized box shows at the next one.
 */
#include "ui/views/graph_panel_view.h"

#include <QWidget>

#include "model/network.h"
#include "simulation/simulation.h"
#include "ui/toolkit/system_colours.h"
#include "ui/views/graphs_drawing.h"

TGraphPanelView::TGraphPanelView(TChart chart, const TSimulation& simulation,
                                 const QWidget& paintBox)
    : Chart(chart), Simulation(simulation), PaintBox(paintBox) {}

void TGraphPanelView::Paint(Canvas& canvas) {
  const TNetwork* network = Simulation.Network.get();
  if (network == nullptr) return;
  // Filled from the system colours here, whereas the other views ask their host for a palette.
  TViewPalette palette;
  palette.InfoBk = clInfoBk();
  palette.Light3D = cl3DLight();
  const int height = PaintBox.height();
  if (Chart == TChart::ResponseTime) {
    DrawResponseGraph(*network, height, canvas, palette);
  } else {
    DrawResourceGraph(*network, Simulation.Frequencies[TFrequency::SelfOrganization],
                      Simulation.ActivityHistory, height, canvas, palette);
  }
}
