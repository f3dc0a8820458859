#pragma once

// Mouse buttons and modifier state as the views receive them, free of the toolkit.
enum class TMouseButton { Left, Right, Middle };

struct TShiftState {
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
  bool Left = false;    // left button held
  bool Right = false;   // right button held
  bool Middle = false;  // middle button held
  bool Double = false;  // the press is the second press of a double click
  bool operator==(const TShiftState&) const = default;
};

// Screen cursor shapes the views ask for while dragging.
enum class TCursorShape { Default, Drag, MultiDrag, NoDrop };
