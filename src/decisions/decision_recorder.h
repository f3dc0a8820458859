#pragma once

#include <vector>

#include "decisions/decision_record.h"

class TDecisionModel;
class TFuzzyController;

// Writes a decision into a record while the model decides, when it was given one; without a
// record every call is a test of one pointer and nothing else, so a decision nobody watches
// costs what it always did. The recorder only reads the model.
class TDecisionRecorder {
 public:
  explicit TDecisionRecorder(TDecisionRecord* record) : Record(record) {}

  bool Active() const { return Record != nullptr; }

  // A new decision of `kind` by `model`, whose middle stage is `middle`: the record is emptied
  // and takes the model's parameters.
  void Begin(TDecisionKind kind, const TDecisionModel& model, const TFuzzyController& middle,
             double a4) {
    if (Record) BeginRecord(kind, model, middle, a4);
  }
  // Stage 1 just evaluated for the entry of node `nodeId`.
  void Entry(int nodeId, const TFuzzyController& controller, double remoteDemand,
             double localDemand, double attraction, int aggregation) {
    if (Record) RecordEntry(nodeId, controller, remoteDemand, localDemand, attraction, aggregation);
  }
  // The candidates the model selected, after stage 1.
  void Candidates(const TDecisionModel& model) {
    if (Record) MarkCandidates(model);
  }
  // A stage just evaluated for candidate k (stage 1 for the middle, 2 for the force), or, with
  // k = -1, replication's one middle stage.
  void Stage(int k, int stage, const TFuzzyController& controller, double first, double second,
             double output, int aggregation) {
    if (Record) RecordStage(k, stage, controller, first, second, output, aggregation);
  }
  void Recommendation(int k, double input, double recommendation) {
    if (TEntryRecord* entry = Candidate(k)) {
      entry->Stage4Input = input;
      entry->Recommendation = recommendation;
    }
  }
  void Check(int k, TCandidateCheck check) {
    if (TEntryRecord* entry = Candidate(k)) entry->Check = check;
  }
  void Score(int k, double input, double score) {
    if (TEntryRecord* entry = Candidate(k)) {
      entry->ScoreInput = input;
      entry->Score = score;
    }
  }
  // The migration answer, with the target kept before the decision.
  void MigrationAnswer(double threshold, int previousTarget, int answer) {
    if (Record) FinishMigration(threshold, previousTarget, answer);
  }
  // The replication answer: the first `count` ids of `ids`.
  void ReplicationAnswer(double threshold, const int* ids, int count) {
    if (Record) FinishReplication(threshold, ids, count);
  }

 private:
  TEntryRecord* Candidate(int k) {
    return Record && k >= 0 && k < static_cast<int>(CandidateEntries.size()) ? CandidateEntries[k]
                                                                             : nullptr;
  }
  void BeginRecord(TDecisionKind kind, const TDecisionModel& model, const TFuzzyController& middle,
                   double a4);
  void RecordEntry(int nodeId, const TFuzzyController& controller, double remoteDemand,
                   double localDemand, double attraction, int aggregation);
  void MarkCandidates(const TDecisionModel& model);
  void RecordStage(int k, int stage, const TFuzzyController& controller, double first,
                   double second, double output, int aggregation);
  void FinishMigration(double threshold, int previousTarget, int answer);
  void FinishReplication(double threshold, const int* ids, int count);

  TDecisionRecord* Record;
  std::vector<TEntryRecord*> CandidateEntries;
};

// A stage just evaluated on `controller`: the inputs and result given, and the firing degree
// of each of its rules under `aggregation`, read from the premises the evaluation set.
TStageRecord ReadStage(const TFuzzyController& controller, double first, double second,
                       double output, int aggregation);
