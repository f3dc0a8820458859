#pragma once

#include <memory>

#include "fuzzy/premise.h"

// The THEN part of a rule: a premise whose set is the rule's output term.
class TConsequent {
 public:
  TConsequent() = default;
  TConsequent(const TConsequent&) = delete;
  TConsequent& operator=(const TConsequent&) = delete;
  virtual ~TConsequent() = default;

  std::unique_ptr<TPremise> Premise;

  // Destroys the previous premise and takes the new one.
  void SetPremise(std::unique_ptr<TPremise> premise);
};
