/*
 * Holds the steps that the decision models share: editing the rule table, making variables and
 * wiring them into the controllers, evaluating attraction and force into numbered slots, and
 * taking a build down again. The controllers get plain pointers to variables that the model keeps
 * alive, so ReleaseStages must detach them before the owners are cleared.
 */
#include "decisions/decision_model.h"

#include <algorithm>
#include <cmath>

#include "decisions/decision_stage.h"
#include "decisions/decision_terms.h"
#include "fuzzy/no_value.h"

TDecisionModel::TDecisionModel(TFragment* fragment,
                               const std::array<TRuleTableEntry, RuleTableSize>& table)
    : AttractionController(std::make_unique<TFuzzyController>()),
      ForceController(std::make_unique<TFuzzyController>()),
      RuleTable(table),
      Fragment(fragment) {
  // The id arrays have no initializer in the class, so they would otherwise start with
  // indeterminate values; -1 stands for no node.
  EntryNodeIds.fill(-1);
  CandidateNodeIds.fill(-1);
}

bool TDecisionModel::StoreOutputTerm(int stage, int entry, int term) {
  if (stage < 1 || stage > 3 || entry < 0 || entry >= StageRuleCount) return false;
  const int termCount = stage == 3 ? 5 : 3;
  if (term < 0 || term >= termCount) return false;
  // Stage 2, entry 4 lands at (2 - 1) * 9 + 4 = 13, and stage 3, entry 8 at 26, the last position.
  // Only the table changes here; the rules already built stay as they are until the next build.
  RuleTable[(stage - 1) * StageRuleCount + entry].OutputTerm = term;
  return true;
}

void TDecisionModel::ReleaseStages(TFuzzyController& middleController) {
  for (auto& set : AttractionSets) set.reset();
  for (auto& set : ForceSets) set.reset();
  // The controllers let go of the rules and variables before these are destroyed.
  TFuzzyController* const controllers[] = {AttractionController.get(), &middleController,
                                           ForceController.get()};
  for (TFuzzyController* controller : controllers) controller->ClearRules();
  Rules.clear();
  for (TFuzzyController* controller : controllers) controller->ClearInputs();
  for (TFuzzyController* controller : controllers) controller->SetOutput(nullptr);
  // This drops the model's share only: a variable that another model also holds lives on.
  Variables.clear();
}

const TVariable* TDecisionModel::AddTermVariable(const char* name, int termCount, int centre) {
  Variables.push_back(SharedTermVariable(name, termCount, centre));
  // The pointer stays valid when Variables grows, since only the shared pointers move, not the
  // variables.
  return Variables.back().get();
}

TDecisionModel::TStageVariables TDecisionModel::AddThreeTermStage(TFuzzyController& controller,
                                                                  TStageVariable first,
                                                                  TStageVariable second,
                                                                  TStageVariable output) {
  // Braced initializers run left to right, so Variables receives first, second, output in that
  // order.
  const TStageVariables stage{AddTermVariable(first.Name, ThreeTerms, first.Centre),
                              AddTermVariable(second.Name, ThreeTerms, second.Centre),
                              AddTermVariable(output.Name, ThreeTerms, output.Centre)};
  controller.AddInput(stage.First);
  controller.AddInput(stage.Second);
  controller.SetOutput(stage.Output);
  return stage;
}

double TDecisionModel::PowerLawRecommendation(double force, double input, double a4) {
  using Real = long double;
  // Force 60, input 50 and a4 = 2 give 0.5 ^ 2 = 0.25, then 0.25 * 0.6 * 100 = 15. An input of 100
  // leaves the force unchanged whatever a4 is.
  const Real scale = std::pow(Real(input) * 0.01, Real(a4));
  return static_cast<double>(scale * (Real(force) * 0.01) * 100);
}

double TDecisionModel::EvaluateAttraction(int slot, double remoteDemand, double localDemand,
                                          const TFuzzyOperators& operators) {
  if (slot < 0 || slot >= EntryCapacity) return NoValue;
  // Writing slot 4 raises the end to at least 5, so SelectCandidates also clears slots past
  // EntryCount; without this, old attractions could stay behind there.
  EntriesWrittenEnd = std::max(EntriesWrittenEnd, slot + 1);
  Attraction[slot] = EvaluateStage(*AttractionController, remoteDemand, localDemand, operators,
                                   AttractionSets[slot]);
  return Attraction[slot];
}

// Slots are candidate positions here, not entry positions. No written end is kept, as
// SelectCandidates does not touch the force arrays.
double TDecisionModel::EvaluateForce(int slot, double attraction, double second,
                                     const TFuzzyOperators& operators) {
  if (slot < 0 || slot >= CandidateCapacity) return NoValue;
  Force[slot] = EvaluateStage(*ForceController, attraction, second, operators, ForceSets[slot]);
  return Force[slot];
}
