/*
 * Fits the general decision model editor to a replication model by supplying the window's texts
 * and geometry and passing reads, edits and evaluations on to EditedModel. Bind falls back to the
 * window's own model, which is why the forwarding methods use the pointer without a null check.
 * Closing the window or forgetting a lost model ends the tie to a fragment.
 */
#include "ui/editors/replication_form.h"

#include <array>
#include <cstddef>

#include "decisions/replication_fc.h"
#include "ui/editors/model_owner.h"

namespace {

TModelFormLayout ReplicationLayout() {
  TModelFormLayout layout;
  layout.Caption = QStringLiteral("Repilcation Fuzzy Logic Model");
  layout.ClientSize = QSize(760, 427);
  // Stages stand in chain order: the outputs of the first two are the inputs of the third, whose
  // output is the first input of the fourth. The padding and final "%" are stripped when
  // TStagePanel reports the names.
  layout.Stages = {{
      {QStringLiteral("Remote Demand                                      %"),
       QStringLiteral("Local Demand                                          %"),
       QStringLiteral("Attraction Force  %")},
      {QStringLiteral("Update Level                                           %"),
       QStringLiteral("Availability                                                %"),
       QStringLiteral("Dampening Force  %")},
      {QStringLiteral("Attraction Force                                        %"),
       QStringLiteral("Dampening Force                                     %"),
       QStringLiteral("Replication Force  %")},
      {QStringLiteral("Replication Force                                     %"),
       QStringLiteral("Link Delay                                                     %"),
       QStringLiteral("Replication Recommendation %")},
  }};
  layout.A4Equation = QStringLiteral("=  Force  *  (LinkDelay  ^    A4  )");
  layout.A4EquationGeometry = QRect(28, 68, 151, 13);
  layout.A4ValueGeometry = QRect(148, 68, 25, 13);
  return layout;
}

// The centre each label shifts, in the order of TCentreLabel (the four inputs, then the three
// outputs).
TReplicationCentre CentreOf(TCentreLabel which) {
  // Indexed by the label's numeric value without a range check, so a change to TCentreLabel needs
  // the same change here.
  static constexpr std::array<TReplicationCentre, 7> Centres = {
      TReplicationCentre::RemoteDemand,    TReplicationCentre::LocalDemand,
      TReplicationCentre::UpdateLevel,     TReplicationCentre::Availability,
      TReplicationCentre::Attraction,      TReplicationCentre::Dampening,
      TReplicationCentre::ReplicationForce};
  return Centres[static_cast<std::size_t>(which)];
}

}  // namespace

TReplicationForm::TReplicationForm(QWidget* parent)
    : TDecisionModelForm(ReplicationLayout(), parent),
      OwnReplicationModel(std::make_unique<TReplicationFC>(nullptr)) {
  setObjectName(QStringLiteral("ReplicationForm"));
  // Needs OwnReplicationModel to exist already, since a null model makes EditedModel point at it.
  Bind(nullptr, nullptr);
}

// Defined here because the header only declares TReplicationFC, and unique_ptr needs the complete
// type to delete it.
TReplicationForm::~TReplicationForm() = default;

// A null model drops the network as well. Without a network, or when the model has no Fragment,
// the place stays empty and StillHolds() is true, so such a model is never reported as gone.
void TReplicationForm::Bind(TReplicationFC* model, const TNetwork* network) {
  EditedModel = model != nullptr ? model : OwnReplicationModel.get();
  EditedNetwork = model != nullptr ? network : nullptr;
  EditedPlace = EditedNetwork != nullptr && model->Fragment != nullptr
                    ? TModelPlace(*EditedNetwork, *model->Fragment)
                    : TModelPlace();
}

void TReplicationForm::done(int result) {
  TDecisionModelForm::done(result);
  // The fragment may go while the window is closed; the window's own model takes its place.
  LetGoOfModel();
}

void TReplicationForm::SetOutputTerm(int stage, int entry, int term) {
  EditedModel->SetOutputTerm(stage, entry, term);
}

int TReplicationForm::Centre(TCentreLabel which) const {
  return EditedModel->Centres[CentreOf(which)];
}

void TReplicationForm::SetCentre(TCentreLabel which, int value) {
  EditedModel->SetCentre(CentreOf(which), value);
}

double TReplicationForm::A4() const {
  return EditedModel->A4;
}

void TReplicationForm::SetA4(double value) {
  EditedModel->SetA4(value);
}

void TReplicationForm::EvaluateChain(int input11, int input12, int input21, int input22,
                                     const TFuzzyOperators& c) {
  TReplicationFC& model = *EditedModel;
  const int attraction = TruncToInt(model.EvaluateAttraction(0, input11, input12, c));
  const int dampening = TruncToInt(model.EvaluateDampening(input21, input22, c));
  const int force = TruncToInt(model.EvaluateForce(0, attraction, dampening, c));
  model.EvaluateRecommendation(0, force);
}

const TDecisionModel* TReplicationForm::BoundModel() const {
  return EditedModel;
}

const TFuzzyController* TReplicationForm::MiddleController() const {
  return EditedModel->DampeningController.get();
}

// The controller supplies the input and output curves; the result set and its crisp value are read
// from the model.
TStagePlot TReplicationForm::MiddleStagePlot(const TFuzzyController& controller) const {
  return StagePlotOf(controller, EditedModel->DampeningSet.get(), EditedModel->Dampening);
}

int TReplicationForm::FourthStageInput() const {
  // The model holds the link delay at 50 % in every evaluation.
  return TruncToInt(TReplicationFC::LinkDelay);
}

bool TReplicationForm::ModelStillExists() const {
  return EditedPlace.StillHolds();
}

void TReplicationForm::ForgetModel() {
  Bind(nullptr, nullptr);
}
