#pragma once

#include <array>
#include <cstdint>
#include <vector>

class TNetwork;

// A fragment's load (rounded to float) as a term of the sum of a link of `capacity`: load · 100 /
// capacity rounded to float, the same float the full computation gets in extended precision,
// and zero over a link without capacity.
//
// load · 100 is exact in double. Its exact quotient by a whole capacity below 2^29 either lies
// halfway between two floats, and is then exact in double and in extended precision alike, or
// lies farther from every such halfway point than rounding to double (or to extended precision)
// moves it; so rounding it first to double and then to float gives the same float as the full
// computation's extended precision: the one nearest the exact quotient.
inline float LinkLoadTerm(float load, int capacity) {
  if (capacity < 1) return 0.0f;
  if (capacity < (1 << 29)) return static_cast<float>(static_cast<double>(load) * 100 / capacity);
  return static_cast<float>(static_cast<long double>(load) * 100 / capacity);
}

// The link loads of the last computations and what they were computed from: the routes (by the
// route memo's generation), the nodes and links (by its structure epoch), the links' capacities,
// and the (holder, requester) pairs whose terms changed since, which the model reports whenever a
// fragment's size, per-node demand or place in a node's list changes.
//
// Each link keeps its terms, already rounded, in the order the full computation adds them, with
// the sum before each holder's terms: a changed pair rewrites only its own terms, and the link's
// sum is formed again from the first holder whose terms changed, by plain float additions. A
// link whose terms are all as they were keeps its sum.
//
// The sums are kept for the last few route generations, each with the pairs that changed since
// it was last summed, so routes that alternate between a few states find their loads again.
class TLinkLoadMemo {
 public:
  static constexpr int MaxNodes = 9;
  static constexpr int KeptGenerations = 4;

  // What the route memo says of the tables: the epoch of the nodes and links it compared them
  // with (see TRouteMemo::StructureEpoch), just now, and the generation of the link lists.
  struct TRoutes {
    std::uint64_t StructureEpoch = 0;
    std::uint64_t Generation = 0;
  };

  // The terms that the demand of node `requester` on fragments stored at node `holder` adds
  // changed; a requester of -1 stands for every node.
  void InputsChanged(int holder, int requester);
  void Forget();
  // Each link's load sum (in the order of the network's Links, before the final scaling), from
  // memory where nothing it depends on changed. Null when a route runs over a link that the
  // network does not own: only the full computation handles such a link.
  const std::vector<float>* Sums(const TNetwork& network, TRoutes routes);

  // Whether the sums last returned are those of the network as it is now: the same routes, nodes
  // and links, and no term changed since they were computed.
  bool Current(const TNetwork& network, TRoutes routes);
  // Adds to `bounds`, per link, the largest terms that a fragment of `size` stored at node index
  // `holder` can add when no node demands it more than `demand`.
  void AddLargestTerms(int holder, int size, int demand, std::vector<double>& bounds) const;
  // Whether every link's sum, with `bounds` added and allowing for the roundings of every term
  // and every addition, stays below half load: then no link's delay depends on its load.
  bool StaysBelowHalfLoad(const TNetwork& network, const std::vector<double>& bounds) const;

 private:
  struct TTerm {
    std::int8_t Holder;
    std::int8_t Requester;
  };
  // A link a route runs over, and the place of the route's pair among the pairs of the route's
  // holder on that link.
  struct TRouteLink {
    int Link;
    int Offset;
  };
  // A link of a route to a holder that AddLargestTerms adds to, and the link's capacity.
  struct TBoundStep {
    std::size_t Link;
    double Capacity;
  };
  using TFragmentCounts = std::array<std::size_t, MaxNodes>;
  // The sums of one route generation and what they were computed from.
  struct TLoads {
    bool Valid = false;
    std::uint64_t LastUse = 0;
    int IndexedNodes = 0;
    std::uint64_t RouteGeneration = 0;
    std::vector<std::uintptr_t> Key;
    // The links on each route r -> h, in the route's order.
    std::array<std::array<std::vector<TRouteLink>, MaxNodes>, MaxNodes> RouteLinks;
    // For every link, the (holder, requester) pairs whose routes run over it, in the order their
    // terms are added: holder first, then requester, a pair once for each time the route uses
    // it.
    std::vector<std::vector<TTerm>> LinkTerms;
    // For every link, where each holder's pairs start in its LinkTerms (entry MaxNodes: the
    // end); a pair adds one term per fragment the holder stores.
    std::vector<std::array<std::uint16_t, MaxNodes + 1>> HolderStart;
    // For every link, its terms in the order they are added: per holder, per fragment the holder
    // stores, one per pair; where each holder's terms start (entry MaxNodes: the end), and the
    // fragment counts they were laid out for.
    std::vector<std::vector<float>> Terms;
    std::vector<std::array<std::uint32_t, MaxNodes + 1>> TermStart;
    TFragmentCounts LaidOut{};
    // For every link, the sum of the terms of the holders before each holder, as the sum was
    // formed: a link whose first changed term is a later holder's starts there.
    std::vector<std::array<float, MaxNodes>> SumBefore;
    std::vector<int> Capacities;
    std::vector<float> LinkSums;
    // Per holder, the links with capacity on the routes to it, in the order of the requesters
    // and of each route.
    std::array<std::vector<TBoundStep>, MaxNodes> BoundSteps;
    // Per link, how far the roundings of its terms laid out may widen its sum (see
    // StaysBelowHalfLoad), and the sum widened so.
    std::vector<double> Widening;
    std::vector<double> WidenedSum;
    // Per holder, one bit per requester whose terms changed.
    std::array<std::uint16_t, MaxNodes> ChangedRequesters{};
    bool AllChanged = true;
  };
  void BuildKey(const TNetwork& network, std::uint64_t structureEpoch);
  void RefreshFragmentLoads(const TNetwork& network);
  static bool IndexRoutes(const TNetwork& network, TLoads& loads);
  static void LayOutTerms(TLoads& loads, const TFragmentCounts& fragments);
  // Writes every term again, or only those of the pairs that changed since the last sums.
  void WriteAllTerms(TLoads& loads) const;
  void WriteChangedTerms(TLoads& loads, std::vector<std::int8_t>& firstChanged) const;
  // Sums the link's terms again from those of holder `first` on.
  static float SumLink(TLoads& loads, std::size_t link, int first);

  std::array<TLoads, KeptGenerations> Kept;
  // The loads Sums last returned.
  TLoads* Active = &Kept.front();
  std::uint64_t Uses = 0;
  // Per holder and requester node index, the load each fragment the holder stores puts on every
  // link of the route from the requester, in the holder's order of fragments; what they were
  // computed from (the nodes), and per holder one bit per requester whose loads changed since.
  std::array<std::array<std::vector<float>, MaxNodes>, MaxNodes> FragmentLoads;
  std::vector<std::uintptr_t> FragmentLoadsKey;
  std::array<std::uint16_t, MaxNodes> StaleFragmentLoads{};
  std::vector<std::uintptr_t> Scratch;
  // Per link, the first holder whose terms changed (MaxNodes: none).
  std::vector<std::int8_t> FirstChanged;
};
