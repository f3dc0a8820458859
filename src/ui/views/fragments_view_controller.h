#pragma once

#include "ui/toolkit/canvas.h"
#include "ui/toolkit/mouse_input.h"
#include "ui/views/fragment_box_rows.h"
#include "ui/views/fragments_hit_test.h"

class TSimulation;
class TNetwork;
class TViewHost;

// The fragments view's paint handler and mouse protocol: press picks the
// topmost fragment, a drag shows the operation in the cursor and a release over
// a node's box migrates the fragment there (left button) or replicates it there
// (right button); a click selects the fragment and its node; a right click on
// empty space hides or shows the clusters panel; a double click opens the
// fragment's two decision-model editors. Between gestures the pointer's
// fragment shows its figures and its clusters.
class TFragmentsViewController {
 public:
  TFragmentsViewController(TSimulation& simulation, TViewHost& host);

  void Paint(Canvas& canvas);
  void MouseDown(TMouseButton button, int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(TMouseButton button, int x, int y);
  void DblClick();
  // Over a paged box the wheel scrolls its rows (a notch away from the user: earlier rows).
  void Wheel(int x, int y, int steps);

  // Which rows of fragments each box shows.
  const TFragmentBoxRows& BoxRows() const { return Rows; }

  const TFragmentHit& HoveredItem() const { return Hovered; }
  int DropTargetNodeIndex() const { return DropTarget; }

 private:
  TNetwork* UsableNetwork() const;
  void Drag(int x, int y);
  void Hover(TNetwork& network, int x, int y);
  void Drop(TMouseButton button);

  TSimulation& Simulation;
  TViewHost& Host;
  TFragmentHit Hovered;
  int DropTarget = -1;
  TFragmentBoxRows Rows;
  bool PagerPressed = false;
};
