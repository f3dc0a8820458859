#include "fuzzy/fuzzy_rule.h"

#include "fuzzy/fuzzy_codes.h"

TFuzzyRule::TFuzzyRule(double alpha, double weight)
    : Predicate(std::make_unique<TPredicate>()),
      Consequent(std::make_unique<TConsequent>()),
      Alpha(alpha),
      Weight(weight) {}

TFuzzySet* TFuzzyRule::Fire(int aggregation, int correlation, int alphaCut) {
  const double degree = Predicate->Evaluate(aggregation);
  const TFuzzySet* term = Consequent->Premise ? Consequent->Premise->Set.get() : nullptr;
  if (!term) {
    Result.reset();
    return nullptr;
  }
  // The previous result is replaced by the fired copy of the term; its storage is reused.
  if (!Result) Result = std::make_unique<TFuzzySet>();
  Result->AssignFiring(*term, degree, correlation, Alpha, alphaCut, Weight);
  return Result.get();
}
