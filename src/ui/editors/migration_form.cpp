/*
 * Connects the shared four-stage editor window to one migration model: it supplies the captions
 * and geometry, and passes reads and writes of centres, rules and the exponent on to that model.
 * Bind sets the model, its network and its place together, and the accessors then use the model
 * pointer without a null check, so they need a bound model. Closing the window lets go of the
 * model again.
 */
#include "ui/editors/migration_form.h"

#include <array>
#include <cstddef>

#include "decisions/migration_fc.h"
#include "model/fragment.h"
#include "ui/editors/model_owner.h"

namespace {

TModelFormLayout MigrationLayout() {
  TModelFormLayout layout;
  layout.Caption = QStringLiteral("Migration Fuzzy Logic Model");
  layout.ClientSize = QSize(758, 426);
  // Each row names a stage's two inputs and then its result. The results of stages 1 and 2 return
  // as the inputs of stage 3, and that of stage 3 as the first input of stage 4, so a renamed
  // caption must change in both rows.
  layout.Stages = {{
      {QStringLiteral("Remote Demand                                      %"),
       QStringLiteral("Local Demand                                          %"),
       QStringLiteral("Remote Attraction   %")},
      {QStringLiteral("Local Load                                               %"),
       QStringLiteral("Remote Load                                           %"),
       QStringLiteral("Local Repulsion   %")},
      {QStringLiteral("Remote Attraction                                    %"),
       QStringLiteral("Local Repulsion                                       %"),
       QStringLiteral("Migration Force   %")},
      {QStringLiteral("Migration Force                                        %"),
       QStringLiteral("Mobility                                                     %"),
       QStringLiteral("Migration Recommendation %")},
  }};
  layout.A4Equation = QStringLiteral("=  Force  *  (Mobility  ^    A4  )");
  layout.A4EquationGeometry = QRect(32, 68, 139, 13);
  // Lies inside the equation's rectangle (x 140 to 165 within 32 to 171, same row), over the gap
  // left in its text; move the two together.
  layout.A4ValueGeometry = QRect(140, 68, 25, 13);
  return layout;
}

// The centre each label shifts, in the order of TCentreLabel (the four inputs, then the three
// outputs).
TMigrationCentre CentreOf(TCentreLabel which) {
  // Indexed by the label's numeric value: Output2 is 5 and gives LocalRepulsion. There is no range
  // check, so a new label needs its entry here.
  static constexpr std::array<TMigrationCentre, 7> Centres = {
      TMigrationCentre::RemoteDemand,     TMigrationCentre::LocalDemand,
      TMigrationCentre::LocalLoad,        TMigrationCentre::RemoteLoad,
      TMigrationCentre::RemoteAttraction, TMigrationCentre::LocalRepulsion,
      TMigrationCentre::MigrationForce};
  return Centres[static_cast<std::size_t>(which)];
}

}  // namespace

TMigrationForm::TMigrationForm(QWidget* parent) : TDecisionModelForm(MigrationLayout(), parent) {
  setObjectName(QStringLiteral("MigrationForm"));
}

void TMigrationForm::Bind(TMigrationFC* model, const TNetwork* network) {
  EditedModel = model;
  EditedNetwork = model != nullptr ? network : nullptr;
  // A non-null EditedNetwork implies a non-null model, which makes reading model->Fragment valid
  // here.
  EditedPlace = EditedNetwork != nullptr && model->Fragment != nullptr
                    ? TModelPlace(*EditedNetwork, *model->Fragment)
                    : TModelPlace();
}

void TMigrationForm::done(int result) {
  TDecisionModelForm::done(result);
  // The fragment may go while the window is closed; nothing may point at it then.
  LetGoOfModel();
}

void TMigrationForm::SetOutputTerm(int stage, int entry, int term) {
  EditedModel->SetOutputTerm(stage, entry, term);
}

int TMigrationForm::Centre(TCentreLabel which) const {
  return EditedModel->Centres[CentreOf(which)];
}

void TMigrationForm::SetCentre(TCentreLabel which, int value) {
  EditedModel->SetCentre(CentreOf(which), value);
}

double TMigrationForm::A4() const {
  return EditedModel->A4;
}

void TMigrationForm::SetA4(double value) {
  EditedModel->SetA4(value);
}

void TMigrationForm::EvaluateChain(int input11, int input12, int input21, int input22,
                                   const TFuzzyOperators& c) {
  TMigrationFC& model = *EditedModel;
  // Truncation drops the fraction between stages: a result of 56.9 enters the force stage as 56.
  // Both first results must exist before the force is evaluated.
  const int attraction = TruncToInt(model.EvaluateAttraction(0, input11, input12, c));
  const int repulsion = TruncToInt(model.EvaluateRepulsion(0, input21, input22, c));
  const int force = TruncToInt(model.EvaluateForce(0, attraction, repulsion, c));
  model.EvaluateRecommendation(0, force, FourthStageInput());
}

const TDecisionModel* TMigrationForm::BoundModel() const {
  return EditedModel;
}

const TFuzzyController* TMigrationForm::MiddleController() const {
  return EditedModel->RepulsionController.get();
}

TStagePlot TMigrationForm::MiddleStagePlot(const TFuzzyController& controller) const {
  // Index 0 is the slot EvaluateChain evaluates into; the model keeps ownership of the set.
  return StagePlotOf(controller, EditedModel->RepulsionSets[0].get(), EditedModel->Repulsion[0]);
}

int TMigrationForm::FourthStageInput() const {
  // The mobility: the size factor of the model's fragment, as the decision uses it. A model
  // without a fragment (none is made by the program) counts as fully mobile.
  const TFragment* fragment = EditedModel->Fragment;
  return fragment != nullptr ? TruncToInt(fragment->SizeFactor()) : 100;
}

bool TMigrationForm::ModelStillExists() const {
  // Asks the stored place instead of the model, whose pointer may already dangle when its fragment
  // is gone.
  return EditedPlace.StillHolds();
}

void TMigrationForm::ForgetModel() {
  Bind(nullptr, nullptr);
}
