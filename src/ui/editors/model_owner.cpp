/*
 * Tells whether a fragment or its decision models are still in a network, by testing the fragments
 * node by node until one matches. TModelPlace makes that walk only when the network's generation
 * differs from the one last seen.
 */
#include "ui/editors/model_owner.h"

#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"

namespace {

template <typename TTest>
bool AnyFragment(const TNetwork& network, TTest test) {
  for (const auto& node : network.Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      if (test(*fragment)) return true;
    }
  }
  return false;
}

}  // namespace

bool NetworkHoldsFragment(const TNetwork& network, const TFragment* fragment) {
  if (fragment == nullptr) return false;
  return AnyFragment(network, [fragment](const TFragment& f) { return &f == fragment; });
}

TModelPlace::TModelPlace(const TNetwork& network, const TFragment& fragment)
    : Network(&network),
      Stamp(fragment.DecisionsStamp()),
      SeenGeneration(network.DecisionModelGeneration()) {}

bool TModelPlace::StillHolds() const {
  if (Network == nullptr) return true;
  const std::uint64_t generation = Network->DecisionModelGeneration();
  if (generation == SeenGeneration) return true;
  const std::uint64_t stamp = Stamp;
  const bool held = AnyFragment(*Network, [stamp](const TFragment& f) {
    return f.Decisions() != nullptr && f.DecisionsStamp() == stamp;
  });
  // Storing the new generation lets later calls stop at the comparison again. After a failed
  // search the old one stays, so the next call searches anew.
  if (held) SeenGeneration = generation;
  return held;
}
