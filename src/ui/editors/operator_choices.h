#pragma once

// The inference operators an editor uses for its own display, as the engine's small
// integer codes. They belong to the editor window, never to a decision model: the
// simulation's decisions always use their own fixed codes.
struct TOperatorChoices {
  int Aggregation = 4;      // Product
  int Correlation = 0;      // Truncate
  int AlphaCut = 0;         // Strong
  int Composition = 5;      // BoundedSum
  int Defuzzification = 2;  // NearEdge
};
