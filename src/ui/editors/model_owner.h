#pragma once

#include <cstdint>

class TFragment;
class TNetwork;

// Whether a fragment still lies on a node of the network. Only addresses are compared, so a
// fragment that has been destroyed is never read.
bool NetworkHoldsFragment(const TNetwork& network, const TFragment* fragment);

// Where an editor's model lives: the network, and the fragment's decision models by the stamp
// they were made with. While the network's decision-model generation stays as it was, the
// models are still there, which one comparison tells; after a change a fragment carrying the
// stamp is looked for, so models made later at the same address are never taken for them.
class TModelPlace {
 public:
  TModelPlace() = default;
  TModelPlace(const TNetwork& network, const TFragment& fragment);

  // True for a place without a network (a model no fragment owns).
  bool StillHolds() const;

 private:
  const TNetwork* Network = nullptr;
  std::uint64_t Stamp = 0;
  mutable std::uint64_t SeenGeneration = 0;
};
