#pragma once

#include "fuzzy/fuzzy_codes.h"

// The five inference operators one evaluation of a stage uses, as the engine's codes. A value
// is set once and handed on whole: to a controller, a stage, a decision model or an editor.
struct TFuzzyOperators {
  static constexpr int Count = 5;

  int Aggregation = Aggregation::Zadeh;
  int Correlation = Correlation::Truncate;
  int AlphaCut = AlphaCut::Strong;
  int Composition = Composition::BoundedSum;
  int Defuzzification = Defuzzification::NearEdge;

  // The operators in the order of OperatorKinds(): aggregation, correlation, alpha cut,
  // composition, defuzzification.
  int& At(int kind) {
    switch (kind) {
      case 0:
        return Aggregation;
      case 1:
        return Correlation;
      case 2:
        return AlphaCut;
      case 3:
        return Composition;
      default:
        return Defuzzification;
    }
  }
  int At(int kind) const { return const_cast<TFuzzyOperators&>(*this).At(kind); }

  bool operator==(const TFuzzyOperators&) const = default;
};
