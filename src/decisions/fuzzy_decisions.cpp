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
  return dynamic_cast<TFuzzyDecisions*>(fragment.Decisions());
}
