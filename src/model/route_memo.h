#pragma once

#include <array>
#include <cstdint>
#include <vector>

class TLink;
class TNetwork;

// What the routing tables were last computed from. The tables follow from the node list, every
// node's link list, and every link's ends and delay alone; while all of these are as they were,
// a new computation would write the same tables, so it is skipped.
//
// Loaded links make the delays, and with them the routes, alternate between a few states while
// the demands change: the memo keeps the tables of the last few states besides the current ones,
// each with what it was computed from, and swaps a state's tables back in when the network is in
// that state again. A state's generation names its link lists, which is all the link loads read
// of the tables: states with the same link lists share one generation.
class TRouteMemo {
 public:
  static constexpr int MaxNodes = 9;
  // States kept besides the current one.
  static constexpr int KeptStates = 3;

  // Whether the tables were computed from exactly what the network holds now.
  bool Matches(const TNetwork& network);
  // Right after Matches said no: when a kept state was computed from what the network holds now,
  // swaps its tables into the network and returns true. Otherwise the current tables are kept
  // aside (when they are those of a state with as many nodes as the network has now) and false
  // is returned: the tables must be computed, then remembered.
  bool Restore(TNetwork& network);
  // Records the network's current inputs as those of the tables just computed, and gives them
  // the generation of a kept state with the same link lists, or a new one.
  void Remember(const TNetwork& network);
  void Forget();
  std::uint64_t Generation() const { return Current.Generation; }
  // Whether, as Matches last saw the network, a node's list holds a link whose ends are both that
  // node or neither: only then does a route computation paint a node.
  bool AnySelfLinkedNode() const { return SelfLinked; }

 private:
  using TDelays = std::array<std::array<int, MaxNodes>, MaxNodes>;
  using TNodeRoutes = std::array<std::array<std::array<int, MaxNodes>, MaxNodes>, MaxNodes>;
  using TLinkRoutes = std::array<std::array<std::vector<TLink*>, MaxNodes>, MaxNodes>;
  // What a set of tables was computed from.
  struct TInputs {
    bool Valid = false;
    int Nodes = 0;
    std::uint64_t Generation = 0;
    std::uint64_t LastUse = 0;
    std::vector<std::uintptr_t> Key;
  };
  // A state set aside: its inputs and its tables.
  struct TKeptState {
    TInputs Inputs;
    TDelays Delay{};
    TNodeRoutes PathNodes{};
    TLinkRoutes PathLinks{};
  };
  void BuildKey(const TNetwork& network);
  // Exchanges the network's tables with those of `state`; of the link lists only those between
  // the first n nodes, which are all a computation writes.
  static void SwapTables(TNetwork& network, TKeptState& state, int n);
  static bool SameLinkLists(const TNetwork& network, const TKeptState& state, int n);

  // The inputs of the tables the network holds.
  TInputs Current;
  std::array<TKeptState, KeptStates> Kept;
  std::vector<std::uintptr_t> Scratch;
  bool SelfLinked = true;
  std::uint64_t Uses = 0;
  std::uint64_t Generations = 0;
};
