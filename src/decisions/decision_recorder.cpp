/*
 * Copies a running decision into the record step by step, taking the firing degrees from the
 * premises the controllers still hold. BeginRecord comes first, then the entries, then
 * MarkCandidates, which turns the model's candidate numbers into pointers that the later stage and
 * finish calls write through. Those pointers lead into the record's Entries, so no entry may be
 * added once the candidates are marked.
 */
#include "decisions/decision_recorder.h"

#include "decisions/candidates.h"
#include "decisions/decision_model.h"
#include "fuzzy/fuzzy_controller.h"

namespace {

// The model's own shared variable behind a controller's pointer, so the record keeps it alive.
std::shared_ptr<const TVariable> Shared(const TDecisionModel& model, const TVariable* variable) {
  // The match is by address. A variable the model does not hold gives null, and a replay of a
  // stage that needs it then infers nothing.
  for (const auto& held : model.Variables)
    if (held.get() == variable) return held;
  return nullptr;
}

}  // namespace

// Has to run before the controller is evaluated on other inputs, because those overwrite the
// premises the degrees are read from.
TStageRecord ReadStage(const TFuzzyController& controller, double first, double second,
                       double output, int aggregation) {
  TStageRecord stage;
  stage.First = first;
  stage.Second = second;
  stage.Output = output;
  for (int k = 0; k < TStageRecord::RuleCount && k < TFuzzyController::RuleCapacity; ++k) {
    const TFuzzyRule* rule = controller.Rules[k];
    if (rule == nullptr) break;
    stage.Degrees[k] = rule->Predicate->Evaluate(aggregation);
  }
  return stage;
}

void TDecisionRecorder::BeginRecord(TDecisionKind kind, const TDecisionModel& model,
                                    const TFuzzyController& middle, double a4) {
  Record->Reset(kind);
  // Reset has just cleared Entries, so the pointers of the last decision no longer lead to live
  // entries.
  CandidateEntries.clear();
  const TFuzzyController* stages[2] = {model.AttractionController.get(), &middle};
  // With s = 1 this fills slots 3, 4 and 5. The force inputs need no slots of their own, being the
  // outputs in 2 and 5, which leaves slot 6 for the force.
  for (int s = 0; s < 2; ++s) {
    Record->Variables[3 * s] = Shared(model, stages[s]->Inputs[0]);
    Record->Variables[3 * s + 1] = Shared(model, stages[s]->Inputs[1]);
    Record->Variables[3 * s + 2] = Shared(model, stages[s]->Output);
  }
  Record->Variables[6] = Shared(model, model.ForceController->Output);
  Record->RuleTable = model.RuleTable;
  Record->Operators = model.DecisionOperators;
  Record->A4 = a4;
}

void TDecisionRecorder::RecordEntry(int nodeId, const TFuzzyController& controller,
                                    double remoteDemand, double localDemand, double attraction,
                                    int aggregation) {
  TEntryRecord entry;
  entry.NodeId = nodeId;
  entry.Attraction = ReadStage(controller, remoteDemand, localDemand, attraction, aggregation);
  Record->LocalDemand = localDemand;
  Record->Entries.push_back(entry);
}

void TDecisionRecorder::MarkCandidates(const TDecisionModel& model) {
  // The model takes the entries whose attraction reaches the limit, in entry order.
  CandidateEntries.clear();
  for (TEntryRecord& entry : Record->Entries) {
    // The next candidate still to be matched: with candidates 4 and 9 and entries 4, 6 and 9,
    // entry 6 is passed over and entry 9 is compared with slot 1.
    const int k = static_cast<int>(CandidateEntries.size());
    if (k >= model.CandidateCount) break;
    if (entry.NodeId != model.CandidateNodeIds[k]) continue;
    if (entry.Attraction.Output < CandidateAttractionLimit) continue;
    entry.Candidate = true;
    CandidateEntries.push_back(&entry);
  }
}

void TDecisionRecorder::RecordStage(int k, int stage, const TFuzzyController& controller,
                                    double first, double second, double output, int aggregation) {
  const TStageRecord read = ReadStage(controller, first, second, output, aggregation);
  // A negative k has no entry of its own; FinishReplication later copies this one result into the
  // candidates.
  if (k < 0) {
    Record->SharedSecond = read;
    return;
  }
  TEntryRecord* entry = Candidate(k);
  if (entry == nullptr) return;
  (stage == 1 ? entry->Second : entry->Force) = read;
}

void TDecisionRecorder::FinishMigration(double threshold, int previousTarget, int answer) {
  Record->Threshold = threshold;
  Record->PreviousTarget = previousTarget;
  Record->Target = answer;
  // The answer can be a target kept from an earlier decision that is no candidate now, and then no
  // entry is marked.
  for (TEntryRecord* entry : CandidateEntries) entry->Chosen = entry->NodeId == answer;
  Record->Complete = true;
}

void TDecisionRecorder::FinishReplication(double threshold, const int* ids, int count) {
  Record->Threshold = threshold;
  Record->Targets.assign(ids, ids + count);
  for (TEntryRecord* entry : CandidateEntries) {
    entry->Second = Record->SharedSecond;
    for (int i = 0; i < count; ++i)
      if (ids[i] == entry->NodeId) entry->Chosen = true;
  }
  Record->Complete = true;
}
