/*
 * Turns paint and mouse events on the clusters view into selection changes, redraws and status
 * text. A press records the cluster under the pointer in the simulation's selection, and the
 * release reads that selection back to choose between marking the cluster, ending a drag and
 * deselecting. The host's mouse state carries the button, drag and skip flags from one handler to
 * the next. Hovered remembers what the hover display printed last, so moves within one cluster
 * draw nothing new.
 */
#include "ui/views/clusters_view_controller.h"

#include <string>

#include "model/fragment.h"
#include "model/network.h"
#include "simulation/selection.h"
#include "simulation/simulation.h"
#include "ui/views/clusters_drawing.h"
#include "ui/views/network_hit_test.h"
#include "ui/views/view_host.h"
#include "ui/views/view_text.h"

int ClusterUnder(const TFragment& fragment, int x, int y) {
  // Goes from the last cluster to the first, so where circles overlap the later one in the list
  // wins.
  for (int k = static_cast<int>(fragment.Clusters().size()) - 1; k >= 0; --k) {
    const TCluster& cluster = *fragment.Clusters()[k];
    // Widened to long long before squaring, so the sum of squares cannot overflow an int for
    // distant points.
    const long long dx = x - cluster.X;
    const long long dy = y - cluster.Y;
    if (IsOnCircle(dx * dx + dy * dy, cluster.Radius)) return k;
  }
  return -1;
}

TClustersViewController::TClustersViewController(TSimulation& simulation, TViewHost& host)
    : Simulation(simulation), Host(host) {}

TFragment* TClustersViewController::ShownFragment() const {
  const TNetwork* network = Simulation.Network.get();
  if (network == nullptr || network->IsEmpty()) return nullptr;
  if (Simulation.SelectedNode() == nullptr) return nullptr;
  return Simulation.SelectedFragment();
}

void TClustersViewController::Paint(Canvas& canvas) {
  const TNetwork* network = Simulation.Network.get();
  // Only a missing network leaves the canvas untouched. An empty one still gets its strip and
  // background, unlike in ShownFragment, which rejects both.
  if (network == nullptr) return;
  const TViewPalette palette = Host.Palette();
  FillBand(canvas, palette.InfoBk, 0, 0, 800, 15);
  FillBand(canvas, ClustersBackground, 0, 15, 800, 400);
  const TFragment* fragment =
      Simulation.SelectedNode() != nullptr ? Simulation.SelectedFragment() : nullptr;
  if (fragment == nullptr) return;
  DrawClusters(*fragment, canvas, palette);
  if (const TCluster* cluster = Simulation.SelectedCluster()) {
    DrawClusterDetails(*cluster, canvas, palette);
    Host.SetStatusText(2, "Cluster = " + std::to_string(cluster->Id));
  } else {
    Host.SetStatusText(2, "");
    Host.HideNodeBars();
  }
}

void TClustersViewController::MouseDown(TMouseButton, int x, int y) {
  // DblClick sets this flag to swallow one press. A swallowed press leaves MouseIsDown and the
  // selection as they were.
  if (Host.MouseState().SkipNextMouseDown) {
    Host.MouseState().SkipNextMouseDown = false;
    return;
  }
  Host.MouseState().MouseIsDown = true;
  TFragment* fragment = ShownFragment();
  if (fragment == nullptr) return;
  // An index of -1 is passed on too: a press on empty space has to reach the selection, because
  // MouseUp looks only there.
  PointAtCluster(Simulation, *fragment, ClusterUnder(*fragment, x, y));
}

void TClustersViewController::MouseMove(int x, int y) {
  TFragment* fragment = ShownFragment();
  if (fragment == nullptr) {
    Hovered = {};
    return;
  }
  // A selected cluster switches the hover display off. Any move with the button held then counts
  // as a drag, with no minimum distance, and MouseUp will forget the cluster instead of marking
  // it.
  if (Simulation.SelectedCluster() != nullptr) {
    if (Host.MouseState().MouseIsDown) Host.MouseState().Dragging = true;
    Hovered = {};
    return;
  }
  const TViewPalette palette = Host.Palette();
  const int index = ClusterUnder(*fragment, x, y);
  THoveredItem hit;
  if (index != -1) {
    // The node and fragment indexes are part of the comparison, so cluster 2 of another fragment
    // counts as a new item and is drawn.
    hit = {Simulation.SelectedNodeIndex, Simulation.SelectedFragmentIndex, index};
  }
  if (index == -1) {
    // Blanking a strip that no hover display has touched would change nothing on screen.
    if (!(Hovered == THoveredItem{})) {
      Host.DrawOverClustersView(
          [&](Canvas& canvas) { FillBand(canvas, palette.InfoBk, 0, 0, 800, 15); });
    }
    Host.SetStatusText(2, "");
  } else if (!(hit == Hovered)) {
    const TCluster& cluster = *fragment->Clusters()[index];
    Host.DrawOverClustersView(
        [&](Canvas& canvas) { DrawClusterDetails(cluster, canvas, palette); });
    Host.SetStatusText(2, "Cluster = " + std::to_string(cluster.Id));
  }
  Hovered = hit;
}

void TClustersViewController::MouseUp(TMouseButton, int, int) {
  Host.MouseState().MouseIsDown = false;
  TFragment* fragment = ShownFragment();
  if (fragment == nullptr) return;
  if (Simulation.SelectedCluster() != nullptr) {
    if (Host.MouseState().Dragging) {
      Host.MouseState().Dragging = false;
      ForgetCluster(Simulation);
    } else {
      MarkSelectedCluster(Simulation);
      Host.RepaintFragmentsView();
      Host.RepaintClustersView();
    }
  } else {
    DeselectClusters(Simulation, *fragment);
    Host.RepaintNetworkView();
    Host.RepaintFragmentsView();
    Host.RepaintClustersView();
  }
  Host.UpdateMenuItems();
}

void TClustersViewController::DblClick() {
  // Set before the checks below, so the next press is skipped even when there is no network or
  // fragment to act on.
  Host.MouseState().SkipNextMouseDown = true;
  if (Simulation.Network == nullptr) return;
  TFragment* fragment =
      Simulation.SelectedNode() != nullptr ? Simulation.SelectedFragment() : nullptr;
  if (fragment == nullptr) return;
  if (const TCluster* cluster = Simulation.SelectedCluster()) {
    Host.ShowClusterMessage(ClusterMessageText(*cluster));
  }
  // The message box ran the event loop: take the selection afresh.
  fragment = Simulation.SelectedNode() != nullptr ? Simulation.SelectedFragment() : nullptr;
  if (fragment != nullptr) {
    DeselectClusters(Simulation, *fragment);
  } else {
    // Without a fragment there is no cluster list to deselect in, so only the cluster selection is
    // reset.
    ForgetCluster(Simulation);
  }
  Host.RepaintClustersView();
}
