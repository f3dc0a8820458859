#include "model/route_memo.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "model/link.h"
#include "model/network.h"
#include "model/node.h"

namespace {

// Exchanges two tables of plain numbers as blocks of bytes, which is several times quicker than
// element by element.
template <typename TTable>
void SwapTableBytes(TTable& a, TTable& b) {
  static_assert(std::is_trivially_copyable_v<TTable>);
  TTable held;
  std::memcpy(&held, &a, sizeof(TTable));
  std::memcpy(&a, &b, sizeof(TTable));
  std::memcpy(&b, &held, sizeof(TTable));
}

std::uintptr_t Word(const void* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer);
}

bool LinksItself(const TLink* link, const TNode* node) {
  return link->NodeA() != nullptr && link->NodeB() != nullptr &&
         (link->NodeA() == node) == (link->NodeB() == node);
}

}  // namespace

// The words of the structure: the number of links and each link with its ends, then the number
// of nodes and each node with the number of its links and each of them, with its ends when it is
// not one of the network's links (marked by the lowest bit, which no link's address has set: the
// ends of the network's links were compared with them). Pointers stand for themselves: the tables
// hold the very link objects, so an object that takes the address of a destroyed one with the
// same ends and delay gives the same tables. A count that matches the recorded one guarantees
// that the words it counts were recorded.
bool TRouteMemo::SameStructure(const TNetwork& network) const {
  if (!StructureKnown) return false;
  const std::uintptr_t* word = Structure.data();
  if (*word++ != network.Links().size()) return false;
  for (const auto& link : network.Links()) {
    if (word[0] != Word(link.get()) || word[1] != Word(link->NodeA()) ||
        word[2] != Word(link->NodeB()))
      return false;
    word += 3;
  }
  if (*word++ != network.Nodes().size()) return false;
  for (const auto& node : network.Nodes()) {
    if (word[0] != Word(node.get()) || word[1] != node->Links().size()) return false;
    word += 2;
    for (const TLink* link : node->Links()) {
      const std::uintptr_t recorded = *word++;
      if ((recorded & ~std::uintptr_t{1}) != Word(link)) return false;
      if ((recorded & 1) == 0) continue;
      if (word[0] != Word(link->NodeA()) || word[1] != Word(link->NodeB())) return false;
      word += 2;
    }
  }
  return true;
}

void TRouteMemo::RecordStructure(const TNetwork& network) {
  Structure.clear();
  SelfLinked = false;
  ++StructureRecords;
  Structure.push_back(network.Links().size());
  for (const auto& link : network.Links()) {
    Structure.push_back(Word(link.get()));
    Structure.push_back(Word(link->NodeA()));
    Structure.push_back(Word(link->NodeB()));
  }
  Structure.push_back(network.Nodes().size());
  for (const auto& node : network.Nodes()) {
    Structure.push_back(Word(node.get()));
    Structure.push_back(node->Links().size());
    for (const TLink* link : node->Links()) {
      static_assert(alignof(TLink) > 1);
      if (network.LinkIndex(link) >= 0) {
        Structure.push_back(Word(link));
      } else {
        Structure.push_back(Word(link) | 1);
        Structure.push_back(Word(link->NodeA()));
        Structure.push_back(Word(link->NodeB()));
      }
      if (LinksItself(link, node.get())) SelfLinked = true;
    }
  }
  StructureKnown = true;
}

// The delays of the network's links in their order; the structure gives their number.
bool TRouteMemo::SameDelays(const TNetwork& network, const std::vector<int>& delays) {
  if (delays.size() != network.Links().size()) return false;
  const int* delay = delays.data();
  int differs = 0;
  for (const auto& link : network.Links()) differs |= *delay++ ^ link->Delay();
  return differs == 0;
}

void TRouteMemo::RecordDelays(const TNetwork& network, std::vector<int>& delays) {
  delays.clear();
  for (const auto& link : network.Links()) delays.push_back(link->Delay());
}

bool TRouteMemo::Matches(const TNetwork& network) {
  if (!SameStructure(network)) {
    // Tables of other nodes or links can never match again.
    RecordStructure(network);
    Current.Valid = false;
    for (TKeptState& state : Kept) state.Inputs.Valid = false;
    return false;
  }
  return Current.Valid && SameDelays(network, Current.Delays);
}

void TRouteMemo::SwapRouteTables(TNetwork& network, TKeptState& state, int n) {
  SwapTableBytes(network.FPathNodes, state.PathNodes);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) network.FPathLinks[i][j].swap(state.PathLinks[i][j]);
}

void TRouteMemo::Settle(TNetwork& network) {
  if (Crossed < 0) return;
  SwapRouteTables(network, Kept[Crossed], CrossedNodes);
  Crossed = -1;
}

bool TRouteMemo::Restore(TNetwork& network) {
  const int n = std::min(network.NodeCount(), MaxNodes);
  if (!Current.Valid || Current.Nodes != n) {
    // Kept states of another node count can never match again.
    Settle(network);
    for (TKeptState& state : Kept) state.Inputs.Valid = false;
    return false;
  }
  int oldest = 0;
  for (int k = 0; k < KeptStates; ++k) {
    TKeptState& state = Kept[k];
    if (state.Inputs.Valid && SameDelays(network, state.Inputs.Delays)) {
      SwapTableBytes(network.FDelay, state.Delay);
      network.RoutingChanged();
      // Crossed with this state, the network already holds its route tables and it holds the
      // network's; crossed with another, that one is put right first.
      if (Crossed == k) {
        Crossed = -1;
      } else {
        Settle(network);
        Crossed = k;
        CrossedNodes = n;
      }
      std::swap(Current, state.Inputs);
      Current.LastUse = state.Inputs.LastUse = ++Uses;
      return true;
    }
    const TInputs& worst = Kept[oldest].Inputs;
    if (!state.Inputs.Valid) {
      oldest = k;
    } else if (worst.Valid && state.Inputs.LastUse < worst.LastUse) {
      oldest = k;
    }
  }
  // Set the current tables aside for when the network comes back to their state; the network's
  // are computed next.
  Settle(network);
  SwapTableBytes(network.FDelay, Kept[oldest].Delay);
  network.RoutingChanged();
  SwapRouteTables(network, Kept[oldest], n);
  std::swap(Kept[oldest].Inputs, Current);
  Kept[oldest].Inputs.LastUse = ++Uses;
  Current.Valid = false;
  return false;
}

bool TRouteMemo::SameLinkLists(const TNetwork& network, const TKeptState& state, int n) {
  if (!state.Inputs.Valid || state.Inputs.Nodes != n) return false;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (state.PathLinks[i][j] != network.FPathLinks[i][j]) return false;
  return true;
}

void TRouteMemo::Remember(const TNetwork& network) {
  if (!SameStructure(network)) {
    RecordStructure(network);
    for (TKeptState& state : Kept) state.Inputs.Valid = false;
  }
  RecordDelays(network, Current.Delays);
  const int n = std::min(network.NodeCount(), MaxNodes);
  Current.Valid = true;
  Current.Nodes = n;
  Current.LastUse = ++Uses;
  // The most recently kept state first: a new state mostly keeps the link lists of the last one.
  std::array<const TKeptState*, KeptStates> byUse{};
  for (int k = 0; k < KeptStates; ++k) byUse[k] = &Kept[k];
  std::sort(byUse.begin(), byUse.end(), [](const TKeptState* a, const TKeptState* b) {
    return a->Inputs.LastUse > b->Inputs.LastUse;
  });
  for (const TKeptState* state : byUse) {
    if (SameLinkLists(network, *state, n)) {
      Current.Generation = state->Inputs.Generation;
      return;
    }
  }
  Current.Generation = ++Generations;
}

void TRouteMemo::Forget() {
  Current.Valid = false;
  for (TKeptState& state : Kept) state.Inputs.Valid = false;
  StructureKnown = false;
  ++StructureRecords;
  // The tables were just computed in full: nothing waits aside.
  Crossed = -1;
}
