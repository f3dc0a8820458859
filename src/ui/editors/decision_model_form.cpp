/*
 * Answers the base window's questions about a decision model by reading whatever model
 * BoundModel() returns at that moment; no pointer to it is kept here. StageController picks the
 * controller of a stage, and the stage, rule and plot queries go through it, so an unknown stage
 * ends in false or an empty plot. A derived class supplies the model and its middle stage. Callers
 * have to check HasModel() first, because the model is dereferenced without a test.
 */
#include "ui/editors/decision_model_form.h"

#include "decisions/decision_model.h"
#include "decisions/decision_stage.h"

TDecisionModelForm::TDecisionModelForm(const TModelFormLayout& layout, QWidget* parent)
    : TFuzzyModelForm(layout, parent) {}

const TFuzzyController* TDecisionModelForm::StageController(int stage) const {
  switch (stage) {
    case 1:
      return BoundModel()->AttractionController.get();
    case 2:
      return MiddleController();
    case 3:
      return BoundModel()->ForceController.get();
    default:
      return nullptr;
  }
}

bool TDecisionModelForm::HasStage(int stage) const {
  return StageController(stage) != nullptr;
}

bool TDecisionModelForm::HasRule(int stage, int entry) const {
  const TFuzzyController* controller = StageController(stage);
  return controller != nullptr && entry >= 0 && entry < TFuzzyController::RuleCapacity &&
         controller->Rules[entry] != nullptr;
}

// The rule table is flat, with one block of StageRuleCount entries per stage: entry 3 of stage 2
// sits at StageRuleCount + 3.
int TDecisionModelForm::OutputTerm(int stage, int entry) const {
  return BoundModel()->RuleTable[(stage - 1) * StageRuleCount + entry].OutputTerm;
}

TStagePlot TDecisionModelForm::ModelStagePlot(int stage) const {
  const TDecisionModel& model = *BoundModel();
  const TFuzzyController* controller = StageController(stage);
  if (controller == nullptr) return {};
  switch (stage) {
    case 1:
      return StagePlotOf(*controller, model.AttractionSets[0].get(), model.Attraction[0]);
    case 2:
      return MiddleStagePlot(*controller);
    default:
      return StagePlotOf(*controller, model.ForceSets[0].get(), model.Force[0]);
  }
}

double TDecisionModelForm::Recommendation() const {
  return BoundModel()->Recommendation[0];
}

TFuzzyController* TDecisionModelForm::StageControllerOf(int stage) {
  // The bound model is the fragment's own and not const; the window holds it as const only to
  // read it.
  return const_cast<TFuzzyController*>(StageController(stage));
}
