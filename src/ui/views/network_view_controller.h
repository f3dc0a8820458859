#pragma once

#include "ui/toolkit/canvas.h"
#include "ui/toolkit/mouse_input.h"

class TSimulation;
class TNetwork;
class TViewHost;

// The network view's paint handler and mouse protocol: press picks the topmost
// node or link, moves with the button held drag it (always strictly inside the
// view), release selects it or, on empty space, clears the selection (the right
// button also steps the routing table mode), and a double click opens the node
// or link dialog. Between gestures, the pointer's element shows its figures in
// the info strip.
class TNetworkViewController {
 public:
  // Group box heights: plain, and with a routing table shown.
  static constexpr int PlainHeight = 189;
  static constexpr int TableHeight = 473;

  TNetworkViewController(TSimulation& simulation, TViewHost& host);

  void Paint(Canvas& canvas);
  void MouseDown(TMouseButton button, int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(TMouseButton button, int x, int y);
  void DblClick();

  // The element whose details the hover display printed last.
  struct THoveredItem {
    enum class TKind { None, Node, Link };
    TKind Kind = TKind::None;
    int Index = -1;
    bool operator==(const THoveredItem&) const = default;
  };
  const THoveredItem& HoveredItem() const { return Hovered; }
  TPoint LastPointer() const { return Last; }

 private:
  // The window's network when it can be worked on: present and not empty.
  TNetwork* UsableNetwork() const;
  void Hover(TNetwork& network, int x, int y);
  void DragNode(TNetwork& network, int x, int y);
  void DragLink(TNetwork& network, int x, int y);

  TSimulation& Simulation;
  TViewHost& Host;
  THoveredItem Hovered;
  TPoint Last;
  bool Moved = false;  // the current drag has moved its element
};
