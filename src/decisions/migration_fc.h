#pragma once

#include <array>
#include <memory>

#include "decisions/decision_model.h"
#include "decisions/decision_record.h"
#include "decisions/model_centres.h"

// A fragment's migration decision model: three chained fuzzy controllers (remote attraction,
// local repulsion, migration force) and a power law on the fragment's mobility, followed by a
// capacity filter and a score that picks the node the fragment should move to.
class TMigrationFC : public TDecisionModel {
 public:
  explicit TMigrationFC(TFragment* fragment);
  ~TMigrationFC();

  std::unique_ptr<TFuzzyController> RepulsionController;
  double A4 = DefaultMigrationA4;
  // The term centres Build makes the variables of; SetCentre changes one and builds again.
  TMigrationCentres Centres = DefaultMigrationCentres;
  double LocalLoad = 0.0;
  std::array<double, CandidateCapacity> RemoteLoad{};
  double Mobility = 0.0;
  std::array<std::unique_ptr<TFuzzySet>, CandidateCapacity> RepulsionSets;
  std::array<double, CandidateCapacity> Repulsion{};
  int Target = -1;  // last chosen node id; kept between decisions

  // The default rule table, stage 1 first.
  static std::array<TRuleTableEntry, RuleTableSize> DefaultRuleTable();
  // The operators of stages 1 to 3 a new model decides with.
  static std::array<TFuzzyOperators, 3> DefaultDecisionOperators();

  // Recreates the variables, terms and rules from the centres and the rule table.
  void Build();
  void SetCentre(TMigrationCentre which, int value);
  // Output term of entry (0..8) of stage (1..3); ignored for a stage, entry or term that does
  // not exist (stages 1 and 2 have three output terms, stage 3 five).
  void SetOutputTerm(int stage, int entry, int term);
  void SetA4(double value);

  // Stage 2 into a slot (0..15); a slot outside the arrays stores nothing and gives NoValue.
  double EvaluateRepulsion(int slot, double localLoad, double remoteLoad,
                           const TFuzzyOperators& operators);
  double EvaluateRecommendation(int slot, double force, double mobility);

  // The id of the node the fragment should migrate to, or -1 to stay. With a record, the
  // decision is also written into it (see decision_record.h); the answer is the same.
  int ChooseMigrationTarget(TDecisionRecord* record = nullptr);

 private:
  void ReleaseBuild();
};
