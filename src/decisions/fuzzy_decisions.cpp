/*
 * Creates the fuzzy models of a fragment, finds them again behind the general decisions interface,
 * and routes recorded decisions to them. The interface calls take no record, so when one is given
 * the choosing functions look for the fuzzy type first and otherwise fall back to the virtual
 * call.
 */
#include "decisions/fuzzy_decisions.h"

#include "model/fragment.h"

std::unique_ptr<TFuzzyDecisions> MakeFuzzyDecisions(TFragment& fragment) {
  return std::make_unique<TFuzzyDecisions>(&fragment);
}

std::shared_ptr<const TDecisionModelFactory> FuzzyDecisionModels() {
  return std::make_shared<const TDecisionModelFactory>(
      [](TFragment& fragment) -> std::unique_ptr<TFragmentDecisions> {
        return MakeFuzzyDecisions(fragment);
      });
}

TFuzzyDecisions* FuzzyDecisionsOf(const TFragment& fragment) {
  // The cast gives null both for a null Decisions() and for models of another type.
  return dynamic_cast<TFuzzyDecisions*>(fragment.Decisions());
}

int ChooseMigrationTarget(TFragmentDecisions& decisions, TDecisionRecord* record) {
  if (record != nullptr) {
    // A reference is cast through its address, so a mismatch gives null instead of throwing.
    if (auto* fuzzy = dynamic_cast<TFuzzyDecisions*>(&decisions))
      return fuzzy->Migration.ChooseMigrationTarget(record);
  }
  return decisions.ChooseMigrationTarget();
}

void ChooseReplicationTargets(TFragmentDecisions& decisions,
                              TFragmentDecisions::TReplicationTargets& targets,
                              TDecisionRecord* record) {
  if (record != nullptr) {
    if (auto* fuzzy = dynamic_cast<TFuzzyDecisions*>(&decisions)) {
      fuzzy->Replication.ChooseReplicationTarget(targets, record);
      return;
    }
  }
  decisions.ChooseReplicationTargets(targets);
}
