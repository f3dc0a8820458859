#include "model/link_load_memo.h"

#include <algorithm>
#include <cfloat>

#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"

// The sums add floats in float: the sum of two floats rounded to extended precision and then to
// float, as the full computation rounds it, is the float nearest the exact sum, since extended
// precision has more than twice float's digits plus two.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must round to float");

namespace {

// The load a fragment puts on every link of the route from `requester`, rounded as the full
// computation rounds it.
float FragmentLoad(const TFragment& fragment, int requester) {
  return static_cast<float>(static_cast<long double>(fragment.Size) *
                            fragment.NodeDemand[requester] * 0.01);
}

}  // namespace

void TLinkLoadMemo::InputsChanged(int holder, int requester) {
  if (holder < 0 || holder >= MaxNodes) return;  // a node outside the list adds no terms
  const std::uint16_t bits =
      requester < 0 ? 0xFFFF
                    : (requester < MaxNodes ? static_cast<std::uint16_t>(1u << requester) : 0);
  for (TLoads& loads : Kept) loads.ChangedRequesters[holder] |= bits;
  StaleFragmentLoads[holder] |= bits;
}

void TLinkLoadMemo::RefreshFragmentLoads(const TNetwork& network) {
  if (FragmentLoadsKey != Scratch) {
    FragmentLoadsKey = Scratch;
    StaleFragmentLoads.fill(0xFFFF);
  }
  const int n = std::min(network.NodeCount(), MaxNodes);
  for (int h = 0; h < n; ++h) {
    if (StaleFragmentLoads[h] == 0) continue;
    const auto& fragments = network.Nodes[static_cast<std::size_t>(h)]->Fragments();
    for (int r = 0; r < n; ++r) {
      if (((StaleFragmentLoads[h] >> r) & 1u) == 0) continue;
      std::vector<float>& loads = FragmentLoads[h][r];
      loads.resize(fragments.size());
      for (std::size_t j = 0; j < fragments.size(); ++j) loads[j] = FragmentLoad(*fragments[j], r);
    }
    StaleFragmentLoads[h] = 0;
  }
}

void TLinkLoadMemo::Forget() {
  for (TLoads& loads : Kept) loads.Valid = false;
}

void TLinkLoadMemo::BuildKey(const TNetwork& network) {
  Scratch.resize(2 + network.Nodes.size() + 2 * network.Links.size());
  std::uintptr_t* word = Scratch.data();
  *word++ = network.Nodes.size();
  for (const auto& node : network.Nodes) *word++ = reinterpret_cast<std::uintptr_t>(node.get());
  *word++ = network.Links.size();
  for (const auto& link : network.Links) {
    *word++ = reinterpret_cast<std::uintptr_t>(link.get());
    *word++ = static_cast<std::uintptr_t>(static_cast<unsigned>(link->Capacity));
  }
}

bool TLinkLoadMemo::IndexRoutes(const TNetwork& network, TLoads& loads) {
  const int n = std::min(network.NodeCount(), MaxNodes);
  loads.IndexedNodes = n;
  loads.Capacities.clear();
  for (const auto& link : network.Links) loads.Capacities.push_back(link->Capacity);
  loads.LinkTerms.resize(network.Links.size());
  for (auto& terms : loads.LinkTerms) terms.clear();
  for (int r = 0; r < n; ++r) {
    for (int h = 0; h < n; ++h) {
      std::vector<int>& route = loads.RouteLinks[r][h];
      route.clear();
      if (r == h) continue;
      for (const TLink* link : network.PathLinks[r][h]) {
        const int index = network.LinkIndex(link);
        if (index < 0) return false;
        route.push_back(index);
      }
    }
  }
  loads.HolderStart.resize(network.Links.size());
  for (int h = 0; h < MaxNodes; ++h) {
    for (std::size_t k = 0; k < network.Links.size(); ++k)
      loads.HolderStart[k][static_cast<std::size_t>(h)] =
          static_cast<std::uint16_t>(loads.LinkTerms[k].size());
    if (h >= n) continue;
    for (int r = 0; r < n; ++r)
      for (const int index : loads.RouteLinks[r][h])
        loads.LinkTerms[static_cast<std::size_t>(index)].push_back(
            {static_cast<std::int8_t>(h), static_cast<std::int8_t>(r)});
  }
  for (std::size_t k = 0; k < network.Links.size(); ++k)
    loads.HolderStart[k][MaxNodes] = static_cast<std::uint16_t>(loads.LinkTerms[k].size());
  loads.SumBefore.resize(network.Links.size());
  return true;
}

// The same terms, in the same order and with the same roundings, as the full computation: for
// every holder node, every fragment it stores, every requesting node whose route runs over the
// link. A term of zero load adds nothing to a sum that is never negative zero, so it is left out.
float TLinkLoadMemo::SumLink(TLoads& loads, std::size_t link, int first) const {
  const std::vector<TTerm>& terms = loads.LinkTerms[link];
  const auto& starts = loads.HolderStart[link];
  std::array<float, MaxNodes>& before = loads.SumBefore[link];
  const int capacity = loads.Capacities[link];
  float sum = before[static_cast<std::size_t>(first)];
  for (int h = first; h < loads.IndexedNodes; ++h) {
    before[static_cast<std::size_t>(h)] = sum;
    const std::size_t begin = starts[static_cast<std::size_t>(h)];
    const std::size_t end = starts[static_cast<std::size_t>(h) + 1];
    if (begin == end) continue;
    const auto& byRequester = FragmentLoads[static_cast<std::size_t>(h)];
    const std::size_t fragments =
        byRequester[static_cast<std::size_t>(terms[begin].Requester)].size();
    for (std::size_t j = 0; j < fragments; ++j) {
      for (std::size_t t = begin; t < end; ++t) {
        const float load = byRequester[static_cast<std::size_t>(terms[t].Requester)][j];
        if (load != 0) sum += LinkLoadTerm(load, capacity);
      }
    }
  }
  return sum;
}

bool TLinkLoadMemo::Current(const TNetwork& network, std::uint64_t routeGeneration) {
  const TLoads& loads = *Active;
  if (!loads.Valid || loads.AllChanged || routeGeneration != loads.RouteGeneration) return false;
  for (const std::uint16_t changed : loads.ChangedRequesters)
    if (changed != 0) return false;
  BuildKey(network);
  return Scratch == loads.Key;
}

void TLinkLoadMemo::AddLargestTerms(int holder, int size, int demand,
                                    std::vector<double>& bounds) const {
  const TLoads& loads = *Active;
  if (holder < 0 || holder >= loads.IndexedNodes) return;
  const double load = static_cast<double>(size) * demand * 0.01;
  for (int r = 0; r < loads.IndexedNodes; ++r) {
    if (r == holder) continue;
    for (const int index : loads.RouteLinks[r][holder]) {
      const int capacity = loads.Capacities[static_cast<std::size_t>(index)];
      if (capacity >= 1) bounds[static_cast<std::size_t>(index)] += load * 100 / capacity;
    }
  }
}

bool TLinkLoadMemo::StaysBelowHalfLoad(const TNetwork& network,
                                       const std::vector<double>& bounds) const {
  const TLoads& loads = *Active;
  std::array<std::size_t, MaxNodes> fragments{};
  for (int h = 0; h < loads.IndexedNodes; ++h)
    fragments[h] = network.Nodes[static_cast<std::size_t>(h)]->Fragments().size();
  // A sum of m terms that are not negative, each rounded twice to float and added in float,
  // lies within a factor of 1 + 2.1 m 2^-24 of the exact sum (m far below 2^20); the sum is
  // compared in exact terms, with the remembered sum widened the same way.
  for (std::size_t k = 0; k < loads.LinkSums.size(); ++k) {
    std::size_t terms = 8;
    for (int h = 0; h < loads.IndexedNodes; ++h)
      terms += static_cast<std::size_t>(loads.HolderStart[k][h + 1] - loads.HolderStart[k][h]) *
               fragments[h];
    const double widening = 1 + static_cast<double>(terms) * 0x1p-21;
    const double largest = (loads.LinkSums[k] * widening + bounds[k]) * widening;
    if (!(largest < 4990)) return false;
  }
  return true;
}

// Every link at once, in one walk over the terms: each link still takes its terms in their order.
// The load of a (fragment, requester) pair is rounded once for the whole route, and a term once
// for each run of links of the same capacity, as each link would round it.
void TLinkLoadMemo::SumAll(const TNetwork& network, TLoads& loads) const {
  const int n = loads.IndexedNodes;
  loads.LinkSums.assign(network.Links.size(), 0.0f);
  for (int h = 0; h < n; ++h) {
    for (std::size_t k = 0; k < loads.LinkSums.size(); ++k)
      loads.SumBefore[k][static_cast<std::size_t>(h)] = loads.LinkSums[k];
    const std::size_t fragments = network.Nodes[static_cast<std::size_t>(h)]->Fragments().size();
    for (std::size_t j = 0; j < fragments; ++j) {
      for (int r = 0; r < n; ++r) {
        const std::vector<int>& route = loads.RouteLinks[r][h];
        if (route.empty()) continue;
        const float load = FragmentLoads[h][r][j];
        if (load == 0) continue;
        int capacity = 0;
        float add = 0;
        bool first = true;
        for (const int index : route) {
          if (first || loads.Capacities[static_cast<std::size_t>(index)] != capacity) {
            capacity = loads.Capacities[static_cast<std::size_t>(index)];
            add = LinkLoadTerm(load, capacity);
            first = false;
          }
          loads.LinkSums[static_cast<std::size_t>(index)] += add;
        }
      }
    }
  }
}

const std::vector<float>* TLinkLoadMemo::Sums(const TNetwork& network,
                                              std::uint64_t routeGeneration) {
  BuildKey(network);
  TLoads* found = nullptr;
  TLoads* oldest = &Kept.front();
  for (TLoads& loads : Kept) {
    if (loads.Valid && loads.RouteGeneration == routeGeneration && loads.Key == Scratch) {
      found = &loads;
      break;
    }
    if (!loads.Valid) {
      oldest = &loads;
    } else if (oldest->Valid && loads.LastUse < oldest->LastUse) {
      oldest = &loads;
    }
  }
  if (found == nullptr) {
    found = oldest;
    found->Valid = false;
    Active = found;
    if (!IndexRoutes(network, *found)) return nullptr;
    found->Key = Scratch;
    found->RouteGeneration = routeGeneration;
    found->AllChanged = true;
  }
  TLoads& loads = *found;
  Active = found;
  RefreshFragmentLoads(network);
  loads.LastUse = ++Uses;
  const std::size_t links = network.Links.size();
  FirstChanged.assign(links, loads.AllChanged ? 0 : MaxNodes);
  std::size_t changed = loads.AllChanged ? links : 0;
  if (!loads.AllChanged) {
    const int n = std::min(network.NodeCount(), MaxNodes);
    for (int h = 0; h < n; ++h) {
      if (loads.ChangedRequesters[h] == 0) continue;
      for (int r = 0; r < n; ++r) {
        if (((loads.ChangedRequesters[h] >> r) & 1u) == 0) continue;
        for (const int index : loads.RouteLinks[r][h]) {
          std::int8_t& first = FirstChanged[static_cast<std::size_t>(index)];
          if (first != MaxNodes) continue;  // an earlier holder's terms changed already
          first = static_cast<std::int8_t>(h);
          ++changed;
        }
      }
    }
  }
  if (2 * changed > links) {
    SumAll(network, loads);
  } else {
    loads.LinkSums.resize(links, 0.0f);
    for (std::size_t k = 0; k < links; ++k)
      if (FirstChanged[k] != MaxNodes) loads.LinkSums[k] = SumLink(loads, k, FirstChanged[k]);
  }
  loads.Valid = true;
  loads.ChangedRequesters.fill(0);
  loads.AllChanged = false;
  return &loads.LinkSums;
}
