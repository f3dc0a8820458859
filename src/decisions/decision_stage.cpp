#include "decisions/decision_stage.h"

#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/no_value.h"

namespace {

std::shared_ptr<const TFuzzySet> Term(const TVariable& variable, int index) {
  return index >= 0 && index < TVariable::SetCapacity ? variable.Sets[index] : nullptr;
}

// Sets the input of a premise; a premise on the same variable as the one set before it gets
// the same percentage without computing it again.
void SetPremiseInput(TPremise* premise, double value, const TPremise*& previous) {
  if (!premise) return;
  if (previous && premise->Set && previous->Set && premise->Set->Variable &&
      premise->Set->Variable == previous->Set->Variable)
    premise->Input = previous->Input;
  else
    premise->SetInput(value);
  previous = premise;
}

// Both inputs into every rule, then the composed set into `composedSet` by `infer`, then the
// crisp result, leaving the stored set as composed.
template <class TInfer>
double EvaluateStageBy(TFuzzyController& controller, double first, double second,
                       int defuzzification, std::unique_ptr<TFuzzySet>& composedSet, TInfer infer) {
  const TPremise* previousFirst = nullptr;
  const TPremise* previousSecond = nullptr;
  for (TFuzzyRule* rule : controller.Rules) {
    if (!rule) break;
    SetPremiseInput(rule->Predicate->Premises[0].get(), first, previousFirst);
    SetPremiseInput(rule->Predicate->Premises[1].get(), second, previousSecond);
  }
  // The stored set's storage is reused from one evaluation to the next.
  if (!composedSet) composedSet = std::make_unique<TFuzzySet>();
  if (!infer(*composedSet)) {
    composedSet.reset();
    return NoValue;
  }
  // Inference depends only on the inputs just set, so a second inference would compose the very
  // same set again: its crisp value is that of the stored set.
  return composedSet->CrispValue(defuzzification);
}

}  // namespace

void BuildStageRules(TFuzzyController& controller, const TVariable& first, const TVariable& second,
                     const TVariable& output, const TRuleTableEntry* entries,
                     std::vector<std::unique_ptr<TFuzzyRule>>& rules) {
  controller.ClearRules();
  for (int k = 0; k < StageRuleCount; ++k) {
    auto rule = std::make_unique<TFuzzyRule>(entries[k].Alpha, entries[k].Weight);
    rule->Predicate->AddPremise(std::make_unique<TPremise>(Term(first, k / 3), 0.0));
    rule->Predicate->AddConnective(Connective::And);
    rule->Predicate->AddPremise(std::make_unique<TPremise>(Term(second, k % 3), 0.0));
    rule->Consequent->SetPremise(
        std::make_unique<TPremise>(Term(output, entries[k].OutputTerm), 0.0));
    controller.AddRule(rule.get());
    rules.push_back(std::move(rule));
  }
}

double EvaluateStage(TFuzzyController& controller, double first, double second,
                     const TFuzzyOperators& operators, std::unique_ptr<TFuzzySet>& composedSet) {
  return EvaluateStageBy(
      controller, first, second, operators.Defuzzification, composedSet,
      [&](TFuzzySet& composed) { return controller.InferFastInto(composed, operators); });
}

double EvaluateStageReference(TFuzzyController& controller, double first, double second,
                              const TFuzzyOperators& operators,
                              std::unique_ptr<TFuzzySet>& composedSet) {
  return EvaluateStageBy(
      controller, first, second, operators.Defuzzification, composedSet,
      [&](TFuzzySet& composed) { return controller.InferInto(composed, operators); });
}
