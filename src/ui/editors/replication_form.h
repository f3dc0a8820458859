#pragma once

#include <memory>

#include "ui/editors/decision_model_form.h"
#include "ui/editors/model_owner.h"

class TNetwork;
class TReplicationFC;

// "Repilcation Fuzzy Logic Model": the editor of one fragment's replication decision model.
// It keeps a model of its own, without a fragment, which it shows whenever no fragment's
// model is bound.
class TReplicationForm : public TDecisionModelForm {
  Q_OBJECT

 public:
  explicit TReplicationForm(QWidget* parent = nullptr);
  ~TReplicationForm() override;

  // The model shown and edited, and the network holding its fragment (none for the window's
  // own model). A fragment's model is let go when the window closes.
  TReplicationFC* EditedModel = nullptr;
  const TNetwork* EditedNetwork = nullptr;

  // The window's own model, bound at creation.
  TReplicationFC* OwnModel() const { return OwnReplicationModel.get(); }

  // Binds a model (null binds the window's own); call RefreshFromModel and exec() next.
  void Bind(TReplicationFC* model, const TNetwork* network);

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
  std::unique_ptr<TReplicationFC> OwnReplicationModel;
};
