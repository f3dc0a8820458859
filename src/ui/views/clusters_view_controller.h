#pragma once

#include "ui/toolkit/canvas.h"
#include "ui/toolkit/mouse_input.h"

class TSimulation;
class TNetwork;
class TFragment;
class TViewHost;

// The clusters view's paint handler and mouse protocol: it shows the selected
// fragment's clusters; a click selects one (its per-node demands then appear on
// the fragments view's track bars), a click on empty space deselects, a double
// click shows the cluster's figures in a message box. Between gestures the
// pointer's cluster shows its figures in the info strip.
class TClustersViewController {
 public:
  TClustersViewController(TSimulation& simulation, TViewHost& host);

  void Paint(Canvas& canvas);
  void MouseDown(TMouseButton button, int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(TMouseButton button, int x, int y);
  void DblClick();

  // The cluster whose figures the hover display printed last: the fragment's
  // node and index, and the cluster's index; all -1 for none.
  struct THoveredItem {
    int NodeIndex = -1;
    int FragmentIndex = -1;
    int ClusterIndex = -1;
    bool operator==(const THoveredItem&) const = default;
  };
  const THoveredItem& HoveredItem() const { return Hovered; }

 private:
  // The selected fragment when the window has a usable network and one is
  // selected.
  TFragment* ShownFragment() const;

  TSimulation& Simulation;
  TViewHost& Host;
  THoveredItem Hovered;
};

// The index of the topmost cluster of the fragment under (x, y), or -1.
int ClusterUnder(const TFragment& fragment, int x, int y);
