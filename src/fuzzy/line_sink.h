#pragma once

// Where a fuzzy set draws its membership curve: a plain pen-and-line surface, so the engine
// needs no drawing toolkit. The model editors forward these calls to their canvas.
class TLineSink {
 public:
  virtual ~TLineSink() = default;

  // Moves the pen to (x, y) without drawing.
  virtual void MoveTo(int x, int y) = 0;
  // Draws a line from the pen position to (x, y) and moves the pen there.
  virtual void LineTo(int x, int y) = 0;
  // Called once when a whole curve has been drawn.
  virtual void Refresh() {}
};
