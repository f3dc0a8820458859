#include "decisions/decision_stage.h"

#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/no_value.h"

namespace {

const TFuzzySet* Term(const TVariable& variable, int index) {
  return index >= 0 && index < TVariable::SetCapacity ? variable.Sets[index].get() : nullptr;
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

double EvaluateStage(TFuzzyController& controller, double first, double second, int aggregation,
                     int correlation, int alphaCut, int composition, int defuzzification,
                     std::unique_ptr<TFuzzySet>& composedSet) {
  for (TFuzzyRule* rule : controller.Rules) {
    if (!rule) break;
    if (auto& premise = rule->Predicate->Premises[0]) premise->SetInput(first);
    if (auto& premise = rule->Predicate->Premises[1]) premise->SetInput(second);
  }
  // The stored set's storage is reused from one evaluation to the next.
  if (!composedSet) composedSet = std::make_unique<TFuzzySet>();
  if (!controller.InferInto(*composedSet, aggregation, correlation, alphaCut, composition)) {
    composedSet.reset();
    return NoValue;
  }
  // Inference depends only on the inputs just set, so a second inference would compose the very
  // same set again: defuzzify a copy and leave the stored set as composed.
  TFuzzySet crisp = *composedSet;
  return crisp.Defuzzify(defuzzification);
}
