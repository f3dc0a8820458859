#pragma once

// Fragment and cluster ids append a digit to the id they derive from (id * 10 + counter), so
// every generation of splits adds a digit and deep chains leave the int range. Ids and the
// counters they come from then wrap around as 32-bit values instead of overflowing.
inline int ChildId(int parentId, int counter) {
  return static_cast<int>(static_cast<unsigned>(parentId) * 10u + static_cast<unsigned>(counter));
}

// The counter's value, which then advances by one (wrapping at the end of the int range).
inline int TakeNext(int& counter) {
  const int taken = counter;
  counter = static_cast<int>(static_cast<unsigned>(counter) + 1u);
  return taken;
}
