#pragma once

#include "ui/editors/fuzzy_model_form.h"

class TDecisionModel;
class TFuzzyController;

// What the migration and the replication editor read alike from their model: stages 1 and 3
// (attraction and force), the rule table and the recommendation in slot 0. Each editor names
// its model and its middle stage.
class TDecisionModelForm : public TFuzzyModelForm {
  Q_OBJECT

 protected:
  TDecisionModelForm(const TModelFormLayout& layout, QWidget* parent);

  // The bound model seen through what both decision models share, or null.
  virtual const TDecisionModel* BoundModel() const = 0;
  // The bound model's stage 2 controller and its plot (slot 0).
  virtual const TFuzzyController* MiddleController() const = 0;
  virtual TStagePlot MiddleStagePlot(const TFuzzyController& controller) const = 0;

  bool HasModel() const override { return BoundModel() != nullptr; }
  bool HasStage(int stage) const override;
  bool HasRule(int stage, int entry) const override;
  int OutputTerm(int stage, int entry) const override;
  TStagePlot ModelStagePlot(int stage) const override;
  double Recommendation() const override;
  TFuzzyController* StageControllerOf(int stage) override;

 private:
  // The controller of stage 1..3, or null for another stage.
  const TFuzzyController* StageController(int stage) const;
};
