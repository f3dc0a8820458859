#pragma once

#include <array>
#include <memory>

#include "decisions/decision_model.h"
#include "decisions/decision_record.h"
#include "decisions/model_centres.h"
#include "model/fragment_decisions.h"

// A fragment's replication decision model: three chained fuzzy controllers (attraction per
// other node, dampening once per decision from the fragment's update ratio and availability,
// replication force per candidate) and a constant power-law factor, followed by the capacity
// filter and a score that favours distant nodes. Every candidate whose score reaches the
// replication threshold is chosen.
class TReplicationFC : public TDecisionModel {
 public:
  static constexpr int TargetListSize = TFragmentDecisions::MaxReplicationTargets;
  // Stage 4 holds the link delay at 50 %.
  static constexpr double LinkDelay = 50.0;

  using TTargetList = TFragmentDecisions::TReplicationTargets;

  // The fragment may be null: the replication editor keeps a model of its own.
  explicit TReplicationFC(TFragment* fragment);
  ~TReplicationFC();

  std::unique_ptr<TFuzzyController> DampeningController;
  double A4 = DefaultReplicationA4;
  // The term centres Build makes the variables of; SetCentre changes one and builds again.
  TReplicationCentres Centres = DefaultReplicationCentres;
  double UpdateLevel = 0.0;
  double Availability = 0.0;
  std::unique_ptr<TFuzzySet> DampeningSet;
  double Dampening = 0.0;

  static std::array<TRuleTableEntry, RuleTableSize> DefaultRuleTable();
  // The operators of stages 1 to 3 a new model decides with.
  static std::array<TFuzzyOperators, 3> DefaultDecisionOperators();

  void Build();
  void SetCentre(TReplicationCentre which, int value);
  // Output term of entry (0..8) of stage (1..3); ignored for a stage, entry or term that does
  // not exist (stages 1 and 2 have three output terms, stage 3 five).
  void SetOutputTerm(int stage, int entry, int term);
  void SetA4(double value);

  double EvaluateDampening(double updateLevel, double availability,
                           const TFuzzyOperators& operators);
  double EvaluateRecommendation(int slot, double force);

  // Writes the id of every node that should receive a replica into ids, from the first
  // position on (the caller fills the list with -1 beforehand). With a record, the decision is
  // also written into it (see decision_record.h); the answer is the same.
  void ChooseReplicationTarget(TTargetList& ids, TDecisionRecord* record = nullptr);

 private:
  void ReleaseBuild();
};
