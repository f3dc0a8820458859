#pragma once

// The pointer gesture state that the three interactive views of one network window share:
// whether a button is held, which one, whether the gesture has become a drag, and whether
// the press that follows a double click is to be ignored (the double click already acted).
struct TViewMouseState {
  bool Dragging = false;
  bool MouseIsDown = false;
  bool LeftButtonDown = false;
  bool RightButtonDown = false;
  bool SkipNextMouseDown = false;
};
