/*
 * Builds the five panel views of a network window and hands each to the window, which takes
 * ownership. The chart views keep references to the simulation and their paint boxes, so both must
 * outlive them, and the two paint boxes must exist before this call.
 */
#include "ui/views/network_window_views.h"

#include <memory>

#include "ui/main/child_form.h"
#include "ui/toolkit/paint_box.h"
#include "ui/views/child_form_view_host.h"
#include "ui/views/clusters_view_controller.h"
#include "ui/views/fragments_view_controller.h"
#include "ui/views/graph_panel_view.h"
#include "ui/views/interactive_panel_view.h"
#include "ui/views/network_view_controller.h"

void InstallNetworkWindowViews(TChildForm& window) {
  // One host serves the three interactive panels, so their controllers work with the same mouse
  // state. Each panel holds a share, which keeps the host alive until the last is destroyed.
  auto host = std::make_shared<TChildFormViewHost>(window);
  TSimulation& simulation = window.Simulation();
  window.InstallView(
      TPanel::Network,
      std::make_unique<TInteractivePanelView<TNetworkViewController>>(simulation, host));
  window.InstallView(
      TPanel::Fragments,
      std::make_unique<TInteractivePanelView<TFragmentsViewController>>(simulation, host));
  window.InstallView(
      TPanel::Clusters,
      std::make_unique<TInteractivePanelView<TClustersViewController>>(simulation, host));
  window.InstallView(TPanel::Response,
                     std::make_unique<TGraphPanelView>(TGraphPanelView::TChart::ResponseTime,
                                                       simulation, *window.ResponsePaintBox));
  window.InstallView(TPanel::Resource,
                     std::make_unique<TGraphPanelView>(TGraphPanelView::TChart::ResourceUsage,
                                                       simulation, *window.ResourcePaintBox));
}
