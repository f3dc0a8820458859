#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>

class TFragment;

// The decision models of a primary fragment, as the model and the self-organization see them.
// The network has them made, through the factory it was given, for every primary fragment it
// makes; the fragment owns them, and a copy has none. What they are the model does not know.
class TFragmentDecisions {
 public:
  static constexpr int MaxReplicationTargets = 9;
  // Node ids, from the front; -1 marks an empty place.
  using TReplicationTargets = std::array<int, MaxReplicationTargets>;

  virtual ~TFragmentDecisions() = default;

  // The id of the node the fragment should migrate to, or -1 to stay.
  virtual int ChooseMigrationTarget() = 0;
  // Writes the ids of the nodes the fragment should be copied onto into `targets`, which the
  // caller filled with -1; a model that fails part-way leaves what it had written.
  virtual void ChooseReplicationTargets(TReplicationTargets& targets) = 0;
};

// Makes the decision models of a new primary fragment. A network is given one when it is made.
// It is made of a function, so a run set-up can give one that wraps another and configures
// every model that one makes.
class TDecisionModelFactory {
 public:
  // The models of `fragment`, which is being made (its clusters may not exist yet).
  using TMake = std::function<std::unique_ptr<TFragmentDecisions>(TFragment& fragment)>;

  explicit TDecisionModelFactory(TMake make) : MakeModels(std::move(make)) {}

  std::unique_ptr<TFragmentDecisions> Make(TFragment& fragment) const {
    return MakeModels ? MakeModels(fragment) : nullptr;
  }

 private:
  TMake MakeModels;
};
