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
  return static_cast<float>(static_cast<long double>(fragment.Size()) *
                            fragment.NodeDemand()[requester] * 0.01);
}

// A sum of m terms that are not negative, each rounded twice to float and added in float, lies
// within a factor of 1 + 2.1 m 2^-24 of the exact sum (m far below 2^20); this is that factor
// for m terms, with room for eight more.
double Widening(std::size_t terms) {
  return 1 + static_cast<double>(terms + 8) * 0x1p-21;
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
    const auto& fragments = network.Nodes()[static_cast<std::size_t>(h)]->Fragments();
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

// The nodes and links in their order stand behind the route memo's structure epoch.
void TLinkLoadMemo::BuildKey(const TNetwork& network, std::uint64_t structureEpoch) {
  Scratch.resize(2 + network.Links().size());
  std::uintptr_t* word = Scratch.data();
  *word++ = structureEpoch;
  *word++ = network.Links().size();
  for (const auto& link : network.Links())
    *word++ = static_cast<std::uintptr_t>(static_cast<unsigned>(link->Capacity()));
}

bool TLinkLoadMemo::IndexRoutes(const TNetwork& network, TLoads& loads) {
  const int n = std::min(network.NodeCount(), MaxNodes);
  const std::size_t links = network.Links().size();
  loads.IndexedNodes = n;
  loads.Capacities.clear();
  for (const auto& link : network.Links()) loads.Capacities.push_back(link->Capacity());
  loads.LinkTerms.resize(links);
  for (auto& terms : loads.LinkTerms) terms.clear();
  for (int r = 0; r < n; ++r) {
    for (int h = 0; h < n; ++h) {
      std::vector<TRouteLink>& route = loads.RouteLinks[r][h];
      route.clear();
      if (r == h) continue;
      for (const TLink* link : network.PathLinks()[r][h]) {
        const int index = network.LinkIndex(link);
        if (index < 0) return false;
        route.push_back({index, 0});
      }
    }
  }
  loads.HolderStart.resize(links);
  for (int h = 0; h < MaxNodes; ++h) {
    for (std::size_t k = 0; k < links; ++k)
      loads.HolderStart[k][static_cast<std::size_t>(h)] =
          static_cast<std::uint16_t>(loads.LinkTerms[k].size());
    if (h >= n) continue;
    for (int r = 0; r < n; ++r) {
      for (TRouteLink& step : loads.RouteLinks[r][h]) {
        std::vector<TTerm>& terms = loads.LinkTerms[static_cast<std::size_t>(step.Link)];
        step.Offset = static_cast<int>(terms.size()) -
                      loads.HolderStart[static_cast<std::size_t>(step.Link)][h];
        terms.push_back({static_cast<std::int8_t>(h), static_cast<std::int8_t>(r)});
      }
    }
  }
  for (std::size_t k = 0; k < links; ++k)
    loads.HolderStart[k][MaxNodes] = static_cast<std::uint16_t>(loads.LinkTerms[k].size());
  for (int h = 0; h < MaxNodes; ++h) {
    std::vector<TBoundStep>& steps = loads.BoundSteps[static_cast<std::size_t>(h)];
    steps.clear();
    if (h >= n) continue;
    for (int r = 0; r < n; ++r) {
      if (r == h) continue;
      for (const TRouteLink& step : loads.RouteLinks[r][h]) {
        const auto k = static_cast<std::size_t>(step.Link);
        if (loads.Capacities[k] >= 1)
          steps.push_back({k, static_cast<double>(loads.Capacities[k])});
      }
    }
  }
  loads.SumBefore.resize(links);
  loads.Terms.resize(links);
  loads.TermStart.resize(links);
  return true;
}

void TLinkLoadMemo::LayOutTerms(TLoads& loads, const TFragmentCounts& fragments) {
  loads.LaidOut = fragments;
  loads.Widening.resize(loads.Terms.size());
  for (std::size_t k = 0; k < loads.Terms.size(); ++k) {
    std::uint32_t at = 0;
    for (int h = 0; h < MaxNodes; ++h) {
      loads.TermStart[k][h] = at;
      const std::size_t pairs = loads.HolderStart[k][h + 1] - loads.HolderStart[k][h];
      if (h < loads.IndexedNodes) at += static_cast<std::uint32_t>(pairs * fragments[h]);
    }
    loads.TermStart[k][MaxNodes] = at;
    loads.Widening[k] = Widening(at);
    loads.Terms[k].resize(at);
    loads.SumBefore[k][0] = 0;
  }
}

// The term of a (fragment, requester) pair on a link: a load of zero adds nothing to a sum that
// is never negative zero, whatever the link, so it is written as zero.
void TLinkLoadMemo::WriteAllTerms(TLoads& loads) const {
  const int n = loads.IndexedNodes;
  for (int h = 0; h < n; ++h) {
    const std::size_t fragments = loads.LaidOut[h];
    for (int r = 0; r < n; ++r) {
      const std::vector<TRouteLink>& route = loads.RouteLinks[r][h];
      if (route.empty()) continue;
      const std::vector<float>& byFragment = FragmentLoads[h][r];
      for (const TRouteLink& step : route) {
        const auto k = static_cast<std::size_t>(step.Link);
        const int capacity = loads.Capacities[k];
        const std::size_t pairs = loads.HolderStart[k][h + 1] - loads.HolderStart[k][h];
        float* term = loads.Terms[k].data() + loads.TermStart[k][h] + step.Offset;
        for (std::size_t j = 0; j < fragments; ++j, term += pairs) {
          const float load = byFragment[j];
          *term = load != 0 ? LinkLoadTerm(load, capacity) : 0.0f;
        }
      }
    }
  }
}

void TLinkLoadMemo::WriteChangedTerms(TLoads& loads, std::vector<std::int8_t>& firstChanged) const {
  const int n = loads.IndexedNodes;
  for (int h = 0; h < n; ++h) {
    const unsigned changed = loads.ChangedRequesters[h];
    if (changed == 0) continue;
    const std::size_t fragments = loads.LaidOut[h];
    for (int r = 0; r < n; ++r) {
      if (((changed >> r) & 1u) == 0) continue;
      const std::vector<float>& byFragment = FragmentLoads[h][r];
      for (const TRouteLink& step : loads.RouteLinks[r][h]) {
        const auto k = static_cast<std::size_t>(step.Link);
        std::int8_t& first = firstChanged[k];
        if (first > h) first = static_cast<std::int8_t>(h);
        const int capacity = loads.Capacities[k];
        const std::size_t pairs = loads.HolderStart[k][h + 1] - loads.HolderStart[k][h];
        float* term = loads.Terms[k].data() + loads.TermStart[k][h] + step.Offset;
        for (std::size_t j = 0; j < fragments; ++j, term += pairs) {
          const float load = byFragment[j];
          *term = load != 0 ? LinkLoadTerm(load, capacity) : 0.0f;
        }
      }
    }
  }
}

// The same terms, in the same order and with the same roundings, as the full computation: for
// every holder node, every fragment it stores, every requesting node whose route runs over the
// link.
float TLinkLoadMemo::SumLink(TLoads& loads, std::size_t link, int first) {
  const float* terms = loads.Terms[link].data();
  const auto& starts = loads.TermStart[link];
  std::array<float, MaxNodes>& before = loads.SumBefore[link];
  float sum = before[static_cast<std::size_t>(first)];
  for (int h = first; h < loads.IndexedNodes; ++h) {
    before[static_cast<std::size_t>(h)] = sum;
    const std::uint32_t end = starts[static_cast<std::size_t>(h) + 1];
    for (std::uint32_t t = starts[static_cast<std::size_t>(h)]; t < end; ++t) sum += terms[t];
  }
  return sum;
}

bool TLinkLoadMemo::Current(const TNetwork& network, TRoutes routes) {
  const TLoads& loads = *Active;
  if (!loads.Valid || loads.AllChanged || routes.Generation != loads.RouteGeneration) return false;
  for (const std::uint16_t changed : loads.ChangedRequesters)
    if (changed != 0) return false;
  BuildKey(network, routes.StructureEpoch);
  return Scratch == loads.Key;
}

void TLinkLoadMemo::AddLargestTerms(int holder, int size, int demand,
                                    std::vector<double>& bounds) const {
  const TLoads& loads = *Active;
  if (holder < 0 || holder >= loads.IndexedNodes) return;
  const double load = static_cast<double>(size) * demand * 0.01;
  const double scaled = load * 100;
  for (const TBoundStep& step : loads.BoundSteps[static_cast<std::size_t>(holder)])
    bounds[step.Link] += scaled / step.Capacity;
}

bool TLinkLoadMemo::StaysBelowHalfLoad(const TNetwork& network,
                                       const std::vector<double>& bounds) const {
  const TLoads& loads = *Active;
  TFragmentCounts fragments{};
  for (int h = 0; h < loads.IndexedNodes; ++h)
    fragments[h] = network.Nodes()[static_cast<std::size_t>(h)]->Fragments().size();
  // The sum is compared in exact terms, with the remembered sum widened by its roundings, and
  // the whole widened again; the terms laid out are those of the fragments the nodes store now,
  // unless a count changed.
  if (fragments == loads.LaidOut) {
    for (std::size_t k = 0; k < loads.LinkSums.size(); ++k)
      if (!((loads.WidenedSum[k] + bounds[k]) * loads.Widening[k] < 4990)) return false;
    return true;
  }
  for (std::size_t k = 0; k < loads.LinkSums.size(); ++k) {
    std::size_t terms = 0;
    for (int h = 0; h < loads.IndexedNodes; ++h)
      terms += static_cast<std::size_t>(loads.HolderStart[k][h + 1] - loads.HolderStart[k][h]) *
               fragments[h];
    const double widening = Widening(terms);
    const double largest = (loads.LinkSums[k] * widening + bounds[k]) * widening;
    if (!(largest < 4990)) return false;
  }
  return true;
}

const std::vector<float>* TLinkLoadMemo::Sums(const TNetwork& network, TRoutes routes) {
  const std::uint64_t routeGeneration = routes.Generation;
  BuildKey(network, routes.StructureEpoch);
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
  const std::size_t links = network.Links().size();
  TFragmentCounts fragments{};
  for (int h = 0; h < loads.IndexedNodes; ++h)
    fragments[h] = network.Nodes()[static_cast<std::size_t>(h)]->Fragments().size();
  // Another fragment count moves the terms of every later holder: all are written again.
  if (fragments != loads.LaidOut) loads.AllChanged = true;
  loads.LinkSums.resize(links, 0.0f);
  if (loads.AllChanged) {
    LayOutTerms(loads, fragments);
    WriteAllTerms(loads);
    for (std::size_t k = 0; k < links; ++k) loads.LinkSums[k] = SumLink(loads, k, 0);
  } else {
    FirstChanged.assign(links, MaxNodes);
    WriteChangedTerms(loads, FirstChanged);
    for (std::size_t k = 0; k < links; ++k)
      if (FirstChanged[k] != MaxNodes) loads.LinkSums[k] = SumLink(loads, k, FirstChanged[k]);
  }
  loads.WidenedSum.resize(links);
  for (std::size_t k = 0; k < links; ++k)
    loads.WidenedSum[k] = loads.LinkSums[k] * loads.Widening[k];
  loads.Valid = true;
  loads.ChangedRequesters.fill(0);
  loads.AllChanged = false;
  return &loads.LinkSums;
}
