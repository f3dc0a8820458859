#pragma once

#include <array>
#include <memory>
#include <vector>

#include "decisions/rule_table_entry.h"
#include "fuzzy/fuzzy_controller.h"
#include "fuzzy/fuzzy_operators.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/fuzzy_variable.h"

class TFragment;

// What the migration and the replication decision models have in common: the attraction stage
// evaluated per demand entry, the force stage evaluated per candidate, the 27-entry rule table,
// the demand and candidate arrays, and the variables and rules the last Build made. Each model
// adds its own middle stage, its centres and its choice of targets.
class TDecisionModel {
 public:
  static constexpr int EntryCapacity = 256;
  static constexpr int CandidateCapacity = 16;
  static constexpr int RuleTableSize = 27;  // 9 entries per stage, stage 1 first

  TDecisionModel(const TDecisionModel&) = delete;
  TDecisionModel& operator=(const TDecisionModel&) = delete;

  std::unique_ptr<TFuzzyController> AttractionController;
  std::unique_ptr<TFuzzyController> ForceController;
  std::array<TRuleTableEntry, RuleTableSize> RuleTable;
  // The operators the model's own decisions evaluate stages 1 to 3 with (the editors choose
  // their own for the display); each model starts with its fixed defaults.
  std::array<TFuzzyOperators, 3> DecisionOperators;
  int EntryCount = 0;
  int CandidateCount = 0;
  std::array<double, EntryCapacity> RemoteDemand{};
  double LocalDemand = 0.0;
  std::array<int, EntryCapacity> EntryNodeIds;
  std::array<int, CandidateCapacity> CandidateNodeIds;
  std::array<std::unique_ptr<TFuzzySet>, EntryCapacity> AttractionSets;
  std::array<double, EntryCapacity> Attraction{};
  // One past the last position of RemoteDemand, Attraction and AttractionSets the model's own
  // steps may have written since SelectCandidates last cleared the positions past the
  // candidates: with EntryCount it bounds what the next clearing has to clear.
  int EntriesWrittenEnd = 0;
  std::array<std::unique_ptr<TFuzzySet>, CandidateCapacity> ForceSets;
  std::array<double, CandidateCapacity> Force{};
  std::array<double, CandidateCapacity> Recommendation{};
  TFragment* Fragment = nullptr;  // the owning fragment (not owned), or null

  // What the last Build made: the seven variables with their terms (shared with every model
  // of the same centres, never changed) and the 27 rules.
  std::vector<std::shared_ptr<const TVariable>> Variables;
  std::vector<std::unique_ptr<TFuzzyRule>> Rules;

  // Stage 1 into a slot (0..255); a slot outside the arrays stores nothing and gives NoValue.
  double EvaluateAttraction(int slot, double remoteDemand, double localDemand,
                            const TFuzzyOperators& operators);
  // Stage 3 into a slot (0..15); a slot outside the arrays stores nothing and gives NoValue.
  double EvaluateForce(int slot, double attraction, double second,
                       const TFuzzyOperators& operators);

 protected:
  TDecisionModel(TFragment* fragment, const std::array<TRuleTableEntry, RuleTableSize>& table);
  ~TDecisionModel() = default;

  // Stores the output term of entry (0..8) of stage (1..3) and tells whether it did: a stage,
  // entry or term that does not exist is ignored (stages 1 and 2 have three output terms,
  // stage 3 five). The model rebuilds after a stored term.
  bool StoreOutputTerm(int stage, int entry, int term);

  // Lets go of everything the last Build made, the middle stage's controller included; the
  // caller first drops the middle stage's composed sets.
  void ReleaseStages(TFuzzyController& middleController);

  // The shared variable over 0..100 % with three or five terms placed by the centre, held by
  // Variables.
  const TVariable* AddTermVariable(const char* name, int termCount, int centre);

  // A variable of a stage to build: its name and the centre of its terms.
  struct TStageVariable {
    const char* Name;
    int Centre;
  };
  // The variables of a two-input stage.
  struct TStageVariables {
    const TVariable* First;
    const TVariable* Second;
    const TVariable* Output;
  };
  // Adds a two-input stage whose inputs and output carry three terms each, and wires it into
  // the controller.
  TStageVariables AddThreeTermStage(TFuzzyController& controller, TStageVariable first,
                                    TStageVariable second, TStageVariable output);

  // The power law of stage 4: force scaled by (input / 100) ^ a4, all in percent.
  static double PowerLawRecommendation(double force, double input, double a4);
};
