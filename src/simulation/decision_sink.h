#pragma once

#include "decisions/decision_record.h"

// Sees every migration and replication decision of a simulation's self-organization, once the
// step has carried it out (TSimulation::DecisionSink). Attaching one changes no result: the
// models only write what they compute anyway into the record. Without one the decisions write
// nothing.
class TDecisionSink {
 public:
  virtual ~TDecisionSink() = default;
  // A finished decision: where and when it was made, what the model saw and answered, and what
  // the step did (MigratedTo, ReplicatedTo, each entry's Done).
  virtual void Decided(const TDecisionRecord& record) = 0;

  // The record the next decision is written into, kept so its storage is reused.
  TDecisionRecord Scratch;
};
