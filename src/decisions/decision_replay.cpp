/*
 * Rebuilds one stage from the recorded variables, operators and slice of the rule table, then
 * evaluates it on the given inputs. Controller and rules are local, so a replay changes neither
 * the record nor a model.
 */
#include "decisions/decision_replay.h"

#include <vector>

#include "decisions/decision_recorder.h"
#include "decisions/decision_stage.h"
#include "fuzzy/fuzzy_controller.h"
#include "fuzzy/no_value.h"

TStageReplay ReplayStage(const TDecisionRecord& record, int stage, const TStageRecord& values) {
  TStageReplay replay;
  replay.Output = NoValue;
  const std::array<const TVariable*, 3> variables = record.StageVariables(stage);
  // Also stops a stage outside 0 to 2 before it serves as an index below, since StageVariables
  // answers such a stage with nulls.
  if (variables[0] == nullptr || variables[1] == nullptr || variables[2] == nullptr) return replay;

  TFuzzyController controller;
  controller.AddInput(variables[0]);
  controller.AddInput(variables[1]);
  controller.SetOutput(variables[2]);
  std::vector<std::unique_ptr<TFuzzyRule>> rules;
  // A stage owns nine consecutive entries, so stage 2 starts at entry 18.
  BuildStageRules(controller, *variables[0], *variables[1], *variables[2],
                  &record.RuleTable[static_cast<std::size_t>(stage) * StageRuleCount], rules);
  const TFuzzyOperators& o = record.Operators[static_cast<std::size_t>(stage)];
  replay.Output = EvaluateStage(controller, values.First, values.Second, o, replay.Composed);
  replay.Degrees =
      ReadStage(controller, values.First, values.Second, replay.Output, o.Aggregation).Degrees;
  // The controller lets go of the rules before they are destroyed.
  controller.ClearRules();
  return replay;
}
