#include "model/link_load_memo.h"

#include <algorithm>

#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"

namespace {

// One term of a link's sum, rounded as the full computation rounds it.
float LoadTerm(const TFragment& fragment, int requester, int capacity) {
  const float load = static_cast<float>(static_cast<long double>(fragment.Size) *
                                        fragment.NodeDemand[requester] * 0.01);
  return capacity >= 1 ? static_cast<float>(static_cast<long double>(load) * 100 / capacity) : 0.0f;
}

}  // namespace

void TLinkLoadMemo::InputsChanged(int holder, int requester) {
  if (holder < 0 || holder >= MaxNodes) return;  // a node outside the list adds no terms
  if (requester < 0)
    ChangedRequesters[holder] = 0xFFFF;
  else if (requester < MaxNodes)
    ChangedRequesters[holder] |= static_cast<std::uint16_t>(1u << requester);
}

void TLinkLoadMemo::ClearChanges() {
  ChangedRequesters.fill(0);
  AllChanged = false;
}

void TLinkLoadMemo::BuildKey(const TNetwork& network) {
  Scratch.clear();
  Scratch.push_back(network.Nodes.size());
  for (const auto& node : network.Nodes)
    Scratch.push_back(reinterpret_cast<std::uintptr_t>(node.get()));
  Scratch.push_back(network.Links.size());
  for (const auto& link : network.Links) {
    Scratch.push_back(reinterpret_cast<std::uintptr_t>(link.get()));
    Scratch.push_back(static_cast<std::uintptr_t>(static_cast<unsigned>(link->Capacity)));
  }
}

bool TLinkLoadMemo::IndexRoutes(const TNetwork& network) {
  const int n = std::min(network.NodeCount(), MaxNodes);
  IndexedNodes = n;
  Capacities.clear();
  for (const auto& link : network.Links) Capacities.push_back(link->Capacity);
  LinkTerms.resize(network.Links.size());
  for (auto& terms : LinkTerms) terms.clear();
  for (int r = 0; r < n; ++r) {
    for (int h = 0; h < n; ++h) {
      std::vector<int>& route = RouteLinks[r][h];
      route.clear();
      if (r == h) continue;
      for (const TLink* link : network.PathLinks[r][h]) {
        const int index = network.LinkIndex(link);
        if (index < 0) return false;
        route.push_back(index);
      }
    }
  }
  for (int h = 0; h < n; ++h)
    for (int r = 0; r < n; ++r)
      for (const int index : RouteLinks[r][h])
        LinkTerms[static_cast<std::size_t>(index)].push_back(
            {static_cast<std::int8_t>(h), static_cast<std::int8_t>(r)});
  return true;
}

// The same terms, in the same order and with the same roundings, as the full computation: for
// every holder node, every fragment it stores, every requesting node whose route runs over the
// link. A term of zero load adds nothing to a sum that is never negative zero, so it is left out.
float TLinkLoadMemo::SumLink(const TNetwork& network, std::size_t link) const {
  const std::vector<TTerm>& terms = LinkTerms[link];
  const int capacity = Capacities[link];
  float sum = 0;
  std::size_t first = 0;
  while (first < terms.size()) {
    const int holder = terms[first].Holder;
    std::size_t end = first;
    while (end < terms.size() && terms[end].Holder == holder) ++end;
    for (const auto& fragment : network.Nodes[static_cast<std::size_t>(holder)]->Fragments()) {
      for (std::size_t t = first; t < end; ++t) {
        const int requester = terms[t].Requester;
        if (fragment->NodeDemand[requester] == 0) continue;
        sum = static_cast<float>(static_cast<long double>(sum) +
                                 LoadTerm(*fragment, requester, capacity));
      }
    }
    first = end;
  }
  return sum;
}

bool TLinkLoadMemo::Current(const TNetwork& network, std::uint64_t routeGeneration) {
  if (!Valid || AllChanged || routeGeneration != RouteGeneration) return false;
  for (const std::uint16_t changed : ChangedRequesters)
    if (changed != 0) return false;
  BuildKey(network);
  return Scratch == Key;
}

void TLinkLoadMemo::AddLargestTerms(int holder, int size, int demand,
                                    std::vector<double>& bounds) const {
  if (holder < 0 || holder >= IndexedNodes) return;
  const double load = static_cast<double>(size) * demand * 0.01;
  for (int r = 0; r < IndexedNodes; ++r) {
    if (r == holder) continue;
    for (const int index : RouteLinks[r][holder]) {
      const int capacity = Capacities[static_cast<std::size_t>(index)];
      if (capacity >= 1) bounds[static_cast<std::size_t>(index)] += load * 100 / capacity;
    }
  }
}

bool TLinkLoadMemo::StaysBelowHalfLoad(const TNetwork& network,
                                       const std::vector<double>& bounds) const {
  // A sum of m terms that are not negative, each rounded twice to float and added in float,
  // lies within a factor of 1 + 2.1 m 2^-24 of the exact sum (m far below 2^20); the sum is
  // compared in exact terms, with the remembered sum widened the same way.
  for (std::size_t k = 0; k < LinkSums.size(); ++k) {
    std::size_t terms = 8;
    for (const TTerm& term : LinkTerms[k])
      terms += network.Nodes[static_cast<std::size_t>(term.Holder)]->Fragments().size();
    const double widening = 1 + static_cast<double>(terms) * 0x1p-21;
    const double largest = (LinkSums[k] * widening + bounds[k]) * widening;
    if (!(largest < 4990)) return false;
  }
  return true;
}

// Every link at once, in one walk over the terms: each link still takes its terms in their order.
// The load of a (fragment, requester) pair is rounded once for the whole route, and a term once
// for each run of links of the same capacity, as each link would round it.
void TLinkLoadMemo::SumAll(const TNetwork& network) {
  const int n = IndexedNodes;
  LinkSums.assign(network.Links.size(), 0.0f);
  for (int h = 0; h < n; ++h) {
    for (const auto& fragment : network.Nodes[static_cast<std::size_t>(h)]->Fragments()) {
      const long double size = fragment->Size;
      for (int r = 0; r < n; ++r) {
        const std::vector<int>& route = RouteLinks[r][h];
        if (route.empty() || fragment->NodeDemand[r] == 0) continue;
        const float load = static_cast<float>(size * fragment->NodeDemand[r] * 0.01);
        int capacity = 0;
        float add = 0;
        bool first = true;
        for (const int index : route) {
          if (first || Capacities[static_cast<std::size_t>(index)] != capacity) {
            capacity = Capacities[static_cast<std::size_t>(index)];
            add = capacity >= 1
                      ? static_cast<float>(static_cast<long double>(load) * 100 / capacity)
                      : 0.0f;
            first = false;
          }
          float& sum = LinkSums[static_cast<std::size_t>(index)];
          sum = static_cast<float>(static_cast<long double>(sum) + add);
        }
      }
    }
  }
}

const std::vector<float>* TLinkLoadMemo::Sums(const TNetwork& network,
                                              std::uint64_t routeGeneration) {
  BuildKey(network);
  const bool sameRoutes = Valid && routeGeneration == RouteGeneration && Scratch == Key;
  if (!sameRoutes) {
    Valid = false;
    if (!IndexRoutes(network)) return nullptr;
    Key = Scratch;
    RouteGeneration = routeGeneration;
    AllChanged = true;
  }
  const std::size_t links = network.Links.size();
  LinkChanged.assign(links, AllChanged ? 1 : 0);
  if (!AllChanged) {
    const int n = std::min(network.NodeCount(), MaxNodes);
    for (int h = 0; h < n; ++h) {
      if (ChangedRequesters[h] == 0) continue;
      for (int r = 0; r < n; ++r)
        if ((ChangedRequesters[h] >> r) & 1u)
          for (const int index : RouteLinks[r][h]) LinkChanged[static_cast<std::size_t>(index)] = 1;
    }
  }
  const auto changed =
      static_cast<std::size_t>(std::count(LinkChanged.begin(), LinkChanged.end(), 1));
  if (2 * changed > links) {
    SumAll(network);
  } else {
    LinkSums.resize(links, 0.0f);
    for (std::size_t k = 0; k < links; ++k)
      if (LinkChanged[k]) LinkSums[k] = SumLink(network, k);
  }
  Valid = true;
  ClearChanges();
  return &LinkSums;
}
