#pragma once

#include "ui/toolkit/canvas.h"
#include "ui/toolkit/mouse_input.h"

// The five panels of a network window, in the order the window repaints them.
enum class TPanel { Network, Fragments, Clusters, Response, Resource };

constexpr int PanelCount = 5;

// What draws one panel of a network window and answers the mouse in it. A network window
// (TChildForm) owns one view per panel, installed with TChildForm::InstallView; until a view
// is installed the panel stays blank. The window's paint box calls these handlers with
// positions in the paint box's pixels; Paint draws the whole panel from the model and must
// not change it.
class TPanelView {
 public:
  virtual ~TPanelView() = default;

  virtual void Paint(Canvas& canvas) = 0;
  virtual void MouseDown(TMouseButton, TShiftState, int, int) {}
  virtual void MouseMove(TShiftState, int, int) {}
  virtual void MouseUp(TMouseButton, TShiftState, int, int) {}
  virtual void Click() {}
  virtual void DblClick() {}
  // The mouse wheel turned by `steps` notches over (x, y); positive: away from the user.
  virtual void Wheel(int, int, int) {}
};
