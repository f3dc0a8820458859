/*
 * Paints the fragments view and turns presses, drags, releases and wheel steps into selection,
 * migration, replication or scrolling. MouseDown puts the pressed fragment in the simulation's
 * selection and opens an edit gesture; MouseMove hands held movement to Drag, which keeps
 * DropTarget current; MouseUp then drops and ends the gesture, or cancels it. The mouse flags live
 * in the host and are shared with the clusters view. Rows holds the scroll positions and goes to
 * drawing and hit testing alike, so both work on the same rows.
 */
#include "ui/views/fragments_view_controller.h"

#include <algorithm>
#include <string>

#include "model/fragment.h"
#include "model/network.h"
#include "simulation/selection.h"
#include "simulation/simulation.h"
#include "ui/views/clusters_drawing.h"
#include "ui/views/fragments_drawing.h"
#include "ui/views/large_layout.h"
#include "ui/views/view_host.h"
#include "ui/views/view_text.h"

namespace {

// Whether `fragment` is still stored on some node of the network (a modal
// editor keeps the event loop and the simulation running, and self-organization
// may destroy fragments).
bool IsInNetwork(const TNetwork* network, const TFragment* fragment) {
  if (network == nullptr) return false;
  for (const auto& node : network->Nodes()) {
    for (const auto& f : node->Fragments()) {
      // Compares addresses only and never follows `fragment`, which may point to an object already
      // destroyed.
      if (f.get() == fragment) return true;
    }
  }
  return false;
}

}  // namespace

TFragmentsViewController::TFragmentsViewController(TSimulation& simulation, TViewHost& host)
    : Simulation(simulation), Host(host) {}

TNetwork* TFragmentsViewController::UsableNetwork() const {
  TNetwork* network = Simulation.Network.get();
  if (network == nullptr || network->IsEmpty()) return nullptr;
  return network;
}

void TFragmentsViewController::Paint(Canvas& canvas) {
  const TNetwork* network = Simulation.Network.get();
  if (network == nullptr) return;
  const TViewPalette palette = Host.Palette();
  FillBand(canvas, palette.InfoBk, 0, 0, 800, 15);
  for (int i = 0; i < static_cast<int>(network->Nodes().size()); ++i) {
    DrawNodeBox(*network->Nodes()[i], i, canvas, &Rows);
  }
  const TNode* node = Simulation.SelectedNode();
  // Each level of the selection is asked for only when the one outside it exists: node, then
  // fragment, then cluster.
  const TFragment* fragment = node != nullptr ? Simulation.SelectedFragment() : nullptr;
  const TCluster* cluster = fragment != nullptr ? Simulation.SelectedCluster() : nullptr;
  if (fragment != nullptr) {
    DrawFragmentDetails(*fragment, canvas, palette, DemandTableTop(network->Nodes().size()));
    Host.SetStatusText(2, "Fragment = " + std::to_string(fragment->Id));
    if (cluster != nullptr) {
      // The clusters view prints the cluster's figures itself when it repaints.
      Host.SetStatusText(2, "Cluster = " + std::to_string(cluster->Id));
      // One bar for each box of the 3 x 3 grid at most; k is both the bar's slot and the index
      // into the cluster's per-node figures.
      const int slots = std::min<int>(static_cast<int>(network->Nodes().size()), 9);
      for (int k = 0; k < slots; ++k)
        Host.ShowNodeBars(k, cluster->Demand()[k], cluster->UpdateLevel()[k]);
    } else {
      Host.SetStatusText(2, "");
      Host.HideNodeBars();
    }
  } else if (node != nullptr) {
    Host.SetStatusText(2, "Node = " + std::to_string(node->Id));
    Host.HideNodeBars();
  } else {
    Host.SetStatusText(2, "");
    Host.HideNodeBars();
  }
}

void TFragmentsViewController::MouseDown(TMouseButton button, int x, int y) {
  if (Host.MouseState().SkipNextMouseDown) {
    Host.MouseState().SkipNextMouseDown = false;
    return;
  }
  // A press on a box's pager scrolls its rows and is no press on the view.
  if (TNetwork* paged = UsableNetwork()) {
    // Tested before any flag is set, so scrolling starts neither a drag nor an edit gesture.
    // Buttons other than the left one fall through and act as an ordinary press.
    const int pager = PagerUnder(*paged, x, y, Rows);
    if (pager >= 0 && button == TMouseButton::Left) {
      const int left = NodeBoxOrigin(pager).X;
      // The pager's hit area ends 160 pixels into the box, so 80 splits it into an earlier and a
      // later half.
      if (Rows.Scroll(*paged->Nodes()[pager], pager, x < left + 80 ? -1 : 1)) {
        Host.RepaintFragmentsView();
      }
      // Set even when the box was already at its end and did not move, because the release still
      // follows and MouseUp must ignore it.
      PagerPressed = true;
      return;
    }
  }
  Host.MouseState().MouseIsDown = true;
  Host.MouseState().LeftButtonDown = button == TMouseButton::Left;
  Host.MouseState().RightButtonDown = button == TMouseButton::Right;
  TNetwork* network = UsableNetwork();
  if (network == nullptr) return;
  const TFragmentHit hit = FragmentUnder(*network, x, y, &Rows);
  // A drop that follows is one edit, undone back to the state before this press.
  if (!hit.IsNone()) Host.BeginEditGesture();
  if (hit.IsNone()) {
    // Leaves no node selected, which is how MouseUp recognises a press on empty space.
    ClearSelection(Simulation);
  } else {
    PointAt(Simulation, {.Node = hit.NodeIndex, .Fragment = hit.FragmentIndex});
  }
}

void TFragmentsViewController::MouseMove(int x, int y) {
  TNetwork* network = Simulation.Network.get();
  if (network == nullptr) {
    Hovered = {};
    return;
  }
  // While a fragment is selected the hover display stays off. Resetting Hovered makes the first
  // hover after the selection ends draw again, even over the same fragment.
  if (Simulation.SelectedNode() != nullptr && Simulation.SelectedFragment() != nullptr) {
    if (Host.MouseState().MouseIsDown) Drag(x, y);
    Hovered = {};
    return;
  }
  Hover(*network, x, y);
}

void TFragmentsViewController::Drag(int x, int y) {
  // A single move with the button held is enough; from here on MouseUp treats the release as a
  // drop, not a click.
  Host.MouseState().Dragging = true;
  TCursorShape cursor = TCursorShape::Default;
  if (Host.MouseState().LeftButtonDown) {
    cursor = TCursorShape::Drag;
  } else if (Host.MouseState().RightButtonDown) {
    cursor = TCursorShape::MultiDrag;
  }
  const int width = Host.FragmentsViewWidth();
  const int height = Host.FragmentsViewHeight();
  if (x > 0 && x < width && y > 0 && y < height) {
    const int nodes = static_cast<int>(Simulation.Network->Nodes().size());
    // The height is capped at NodeGridHeight, as a taller view would otherwise stretch the drop
    // cells beyond that grid.
    DropTarget = DropTargetAt(nodes, width, std::min(height, NodeGridHeight), x, y);
    if (DropTarget == -1) cursor = TCursorShape::NoDrop;
  } else {
    // Forgets the box passed last, so a release outside the view drops nothing.
    DropTarget = -1;
    cursor = TCursorShape::NoDrop;
  }
  Host.SetFragmentsCursor(cursor);
}

void TFragmentsViewController::Hover(TNetwork& network, int x, int y) {
  const TViewPalette palette = Host.Palette();
  const TFragmentHit hit = FragmentUnder(network, x, y, &Rows);
  if (hit.IsNone()) {
    // Blanking a strip that no hover display has touched would change nothing on screen.
    if (!Hovered.IsNone()) {
      Host.DrawOverFragmentsView(
          [&](Canvas& canvas) { FillBand(canvas, palette.InfoBk, 0, 0, 800, 15); });
      // Takes away the clusters that hovering had drawn over the other view.
      Host.RepaintClustersView();
    }
    Host.SetStatusText(2, "");
  } else if (!(hit == Hovered)) {
    const TFragment& fragment = *network.Nodes()[hit.NodeIndex]->Fragments()[hit.FragmentIndex];
    Host.DrawOverFragmentsView([&](Canvas& canvas) {
      DrawFragmentDetails(fragment, canvas, palette, DemandTableTop(network.Nodes().size()));
    });
    // Must come before the overlay: the clusters view's Paint fills its whole background and would
    // wipe the hovered clusters if it ran afterwards.
    Host.RepaintClustersView();
    Host.DrawOverClustersView([&](Canvas& canvas) { DrawClusters(fragment, canvas, palette); });
    Host.SetStatusText(2, "Fragment = " + std::to_string(fragment.Id));
  }
  Hovered = hit;
}

void TFragmentsViewController::MouseUp(TMouseButton button, int, int) {
  // The matching press set no mouse flag and opened no gesture, so there is nothing to finish
  // here.
  if (PagerPressed) {
    PagerPressed = false;
    return;
  }
  Host.MouseState().MouseIsDown = false;
  TNetwork* network = UsableNetwork();
  if (network == nullptr) return;
  TNode* node = Simulation.SelectedNode();
  TFragment* fragment = node != nullptr ? Simulation.SelectedFragment() : nullptr;
  if (fragment != nullptr) {
    if (Host.MouseState().Dragging) {
      Host.MouseState().Dragging = false;
      Host.SetFragmentsCursor(TCursorShape::Default);
      // Worked out before Drop, which resets DropTarget to -1 after acting on it.
      const bool onNode = DropTarget >= 0 && DropTarget < static_cast<int>(network->Nodes().size());
      Drop(button);
      if (onNode && button == TMouseButton::Left) {
        Host.EndEditGesture("Migrate Fragment");
      } else if (onNode && button == TMouseButton::Right) {
        Host.EndEditGesture("Replicate Fragment");
      } else {
        // Released off the boxes or with another button, so the model was not edited and there is
        // no step to record.
        Host.CancelEditGesture();
      }
      Host.RepaintNetworkView();
      Host.RepaintFragmentsView();
      Host.RepaintClustersView();
    } else {
      // A click without movement only changes the selection, so the gesture opened by the press is
      // dropped.
      Host.CancelEditGesture();
      MarkSelectedNode(Simulation);
      Host.RepaintNetworkView();
      MarkSelectedFragment(Simulation);
      Host.RepaintFragmentsView();
      Host.RepaintClustersView();
    }
  } else if (node == nullptr) {
    Host.CancelEditGesture();
    // Reached with no node selected, so a right click on a fragment does not toggle the panel.
    if (button == TMouseButton::Right) Host.ToggleClustersPanel();
    ClearSelection(Simulation);
    Host.RepaintNetworkView();
    Host.RepaintFragmentsView();
    Host.RepaintClustersView();
  }
  Host.UpdateMenuItems();
}

void TFragmentsViewController::Drop(TMouseButton button) {
  TNetwork& network = *Simulation.Network;
  // DropTarget dates from the last Drag, so it is checked against the present node count before it
  // is used as an index. This early return keeps the selection.
  if (DropTarget < 0 || DropTarget >= static_cast<int>(network.Nodes().size())) return;
  TFragment* fragment = Simulation.SelectedFragment();
  TNode* target = network.Nodes()[DropTarget].get();
  const bool changes = button == TMouseButton::Left || button == TMouseButton::Right;
  if (button == TMouseButton::Left) {
    fragment->Migrate(target);
  } else if (button == TMouseButton::Right) {
    fragment->Replicate(target);
  }
  DropTarget = -1;
  // The selection is held as indexes, which may name a different fragment once this one has moved
  // to another node, so it is cleared before the model is refreshed.
  ForgetFragmentSelection(Simulation);
  if (changes) Simulation.RefreshModel();
}

void TFragmentsViewController::DblClick() {
  Host.MouseState().SkipNextMouseDown = true;
  if (Simulation.Network == nullptr || Simulation.SelectedNode() == nullptr) return;
  if (TFragment* fragment = Simulation.SelectedFragment()) {
    Host.EditMigrationModel(*fragment);
    // The editor ran the event loop; the fragment may have gone meanwhile.
    if (IsInNetwork(Simulation.Network.get(), fragment)) Host.EditReplicationModel(*fragment);
  }
  // The node is fetched again, since the one selected before the editors opened may no longer be
  // there.
  if (TNode* node = Simulation.SelectedNode()) DeselectFragments(Simulation, *node);
  ForgetFragmentSelection(Simulation);
  Host.RepaintNetworkView();
  Host.RepaintFragmentsView();
  Host.RepaintClustersView();
  Host.UpdateMenuItems();
}

void TFragmentsViewController::Wheel(int x, int y, int steps) {
  const TNetwork* network = UsableNetwork();
  // Ignored while a button is held: scrolling then would move the rows under a drag in progress.
  if (network == nullptr || Host.MouseState().MouseIsDown) return;
  for (int i = 0; i < static_cast<int>(network->Nodes().size()) && i < 9; ++i) {
    const TPoint box = NodeBoxOrigin(i);
    // Uses the full 185 x 142 cell, margins included. Cells do not overlap, so the first match
    // ends the search even if its box cannot scroll.
    if (x < box.X || x >= box.X + 185 || y < box.Y || y >= box.Y + 142) continue;
    // The sign is turned round because Scroll takes negative numbers for earlier rows.
    if (Rows.Scroll(*network->Nodes()[i], i, -steps)) Host.RepaintFragmentsView();
    return;
  }
}
