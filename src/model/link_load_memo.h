#pragma once

#include <array>
#include <cstdint>
#include <vector>

class TNetwork;

// The link loads of the last computation and what they were computed from: the routes (by the
// route memo's generation), the nodes, the links with their capacities, and the (holder,
// requester) pairs whose terms changed since, which the model reports whenever a fragment's
// size, per-node demand or place in a node's list changes. A link whose terms are all as they
// were keeps its sum; any other link is summed again, over all its terms in their order.
class TLinkLoadMemo {
 public:
  static constexpr int MaxNodes = 9;

  // The terms that the demand of node `requester` on fragments stored at node `holder` adds
  // changed; a requester of -1 stands for every node.
  void InputsChanged(int holder, int requester);
  void Forget() { Valid = false; }
  // Each link's load sum (in the order of the network's Links, before the final scaling), from
  // memory where nothing it depends on changed. Null when a route runs over a link that the
  // network does not own: only the full computation handles such a link.
  const std::vector<float>* Sums(const TNetwork& network, std::uint64_t routeGeneration);

  // Whether the remembered sums are those of the network as it is now: the same routes, nodes and
  // links, and no term changed since they were computed.
  bool Current(const TNetwork& network, std::uint64_t routeGeneration);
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
  void BuildKey(const TNetwork& network);
  bool IndexRoutes(const TNetwork& network);
  float SumLink(const TNetwork& network, std::size_t link) const;
  void SumAll(const TNetwork& network);
  void ClearChanges();

  bool Valid = false;
  int IndexedNodes = 0;
  std::uint64_t RouteGeneration = 0;
  std::vector<std::uintptr_t> Key;
  std::vector<std::uintptr_t> Scratch;
  // Positions in Links of the links on each route r -> h.
  std::array<std::array<std::vector<int>, MaxNodes>, MaxNodes> RouteLinks;
  // For every link, the (holder, requester) pairs whose routes run over it, in the order their
  // terms are added: holder first, then requester, a pair once for each time the route uses it.
  std::vector<std::vector<TTerm>> LinkTerms;
  std::vector<int> Capacities;
  std::vector<float> LinkSums;
  // Per holder, one bit per requester whose terms changed.
  std::array<std::uint16_t, MaxNodes> ChangedRequesters{};
  bool AllChanged = true;
  std::vector<char> LinkChanged;
};
