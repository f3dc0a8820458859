#pragma once

#include "fuzzy/fuzzy_codes.h"

// The five inference operators one evaluation of a stage uses, as the engine's codes.
struct TFuzzyOperators {
  int Aggregation = Aggregation::Zadeh;
  int Correlation = Correlation::Truncate;
  int AlphaCut = AlphaCut::Strong;
  int Composition = Composition::BoundedSum;
  int Defuzzification = Defuzzification::NearEdge;

  bool operator==(const TFuzzyOperators&) const = default;
};
