#pragma once

#include <array>
#include <memory>
#include <vector>

#include "decisions/rule_table_entry.h"
#include "fuzzy/fuzzy_operators.h"

class TVariable;

// What one decision of a fragment's migration or replication model saw and concluded, written
// only when a caller hands the decision a record: every stage's crisp inputs and result with
// the firing degree of each of its nine rules, every candidate with its checks and score, and
// the answer. It also keeps what a stage needs to be worked again for a plot (the model's
// variables, rule table and operators at the time), so nothing has to be read back from the
// model later, when its arrays hold another decision.

enum class TDecisionKind { Migration, Replication };

// One evaluation of a two-input stage.
struct TStageRecord {
  static constexpr int RuleCount = 9;

  double First = 0.0;  // crisp inputs, in the variables' units
  double Second = 0.0;
  double Output = 0.0;  // crisp result; NoValue when the stage inferred nothing
  // Firing degree of each rule, in rule order LL, LM, LH, ML, ... HH (first input named first).
  std::array<double, RuleCount> Degrees{};
  bool operator==(const TStageRecord&) const = default;
};

// What the choice made of a candidate. Only a candidate that passes every check is scored.
enum class TCandidateCheck {
  NotChecked,  // the choice ended before it (a full answer list)
  Scored,      // passed every check and was scored
  Missing,     // its node no longer exists
  OwnNode,     // it is the fragment's own node
  Loaded,      // storage or processor utilization above the load limit
  NoRoom,      // storage or processor capacity too small for the fragment
};

// A demand entry of another node: stage 1 for that node, and, when its attraction made it a
// candidate, the rest of the chain and the choice.
struct TEntryRecord {
  int NodeId = -1;
  TStageRecord Attraction;  // stage 1: remote demand, local demand -> attraction
  bool Candidate = false;   // the attraction reached the candidate limit
  // Candidates only:
  TStageRecord Second;  // stage 2 (migration: local load, remote load -> repulsion; replication:
                        // the decision's one dampening stage)
  TStageRecord Force;   // stage 3: attraction, stage-2 result -> force
  double Stage4Input = 0.0;     // mobility (migration) or the held link delay (replication)
  double Recommendation = 0.0;  // stage 4
  TCandidateCheck Check = TCandidateCheck::NotChecked;
  double ScoreInput = 0.0;  // the node's connectivity (migration) or delay (replication)
  double Score = 0.0;       // scored candidates only
  bool Chosen = false;      // the node is (one of) the model's answer
  bool Done = false;        // the step carried the answer out on this node
};

struct TDecisionRecord {
  // Variables of the chain: stage 1 first, second, output; stage 2 the same; the force.
  static constexpr int VariableCount = 7;
  static constexpr int RuleTableSize = 27;

  TDecisionKind Kind = TDecisionKind::Migration;
  // Where and when it decided (written by whoever asks the model).
  int Tick = 0;
  int NodeId = -1;
  int FragmentId = 0;

  // Demand entries of other nodes, in entry order.
  std::vector<TEntryRecord> Entries;
  double LocalDemand = 0.0;
  // Replication: the one stage-2 evaluation (update level, availability -> dampening).
  TStageRecord SharedSecond;
  double Threshold = 0.0;
  // Migration: the target kept from earlier decisions, and the answer (-1: stay).
  int PreviousTarget = -1;
  int Target = -1;
  // Replication: the nodes the model answered, in order.
  std::vector<int> Targets;
  // What the step did about the answer: the node migrated to (-1 none), the nodes a copy was
  // made on.
  int MigratedTo = -1;
  std::vector<int> ReplicatedTo;
  // The decision finished: a model that failed part-way leaves an incomplete record.
  bool Complete = false;

  // The model's parameters at the time, for working a stage again.
  std::array<std::shared_ptr<const TVariable>, VariableCount> Variables;
  std::array<TRuleTableEntry, RuleTableSize> RuleTable;
  std::array<TFuzzyOperators, 3> Operators;
  double A4 = 0.0;

  // Starts a record for a new decision, keeping the storage of the last one.
  void Reset(TDecisionKind kind);
  // The candidate entries, in candidate order.
  std::vector<const TEntryRecord*> Candidates() const;
  // The first input, second input and output variable of stage 0, 1 or 2 (null outside).
  std::array<const TVariable*, 3> StageVariables(int stage) const;
};
