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
enum class TReplicationCentre {
  RemoteDemand,
  Attraction,
  LocalDemand,
  ReplicationForce,
  UpdateLevel,
  Dampening,
  Availability
};

// A fragment's replication decision model: three chained fuzzy controllers (attraction per
// other node, dampening once per decision from the fragment's update ratio and availability,
// replication force per candidate) and a constant power-law factor, followed by the capacity
// filter and a score that favours distant nodes. Every candidate whose score reaches the
// replication threshold is chosen.
class TReplicationFC {
 public:
  static constexpr int EntryCapacity = 256;
  static constexpr int CandidateCapacity = 16;
  static constexpr int RuleTableSize = 27;
  static constexpr int TargetListSize = 9;
  // Stage 4 holds the link delay at 50 %.
  static constexpr double LinkDelay = 50.0;

  using TTargetList = std::array<int, TargetListSize>;

  // The fragment may be null: the replication editor keeps a model of its own.
  explicit TReplicationFC(TFragment* fragment);
  TReplicationFC(const TReplicationFC&) = delete;
  TReplicationFC& operator=(const TReplicationFC&) = delete;
  ~TReplicationFC();

  std::unique_ptr<TFuzzyController> AttractionController;
  std::unique_ptr<TFuzzyController> DampeningController;
  std::unique_ptr<TFuzzyController> ForceController;
  double A4 = 0.15;
  int RemoteDemandCentre = 50;
  int AttractionCentre = 50;
  int LocalDemandCentre = 50;
  int ReplicationForceCentre = 55;
  int UpdateLevelCentre = 25;
  int DampeningCentre = 50;
  int AvailabilityCentre = 40;
  std::array<TRuleTableEntry, RuleTableSize> RuleTable;
  int EntryCount = 0;
  int CandidateCount = 0;
  std::array<double, EntryCapacity> RemoteDemand{};
  double LocalDemand = 0.0;
  double UpdateLevel = 0.0;
  double Availability = 0.0;
  std::array<int, EntryCapacity> EntryNodeIds;
  std::array<int, CandidateCapacity> CandidateNodeIds;
  std::array<std::unique_ptr<TFuzzySet>, EntryCapacity> AttractionSets;
  std::array<double, EntryCapacity> Attraction{};
  std::unique_ptr<TFuzzySet> DampeningSet;
  double Dampening = 0.0;
  std::array<std::unique_ptr<TFuzzySet>, CandidateCapacity> ForceSets;
  std::array<double, CandidateCapacity> Force{};
  std::array<double, CandidateCapacity> Recommendation{};
  TFragment* Fragment = nullptr;  // the owning fragment (not owned), or null

  // What the last Build made: the seven variables with their terms and the 27 rules.
  std::vector<std::unique_ptr<TVariable>> Variables;
  std::vector<std::unique_ptr<TFuzzyRule>> Rules;

  static std::array<TRuleTableEntry, RuleTableSize> DefaultRuleTable();

  void Build();
  void SetCentre(TReplicationCentre which, int value);
  // Output term of entry (0..8) of stage (1..3); ignored for a stage, entry or term that does
  // not exist (stages 1 and 2 have three output terms, stage 3 five).
  void SetOutputTerm(int stage, int entry, int term);
  void SetA4(double value);

  double EvaluateAttraction(int slot, double remoteDemand, double localDemand, int aggregation,
                            int correlation, int alphaCut, int composition, int defuzzification);
  double EvaluateDampening(double updateLevel, double availability, int aggregation,
                           int correlation, int alphaCut, int composition, int defuzzification);
  double EvaluateForce(int slot, double attraction, double dampening, int aggregation,
                       int correlation, int alphaCut, int composition, int defuzzification);
  double EvaluateRecommendation(int slot, double force);

  // Writes the id of every node that should receive a replica into ids, from the first
  // position on (the caller fills the list with -1 beforehand).
  void ChooseReplicationTarget(TTargetList& ids);

 private:
  void ReleaseBuild();
};
