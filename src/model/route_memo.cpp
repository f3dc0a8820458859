#include "model/route_memo.h"

#include <algorithm>

#include "model/link.h"
#include "model/network.h"
#include "model/node.h"

namespace {

std::uintptr_t Word(const void* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer);
}

}  // namespace

// Pointers stand for themselves: the tables hold the very link objects, so an object that takes
// the address of a destroyed one with the same ends and delay gives the same tables.
void TRouteMemo::BuildKey(const TNetwork& network) {
  Scratch.clear();
  Scratch.push_back(network.Nodes.size());
  for (const auto& node : network.Nodes) {
    Scratch.push_back(Word(node.get()));
    Scratch.push_back(node->Links().size());
    for (const TLink* link : node->Links()) {
      Scratch.push_back(Word(link));
      Scratch.push_back(Word(link->NodeA()));
      Scratch.push_back(Word(link->NodeB()));
    }
  }
  Scratch.push_back(network.Links.size());
  for (const auto& link : network.Links) {
    Scratch.push_back(Word(link.get()));
    Scratch.push_back(Word(link->NodeA()));
    Scratch.push_back(Word(link->NodeB()));
    Scratch.push_back(static_cast<std::uintptr_t>(static_cast<unsigned>(link->Delay())));
  }
}

bool TRouteMemo::Matches(const TNetwork& network) {
  if (!Valid) return false;
  BuildKey(network);
  return Scratch == Key;
}

void TRouteMemo::Remember(const TNetwork& network) {
  BuildKey(network);
  Key = Scratch;
  Valid = true;
  const int n = std::min(network.NodeCount(), TNetwork::MaxNodes);
  bool same = n == LinkListNodes;
  for (int i = 0; i < n && same; ++i)
    for (int j = 0; j < n && same; ++j) same = LinkLists[i][j] == network.PathLinks[i][j];
  if (same) return;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) LinkLists[i][j] = network.PathLinks[i][j];
  LinkListNodes = n;
  ++LinkListGeneration;
}
