#pragma once

#include <memory>

#include "fuzzy/fuzzy_set.h"

// One clause "input IS set": a crisp input, held in percent of the set's variable range, and
// the set it tests. The set is never changed through the premise, so a premise may share a
// variable's term instead of holding a copy of its samples.
class TPremise {
 public:
  // Keeps a copy of the set (none when set is null), then SetInput (input).
  TPremise(const TFuzzySet* set, double input);
  // Shares the set (none when set is null), then SetInput (input).
  TPremise(std::shared_ptr<const TFuzzySet> set, double input);
  TPremise(const TPremise&) = delete;
  TPremise& operator=(const TPremise&) = delete;
  virtual ~TPremise() = default;

  double Input = 0.0;
  std::shared_ptr<const TFuzzySet> Set;

  // Clamps the value (in the variable's units) into the variable's range and stores it as
  // percent; without a set or a variable Input is left as it is.
  void SetInput(double value);
  // Membership of the input in the set; 0 without a set.
  double Degree() const;
};
