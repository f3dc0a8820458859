#pragma once

#include <memory>

#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "model/fragment_decisions.h"

// A primary fragment's two fuzzy decision models: whether and where it moves, whether and where
// it is copied.
class TFuzzyDecisions final : public TFragmentDecisions {
 public:
  explicit TFuzzyDecisions(TFragment* fragment) : Migration(fragment), Replication(fragment) {}

  int ChooseMigrationTarget() override { return Migration.ChooseMigrationTarget(); }
  void ChooseReplicationTargets(TReplicationTargets& targets) override {
    Replication.ChooseReplicationTarget(targets);
  }

  TMigrationFC Migration;
  TReplicationFC Replication;
};

// A fragment's fuzzy decision models, each with its fixed defaults.
std::unique_ptr<TFuzzyDecisions> MakeFuzzyDecisions(TFragment& fragment);

// The factory of MakeFuzzyDecisions, the one every network is given unless a run asks for
// another (which may wrap this one and configure the models it makes).
std::shared_ptr<const TDecisionModelFactory> FuzzyDecisionModels();

// A fragment's fuzzy models, or null for a fragment without models (a replica) or with models of
// another kind.
TFuzzyDecisions* FuzzyDecisionsOf(const TFragment& fragment);
inline TMigrationFC* MigrationModel(const TFragment& fragment) {
  TFuzzyDecisions* decisions = FuzzyDecisionsOf(fragment);
  return decisions != nullptr ? &decisions->Migration : nullptr;
}
inline TReplicationFC* ReplicationModel(const TFragment& fragment) {
  TFuzzyDecisions* decisions = FuzzyDecisionsOf(fragment);
  return decisions != nullptr ? &decisions->Replication : nullptr;
}

// A fragment's decisions, also written into `record` when one is given and the models are the
// fuzzy ones (decision_record.h); models of another kind decide unrecorded, leaving the record
// incomplete. Without a record these are the plain calls of the interface.
int ChooseMigrationTarget(TFragmentDecisions& decisions, TDecisionRecord* record);
void ChooseReplicationTargets(TFragmentDecisions& decisions,
                              TFragmentDecisions::TReplicationTargets& targets,
                              TDecisionRecord* record);
