#pragma once

#include <array>
#include <cstdint>
#include <vector>

class TLink;
class TNetwork;

// What the routing tables were last computed from. The tables follow from the node list, every
// node's link list, and every link's ends and delay alone; while all of these are as they were,
// a new computation would write the same tables, so it is skipped. The generation counts the
// computations that changed a link list, which is all the link loads read of the tables.
class TRouteMemo {
 public:
  // Whether the tables were computed from exactly what the network holds now.
  bool Matches(const TNetwork& network);
  // Records the network's current inputs as those of the tables just computed, and advances the
  // generation when their link lists differ from the last ones recorded.
  void Remember(const TNetwork& network);
  void Forget() { Valid = false; }
  std::uint64_t Generation() const { return LinkListGeneration; }

 private:
  using TLinkLists = std::array<std::array<std::vector<TLink*>, 9>, 9>;
  void BuildKey(const TNetwork& network);

  bool Valid = false;
  std::vector<std::uintptr_t> Key;
  std::vector<std::uintptr_t> Scratch;
  int LinkListNodes = -1;
  TLinkLists LinkLists;
  std::uint64_t LinkListGeneration = 0;
};
