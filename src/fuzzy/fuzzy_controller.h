#pragma once

#include <array>
#include <memory>

#include "fuzzy/fuzzy_operators.h"
#include "fuzzy/fuzzy_rule.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/fuzzy_variable.h"
#include "fuzzy/sparse_inference.h"

// Fires its rules, composes their output sets into one and defuzzifies it. Holds references
// only: whoever builds a controller owns its variables and rules.
class TFuzzyController {
 public:
  static constexpr int InputCapacity = 16;
  static constexpr int RuleCapacity = 16;

  TFuzzyController();
  TFuzzyController(const TFuzzyController&) = delete;
  TFuzzyController& operator=(const TFuzzyController&) = delete;
  virtual ~TFuzzyController() = default;

  std::array<const TVariable*, InputCapacity> Inputs;
  // Rules in firing order; an empty slot ends the list.
  std::array<TFuzzyRule*, RuleCapacity> Rules;
  const TVariable* Output = nullptr;

  // First empty slot; ignored when all are taken.
  void AddInput(const TVariable* variable);
  void AddRule(TFuzzyRule* rule);
  // Empty the slots; nothing is destroyed (ClearRules lets the fast route forget the rules'
  // terms).
  void ClearInputs();
  void ClearRules();
  void SetOutput(const TVariable* variable);

  // Fires every rule and composes the results; null when the first rule yields none. Inference
  // uses the first four operators; only Evaluate defuzzifies.
  std::unique_ptr<TFuzzySet> Infer(const TFuzzyOperators& operators);
  // Infer into an existing set, reusing its storage; false (and the set unchanged) when there
  // is nothing to compose. Fires every rule: the straightforward route, and the reference for
  // the faster one.
  bool InferInto(TFuzzySet& composed, const TFuzzyOperators& operators);
  // The same composed set as InferInto, by the sparse route where it applies (see
  // TSparseInference) and by InferInto otherwise. The sparse route leaves the rules' Result
  // sets as they were.
  bool InferFastInto(TFuzzySet& composed, const TFuzzyOperators& operators);
  // The crisp result in the output variable's units, or NoValue when nothing is inferred.
  double Evaluate(const TFuzzyOperators& operators);

 private:
  TSparseInference Sparse;
};
