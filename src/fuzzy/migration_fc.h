#pragma once

#include <array>
#include <memory>
#include <vector>

#include "fuzzy/fuzzy_controller.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/fuzzy_variable.h"
#include "fuzzy/rule_table_entry.h"

class TFragment;

// Which centre SetCentre changes.
enum class TMigrationCentre {
  RemoteDemand,
  RemoteAttraction,
  LocalDemand,
  MigrationForce,
  LocalLoad,
  LocalRepulsion,
  RemoteLoad
};

// A fragment's migration decision model: three chained fuzzy controllers (remote attraction,
// local repulsion, migration force) and a power law on the fragment's mobility, followed by a
// capacity filter and a score that picks the node the fragment should move to.
class TMigrationFC {
 public:
  static constexpr int EntryCapacity = 256;
  static constexpr int CandidateCapacity = 16;
  static constexpr int RuleTableSize = 27;  // 9 entries per stage, stage 1 first

  explicit TMigrationFC(TFragment* fragment);
  TMigrationFC(const TMigrationFC&) = delete;
  TMigrationFC& operator=(const TMigrationFC&) = delete;
  ~TMigrationFC();

  std::unique_ptr<TFuzzyController> AttractionController;
  std::unique_ptr<TFuzzyController> RepulsionController;
  std::unique_ptr<TFuzzyController> ForceController;
  double A4 = 0.33;
  int RemoteDemandCentre = 50;
  int RemoteAttractionCentre = 50;
  int LocalDemandCentre = 50;
  int MigrationForceCentre = 75;
  int LocalLoadCentre = 75;
  int LocalRepulsionCentre = 50;
  int RemoteLoadCentre = 75;
  std::array<TRuleTableEntry, RuleTableSize> RuleTable;
  int EntryCount = 0;
  int CandidateCount = 0;
  std::array<double, EntryCapacity> RemoteDemand{};
  double LocalDemand = 0.0;
  double LocalLoad = 0.0;
  std::array<double, CandidateCapacity> RemoteLoad{};
  double Mobility = 0.0;
  std::array<int, EntryCapacity> EntryNodeIds;
  std::array<int, CandidateCapacity> CandidateNodeIds;
  std::array<std::unique_ptr<TFuzzySet>, EntryCapacity> AttractionSets;
  std::array<double, EntryCapacity> Attraction{};
  std::array<std::unique_ptr<TFuzzySet>, CandidateCapacity> RepulsionSets;
  std::array<double, CandidateCapacity> Repulsion{};
  std::array<std::unique_ptr<TFuzzySet>, CandidateCapacity> ForceSets;
  std::array<double, CandidateCapacity> Force{};
  std::array<double, CandidateCapacity> Recommendation{};
  int Target = -1;                // last chosen node id; kept between decisions
  TFragment* Fragment = nullptr;  // the owning fragment (not owned)

  // What the last Build made: the seven variables with their terms and the 27 rules.
  std::vector<std::unique_ptr<TVariable>> Variables;
  std::vector<std::unique_ptr<TFuzzyRule>> Rules;

  // The default rule table, stage 1 first.
  static std::array<TRuleTableEntry, RuleTableSize> DefaultRuleTable();

  // Recreates the variables, terms and rules from the centres and the rule table.
  void Build();
  void SetCentre(TMigrationCentre which, int value);
  // Output term of entry (0..8) of stage (1..3); ignored for a stage, entry or term that does
  // not exist (stages 1 and 2 have three output terms, stage 3 five).
  void SetOutputTerm(int stage, int entry, int term);
  void SetA4(double value);

  // Stage evaluations into a slot (0..255 for attraction, 0..15 otherwise); a slot outside the
  // arrays stores nothing and gives NoValue.
  double EvaluateAttraction(int slot, double remoteDemand, double localDemand, int aggregation,
                            int correlation, int alphaCut, int composition, int defuzzification);
  double EvaluateRepulsion(int slot, double localLoad, double remoteLoad, int aggregation,
                           int correlation, int alphaCut, int composition, int defuzzification);
  double EvaluateForce(int slot, double attraction, double repulsion, int aggregation,
                       int correlation, int alphaCut, int composition, int defuzzification);
  double EvaluateRecommendation(int slot, double force, double mobility);

  // The id of the node the fragment should migrate to, or -1 to stay.
  int ChooseMigrationTarget();

 private:
  void ReleaseBuild();
};
