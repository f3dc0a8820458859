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

}  // namespace

// Pointers stand for themselves: the tables hold the very link objects, so an object that takes
// the address of a destroyed one with the same ends and delay gives the same tables.
void TRouteMemo::BuildKey(const TNetwork& network) {
  std::size_t size = 2 + 4 * network.Links.size();
  for (const auto& node : network.Nodes) size += 2 + 3 * node->Links().size();
  Scratch.resize(size);
  std::uintptr_t* word = Scratch.data();
  SelfLinked = false;
  // The delays first: they are what mostly differs between states, so keys that differ show it
  // in their first words.
  *word++ = network.Links.size();
  for (const auto& link : network.Links)
    *word++ = static_cast<std::uintptr_t>(static_cast<unsigned>(link->Delay()));
  for (const auto& link : network.Links) {
    *word++ = Word(link.get());
    *word++ = Word(link->NodeA());
    *word++ = Word(link->NodeB());
  }
  *word++ = network.Nodes.size();
  for (const auto& node : network.Nodes) {
    *word++ = Word(node.get());
    *word++ = node->Links().size();
    for (const TLink* link : node->Links()) {
      *word++ = Word(link);
      *word++ = Word(link->NodeA());
      *word++ = Word(link->NodeB());
      if (link->NodeA() != nullptr && link->NodeB() != nullptr &&
          (link->NodeA() == node.get()) == (link->NodeB() == node.get()))
        SelfLinked = true;
    }
  }
}

bool TRouteMemo::Matches(const TNetwork& network) {
  BuildKey(network);
  return Current.Valid && Scratch == Current.Key;
}

// The computation resets the delay and node tables in full and rewrites the link lists between
// the first n nodes; the lists beyond stay the network's own.
void TRouteMemo::SwapTables(TNetwork& network, TKeptState& state, int n) {
  SwapTableBytes(network.Delay, state.Delay);
  SwapTableBytes(network.PathNodes, state.PathNodes);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) network.PathLinks[i][j].swap(state.PathLinks[i][j]);
}

bool TRouteMemo::Restore(TNetwork& network) {
  const int n = std::min(network.NodeCount(), MaxNodes);
  if (!Current.Valid || Current.Nodes != n) {
    // Kept states of another node count can never match again.
    for (TKeptState& state : Kept) state.Inputs.Valid = false;
    return false;
  }
  // Matches has just built the key of what the network holds now.
  TKeptState* oldest = &Kept.front();
  for (TKeptState& state : Kept) {
    if (state.Inputs.Valid && state.Inputs.Key == Scratch) {
      SwapTables(network, state, n);
      std::swap(Current, state.Inputs);
      Current.LastUse = state.Inputs.LastUse = ++Uses;
      return true;
    }
    if (!state.Inputs.Valid) {
      oldest = &state;
    } else if (oldest->Inputs.Valid && state.Inputs.LastUse < oldest->Inputs.LastUse) {
      oldest = &state;
    }
  }
  // Set the current tables aside for when the network comes back to their state.
  SwapTables(network, *oldest, n);
  std::swap(oldest->Inputs, Current);
  oldest->Inputs.LastUse = ++Uses;
  Current.Valid = false;
  return false;
}

bool TRouteMemo::SameLinkLists(const TNetwork& network, const TKeptState& state, int n) {
  if (!state.Inputs.Valid || state.Inputs.Nodes != n) return false;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (state.PathLinks[i][j] != network.PathLinks[i][j]) return false;
  return true;
}

void TRouteMemo::Remember(const TNetwork& network) {
  BuildKey(network);
  Current.Key = Scratch;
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
}
