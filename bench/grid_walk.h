#pragma once

// Walks the 101 x 101 grid of whole-percent input pairs, one pair per benchmark iteration, so
// a time per iteration is a time per evaluation averaged over the grid.
struct TGridWalk {
  static constexpr int GridSize = 101;
  int First = 0;
  int Second = 0;
  void Next() {
    if (++Second == GridSize) {
      Second = 0;
      if (++First == GridSize) First = 0;
    }
  }
};
