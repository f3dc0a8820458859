#pragma once

#include "ui/editors/decision_model_form.h"
#include "ui/editors/model_owner.h"

class TMigrationFC;
class TNetwork;

// "Migration Fuzzy Logic Model": the editor of one fragment's migration decision model.
// Created once and reused; each showing is bound to a fragment's model first.
class TMigrationForm : public TDecisionModelForm {
  Q_OBJECT

 public:
  explicit TMigrationForm(QWidget* parent = nullptr);

  // The model shown and edited (owned by its fragment), and the network holding that
  // fragment, through which the window notices when the running simulation merges the
  // fragment away. Both are let go when the window closes.
  TMigrationFC* EditedModel = nullptr;
  const TNetwork* EditedNetwork = nullptr;

  // Binds a model; call RefreshFromModel and exec() next.
  void Bind(TMigrationFC* model, const TNetwork* network);

  void done(int result) override;

 protected:
  const TDecisionModel* BoundModel() const override;
  const TFuzzyController* MiddleController() const override;
  TStagePlot MiddleStagePlot(const TFuzzyController& controller) const override;
  void SetOutputTerm(int stage, int entry, int term) override;
  int Centre(TCentreLabel which) const override;
  void SetCentre(TCentreLabel which, int value) override;
  double A4() const override;
  void SetA4(double value) override;
  void EvaluateChain(int input11, int input12, int input21, int input22,
                     const TFuzzyOperators& choices) override;
  int FourthStageInput() const override;
  bool ModelStillExists() const override;
  void ForgetModel() override;

 private:
  TModelPlace EditedPlace;
};
