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
// each with the delays it was computed from, and swaps a state's tables back in when the network
// is in that state again. All states share the rest of what they were computed from (the nodes
// and links); a change of that forgets them. A state's generation names its link lists, which is
// all the link loads read of the tables: states with the same link lists share one generation.
//
// The delay table is swapped at once; the route tables (PathNodes, PathLinks) of a state brought
// back may stay where they are, crossed with those of the kept state that took the network's
// place, until the network's are read (Settle): routes that flip between two states then move
// no table at all.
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
  // Changes whenever the nodes and links the states were computed from may have changed: while
  // it stays, so do the nodes and links, in their order.
  std::uint64_t StructureEpoch() const { return StructureRecords; }
  // Whether, as Matches last saw the network, a node's list holds a link whose ends are both that
  // node or neither: only then does a route computation paint a node.
  bool AnySelfLinkedNode() const { return SelfLinked; }
  // Whether the network's route tables are crossed with a kept state's, and puts them in place.
  bool TablesAside() const { return Crossed >= 0; }
  void Settle(TNetwork& network);

 private:
  using TDelays = std::array<std::array<int, MaxNodes>, MaxNodes>;
  using TNodeRoutes = std::array<std::array<std::array<int, MaxNodes>, MaxNodes>, MaxNodes>;
  using TLinkRoutes = std::array<std::array<std::vector<TLink*>, MaxNodes>, MaxNodes>;
  // What a set of tables was computed from besides the nodes and links: the links' delays.
  struct TInputs {
    bool Valid = false;
    int Nodes = 0;
    std::uint64_t Generation = 0;
    std::uint64_t LastUse = 0;
    std::vector<int> Delays;
  };
  // A state set aside: its inputs and its tables.
  struct TKeptState {
    TInputs Inputs;
    TDelays Delay{};
    TNodeRoutes PathNodes{};
    TLinkRoutes PathLinks{};
  };

  bool SameStructure(const TNetwork& network) const;
  void RecordStructure(const TNetwork& network);
  static bool SameDelays(const TNetwork& network, const std::vector<int>& delays);
  static void RecordDelays(const TNetwork& network, std::vector<int>& delays);
  // Exchanges the network's route tables with those of `state`; of the link lists only those
  // between the first n nodes, which are all a computation writes.
  static void SwapRouteTables(TNetwork& network, TKeptState& state, int n);
  static bool SameLinkLists(const TNetwork& network, const TKeptState& state, int n);

  // The nodes and links all states were computed from (see SameStructure).
  bool StructureKnown = false;
  std::vector<std::uintptr_t> Structure;
  std::uint64_t StructureRecords = 0;
  // The inputs of the tables the network holds.
  TInputs Current;
  std::array<TKeptState, KeptStates> Kept;
  // The kept state whose route tables the network holds while that state holds the network's
  // (-1: none), and the node count they were crossed at.
  int Crossed = -1;
  int CrossedNodes = 0;
  bool SelfLinked = true;
  std::uint64_t Uses = 0;
  std::uint64_t Generations = 0;
};
