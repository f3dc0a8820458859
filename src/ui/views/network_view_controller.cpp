/*
 * Turns paint and mouse events on the network view into selection, dragging, hover details and
 * dialogs. A press picks an element and opens an edit gesture, moves with the button held shift
 * that element, and the release commits or cancels the gesture. The pressed, dragging and skip
 * flags live in the host, while the selection lives in the simulation, so handlers read both
 * afresh on each event. Repaints and window texts are also requested through the host.
 */
#include "ui/views/network_view_controller.h"

#include <string>

#include "model/network.h"
#include "simulation/selection.h"
#include "simulation/simulation.h"
#include "ui/views/network_details.h"
#include "ui/views/network_drawing.h"
#include "ui/views/network_hit_test.h"
#include "ui/views/view_host.h"
#include "ui/views/view_text.h"

TNetworkViewController::TNetworkViewController(TSimulation& simulation, TViewHost& host)
    : Simulation(simulation), Host(host) {}

TNetwork* TNetworkViewController::UsableNetwork() const {
  TNetwork* network = Simulation.Network.get();
  if (network == nullptr || network->IsEmpty()) return nullptr;
  return network;
}

// Details go on after DrawNetwork, which blanks the strip they are printed in. A selected node
// takes precedence over a selected link. Captions and status texts are set here too, so a repaint
// brings them in line with the selection.
void TNetworkViewController::Paint(Canvas& canvas) {
  const TNetwork* network = Simulation.Network.get();
  if (network == nullptr) return;
  const TViewPalette palette = Host.Palette();
  DrawNetwork(*network, canvas, palette);
  Host.SetStatusText(0, "Nodes = " + std::to_string(network->Nodes().size()));
  Host.SetStatusText(1, "Links = " + std::to_string(network->Links().size()));
  if (const TNode* node = Simulation.SelectedNode()) {
    Host.SetNetworkCaption(NetworkCaptionNode);
    DrawNodeDetails(*node, canvas, palette);
    Host.SetStatusText(2, NodeStatusText(*node));
  } else if (const TLink* link = Simulation.SelectedLink()) {
    Host.SetNetworkCaption(NetworkCaptionLink);
    DrawLinkDetails(*link, canvas, palette);
    Host.SetStatusText(2, LinkStatusText(*link));
  } else {
    Host.SetNetworkCaption(NetworkCaptionNone);
    Host.SetStatusText(2, "");
  }
}

void TNetworkViewController::MouseDown(TMouseButton, int x, int y) {
  // DblClick sets this flag. The press that follows it is swallowed whole, so it neither picks an
  // element nor opens an edit gesture.
  if (Host.MouseState().SkipNextMouseDown) {
    Host.MouseState().SkipNextMouseDown = false;
    return;
  }
  Host.MouseState().MouseIsDown = true;
  TNetwork* network = UsableNetwork();
  if (network == nullptr) return;
  // A drag that follows is one edit, undone back to the state before this press.
  Moved = false;
  Host.BeginEditGesture();
  const int node = NodeUnder(*network, x, y);
  if (node != -1) {
    PointAt(Simulation, {.Node = node});
  } else {
    // Links are searched only when no node was hit, as nodes are drawn over them. On empty space
    // the index passed is -1.
    PointAt(Simulation, {.Link = LinkUnder(*network, x, y)});
  }
}

// Drags while the button is held on a selection, and hovers only when nothing is selected. Each
// path ends by storing the pointer in Last, from which DragLink measures its next step.
void TNetworkViewController::MouseMove(int x, int y) {
  TNetwork* network = UsableNetwork();
  if (network == nullptr) {
    Hovered = {};
    Last = {x, y};
    return;
  }
  if (Simulation.SelectedNode() != nullptr || Simulation.SelectedLink() != nullptr) {
    if (Host.MouseState().MouseIsDown) {
      Host.MouseState().Dragging = true;
      if (Simulation.SelectedNode() != nullptr) {
        DragNode(*network, x, y);
      } else if (Simulation.SelectedLink() != nullptr) {
        DragLink(*network, x, y);
      }
    }
    // Forgetting the hovered element makes the next hover print its details again, even for the
    // same element.
    Hovered = {};
  } else {
    Hover(*network, x, y);
  }
  Last = {x, y};
}

void TNetworkViewController::DragNode(TNetwork&, int x, int y) {
  const int left = Host.NetworkViewLeft();
  const int top = Host.NetworkViewTop();
  // The node's centre must stay strictly inside the view: with left 10 and width 200, x may run
  // from 11 to 209. A position outside is ignored and the node stays where it was.
  if (x <= left || x >= left + Host.NetworkViewWidth() || y <= top ||
      y >= top + Host.NetworkViewHeight()) {
    return;
  }
  TNode* node = Simulation.SelectedNode();
  node->X = x;
  node->Y = y;
  Moved = true;
  Host.RepaintNetworkView();
}

// Moves both end nodes by the pointer's step since the last move event, so the link keeps its
// length and direction. If either end would leave the view, neither moves.
void TNetworkViewController::DragLink(TNetwork&, int x, int y) {
  TLink* link = Simulation.SelectedLink();
  if (link->NodeA() == nullptr || link->NodeB() == nullptr) return;
  const int dx = x - Last.X;
  const int dy = y - Last.Y;
  const int left = Host.NetworkViewLeft();
  const int top = Host.NetworkViewTop();
  const int width = Host.NetworkViewWidth();
  const int height = Host.NetworkViewHeight();
  auto inside = [&](const TNode& node) {
    const int nx = node.X + dx;
    const int ny = node.Y + dy;
    return nx > left && nx < left + width && ny > top && ny < top + height;
  };
  if (!inside(*link->NodeA()) || !inside(*link->NodeB())) return;
  link->NodeA()->X += dx;
  link->NodeA()->Y += dy;
  // A link whose two ends are the same node must shift it once, not twice.
  if (link->NodeB() != link->NodeA()) {
    link->NodeB()->X += dx;
    link->NodeB()->Y += dy;
  }
  // Stays true once set, so a drag that returns to its starting point still counts as an edit.
  Moved = Moved || dx != 0 || dy != 0;
  Host.RepaintNetworkView();
}

void TNetworkViewController::Hover(TNetwork& network, int x, int y) {
  const TViewPalette palette = Host.Palette();
  THoveredItem hit;
  const int node = NodeUnder(network, x, y);
  if (node != -1) {
    hit = {THoveredItem::TKind::Node, node};
  } else {
    const int link = LinkUnder(network, x, y);
    if (link != -1) hit = {THoveredItem::TKind::Link, link};
  }
  if (hit.Kind == THoveredItem::TKind::None) {
    // Blanking a strip that no hover display has touched would change nothing on screen.
    if (Hovered.Kind != THoveredItem::TKind::None) {
      Host.DrawOverNetworkView(
          [&](Canvas& canvas) { FillBand(canvas, palette.InfoBk, 0, 0, 800, 15); });
    }
    Host.SetNetworkCaption(NetworkCaptionNone);
    Host.SetStatusText(2, "");
  } else if (!(hit == Hovered)) {
    // Reached only when the element has changed, so moving within one element does not redraw the
    // strip. The index refers to the node or the link list depending on Kind.
    if (hit.Kind == THoveredItem::TKind::Node) {
      const TNode& hovered = *network.Nodes()[hit.Index];
      Host.SetNetworkCaption(NetworkCaptionNode);
      Host.DrawOverNetworkView([&](Canvas& canvas) { DrawNodeDetails(hovered, canvas, palette); });
      Host.SetStatusText(2, NodeStatusText(hovered));
    } else {
      const TLink& hovered = *network.Links()[hit.Index];
      Host.SetNetworkCaption(NetworkCaptionLink);
      Host.DrawOverNetworkView([&](Canvas& canvas) { DrawLinkDetails(hovered, canvas, palette); });
      Host.SetStatusText(2, LinkStatusText(hovered));
    }
  }
  Hovered = hit;
}

// Ends a drag, marks a clicked element, or treats the release as a click on empty space. The
// pressed flag is cleared before the network check, so it cannot stay set when the network is
// gone.
void TNetworkViewController::MouseUp(TMouseButton button, int, int) {
  Host.MouseState().MouseIsDown = false;
  TNetwork* network = UsableNetwork();
  if (network == nullptr) return;
  // Only a drag edits; a click leaves the pressed state behind.
  if (!Host.MouseState().Dragging) Host.CancelEditGesture();
  if (Simulation.SelectedNode() != nullptr || Simulation.SelectedLink() != nullptr) {
    if (Host.MouseState().Dragging) {
      Host.MouseState().Dragging = false;
      // Noted before ForgetSelection, because the edit's name depends on what was selected.
      const bool node = Simulation.SelectedNode() != nullptr;
      ForgetSelection(Simulation);
      if (Moved) {
        Host.EndEditGesture(node ? "Move Node" : "Move Link");
      } else {
        // A drag whose every step was refused changed nothing, so it leaves no edit behind.
        Host.CancelEditGesture();
      }
    } else {
      if (Simulation.SelectedNode() != nullptr) {
        MarkSelectedNode(Simulation);
      } else {
        MarkSelectedLink(Simulation);
      }
      Host.RepaintNetworkView();
      ForgetFragmentAndCluster(Simulation);
      Host.RepaintFragmentsView();
      Host.RepaintClustersView();
    }
  } else {
    if (button == TMouseButton::Right) {
      // Steps through 0, 1, 2, 3 and back to 0; 0 hides the routing table.
      network->PathInfoMode = network->PathInfoMode >= 3 ? 0 : network->PathInfoMode + 1;
    }
    Host.SetNetworkGroupBoxHeight(network->PathInfoMode == 0 ? PlainHeight : TableHeight);
    ClearSelection(Simulation);
    Host.RepaintNetworkView();
    Host.RepaintFragmentsView();
    Host.RepaintClustersView();
  }
  Host.UpdateMenuItems();
}

void TNetworkViewController::DblClick() {
  // Set before the network check, so the next press is skipped even if there is nothing to edit.
  Host.MouseState().SkipNextMouseDown = true;
  if (UsableNetwork() == nullptr) return;
  if (TNode* node = Simulation.SelectedNode()) {
    Host.EditNode(*node);
  } else if (TLink* link = Simulation.SelectedLink()) {
    Host.EditLink(*link);
  }
  Host.UpdateMenuItems();
  // The dialog ran the event loop: the network is taken afresh.
  ClearSelection(Simulation);
  Host.RepaintNetworkView();
  Host.RepaintFragmentsView();
  Host.RepaintClustersView();
}
