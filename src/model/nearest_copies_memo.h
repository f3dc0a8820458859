#pragma once

#include <array>
#include <cstdint>

class TFragment;

// Each node index's nearest copy of a fragment as last found, and what it was found from: the
// network's delays and node list (TNetwork::RoutingStamp), the places, copies and cluster counts
// of its fragments (TNetwork::FragmentPlacesStamp) and the node count. While these are as they
// were, the search finds the same copies, so the incremental recomputation asks here first; the
// full one always searches. Placing the fragment on a node forgets what it remembers, so the
// stamps are always those of the fragment's own network.
class TNearestCopiesMemo {
 public:
  static constexpr int MaxNodes = 9;
  using TNearest = std::array<TFragment*, MaxNodes>;
  struct TKey {
    std::uint64_t Routing = 0;
    std::uint64_t Places = 0;
    int Nodes = 0;
    bool operator==(const TKey&) const = default;
  };

  // The copies remembered for `key`, or null.
  const TNearest* Find(const TKey& key) const { return Valid && key == Key ? &Nearest : nullptr; }
  // Find for a fragment that moves demand to the copies found: also tells (`sameMoves`) whether
  // demand was moved to them before (since they were remembered, so with the same copies and
  // cluster counts), and records that it is moved now. When it answers null, the search,
  // Remember and MovesMade follow.
  const TNearest* FindForMoves(const TKey& key, bool& sameMoves) {
    sameMoves = false;
    if (!Valid || !(key == Key)) return nullptr;
    sameMoves = Moved;
    Moved = true;
    return &Nearest;
  }
  void Remember(const TKey& key, const TNearest& nearest) {
    Key = key;
    Nearest = nearest;
    Valid = true;
    Moved = false;
  }
  // Demand is moved to the copies just remembered.
  void MovesMade() { Moved = true; }
  void Forget() {
    Valid = false;
    Moved = false;
  }

 private:
  bool Valid = false;
  bool Moved = false;
  TKey Key;
  TNearest Nearest{};
};
