/*
 * Runs the rules in slot order, composes their sets into one and, in Evaluate, turns that set into
 * a number. Infer and Evaluate both work through InferInto, which is also what InferFastInto falls
 * back on when the sparse route declines.
 */
#include "fuzzy/fuzzy_controller.h"

#include "fuzzy/no_value.h"

TFuzzyController::TFuzzyController() {
  // The arrays have no initial values of their own, and the searches for a free slot rely on null.
  Inputs.fill(nullptr);
  Rules.fill(nullptr);
}

void TFuzzyController::AddInput(const TVariable* variable) {
  for (auto& slot : Inputs) {
    if (!slot) {
      slot = variable;
      return;
    }
  }
}

void TFuzzyController::AddRule(TFuzzyRule* rule) {
  for (auto& slot : Rules) {
    if (!slot) {
      slot = rule;
      return;
    }
  }
}

void TFuzzyController::ClearInputs() {
  Inputs.fill(nullptr);
}

void TFuzzyController::ClearRules() {
  Rules.fill(nullptr);
  Sparse.Forget();
}

void TFuzzyController::SetOutput(const TVariable* variable) {
  Output = variable;
}

bool TFuzzyController::InferInto(TFuzzySet& composed, const TFuzzyOperators& operators) {
  const int composition = operators.Composition;
  std::array<const TFuzzySet*, RuleCapacity> results{};
  int fired = 0;
  // The bound is tested first, so a full array is never read past its end.
  while (fired < RuleCapacity && Rules[fired]) {
    results[fired] =
        Rules[fired]->Fire(operators.Aggregation, operators.Correlation, operators.AlphaCut);
    ++fired;
  }
  // All listed rules have fired by now, even those whose sets go unused: with results set, set,
  // null, set, the first two are composed and the fourth is left out.
  if (fired == 0 || !results[0]) return false;
  composed = *results[0];
  // Composition stops at the first rule that produced no set.
  for (int k = 1; k < fired && results[k]; ++k) composed.ComposeWith(*results[k], composition);
  return true;
}

bool TFuzzyController::InferFastInto(TFuzzySet& composed, const TFuzzyOperators& operators) {
  if (Sparse.InferInto(*this, composed, operators)) return true;
  return InferInto(composed, operators);
}

std::unique_ptr<TFuzzySet> TFuzzyController::Infer(const TFuzzyOperators& operators) {
  auto composed = std::make_unique<TFuzzySet>();
  if (!InferInto(*composed, operators)) return nullptr;
  return composed;
}

double TFuzzyController::Evaluate(const TFuzzyOperators& operators) {
  TFuzzySet composed;
  if (!InferInto(composed, operators)) return NoValue;
  return composed.Defuzzify(operators.Defuzzification);
}
