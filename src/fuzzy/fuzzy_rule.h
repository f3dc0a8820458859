#pragma once

#include <memory>

#include "fuzzy/consequent.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/predicate.h"

// IF predicate THEN consequent: firing shapes a copy of the output term by the predicate's
// degree, cuts it at the rule's alpha level and weights it.
class TFuzzyRule {
 public:
  TFuzzyRule(double alpha, double weight);
  TFuzzyRule(const TFuzzyRule&) = delete;
  TFuzzyRule& operator=(const TFuzzyRule&) = delete;
  virtual ~TFuzzyRule() = default;

  std::unique_ptr<TPredicate> Predicate;
  std::unique_ptr<TConsequent> Consequent;
  // The output set of the last firing; empty before the first and after a firing without an
  // output term.
  std::unique_ptr<TFuzzySet> Result;
  double Alpha = 0.0;
  double Weight = 1.0;

  // Fires the rule and returns its new Result (still owned by the rule), or null when the
  // consequent names no set.
  TFuzzySet* Fire(int aggregation, int correlation, int alphaCut);
};
