/*
 * Checks the record a migration or replication decision fills when it is handed one: per-node
 * entries, their stage inputs and outputs, the checks, scores and choice. A small network is built
 * for each test, which then sets demand entries, loads and thresholds before it lets the
 * fragment's two models decide. What the record says is compared with the model's own arrays and
 * with fixed numbers. Further tests show that recording leaves the decision unchanged, that a
 * record can be reused, and that a recorded stage can be worked again from the record alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "decisions/decision_record.h"
#include "decisions/decision_replay.h"
#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/no_value.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"

namespace {

// Four nodes, 1 -(10)- 2 -(50)- 3 and 4 without links; the fragment under test is the first on
// node 1, whose load is high. Demand entries and loads are set directly.
class DecisionRecordTest : public ::testing::Test {
 protected:
  TSimulationSettings Settings;
  TRandom Random;
  // Takes Settings and Random, so it must stay declared after them: members are built in
  // declaration order. Thresholds a test changes later in Settings still reach the decisions.
  TNetwork Network{Settings, Random, FuzzyDecisionModels(), TNetwork::TContent::Empty};
  // Indexed by node id, so slot 0 stays null.
  TNode* Nodes[5] = {};
  TFragment* Fragment = nullptr;

  void SetUp() override {
    for (int id = 1; id <= 4; ++id) Nodes[id] = Network.AddNode(40 * id, 40);
    Network.AddLink(Nodes[1], Nodes[2])->SetDelay(10);
    Network.AddLink(Nodes[2], Nodes[3])->SetDelay(50);
    for (int id = 1; id <= 4; ++id) SetLoad(id, 10);
    // Must follow the loop, which gives node 1 the low load of the others.
    SetLoad(1, 90);
    Fragment = Nodes[1]->Fragments()[0].get();
  }
  void SetLoad(int id, float utilization, float storage = 10) {
    Nodes[id]->Utilization = utilization;
    Nodes[id]->StorageUtilization = storage;
    Nodes[id]->ProcessorUtilization = 10;
  }
  TMigrationFC& Migration() { return *MigrationModel(*Fragment); }
  TReplicationFC& Replication() { return *ReplicationModel(*Fragment); }

  // Runs a replication decision, with a null record for an unrecorded one. Slots are preset to -1,
  // and those still at -1 afterwards are dropped, so an empty result means no target was chosen.
  std::vector<int> Replicate(TDecisionRecord* record) {
    TReplicationFC::TTargetList ids;
    ids.fill(-1);
    Replication().ChooseReplicationTarget(ids, record);
    std::vector<int> chosen;
    for (int id : ids)
      if (id != -1) chosen.push_back(id);
    return chosen;
  }
};

// Null when the node has no entry. The pointer leads into the record's own list, so it must not be
// kept once that record is used for another decision.
const TEntryRecord* EntryOf(const TDecisionRecord& record, int nodeId) {
  for (const TEntryRecord& entry : record.Entries)
    if (entry.NodeId == nodeId) return &entry;
  return nullptr;
}

TEST_F(DecisionRecordTest, MigrationRecordShowsEveryEntryCheckAndTheAnswer) {
  // Node 2 attracts and is chosen, node 3 attracts but is full, node 4 attracts too little.
  Fragment->DemandEntries = {{1, 20, 0}, {2, 80, 0}, {3, 90, 0}, {4, 30, 0}};
  // Only the storage load is raised, to 96; utilization stays at 10, so the Loaded check below
  // comes from storage.
  SetLoad(3, 10, 96);
  Settings.MigrationThreshold = 0;
  Migration().Target = 4;  // a target left from an earlier decision
  TDecisionRecord record;
  const int answer = Migration().ChooseMigrationTarget(&record);

  EXPECT_EQ(answer, 2);
  EXPECT_TRUE(record.Complete);
  EXPECT_EQ(record.Kind, TDecisionKind::Migration);
  EXPECT_EQ(record.Target, 2);
  EXPECT_EQ(record.PreviousTarget, 4);
  EXPECT_EQ(record.LocalDemand, 20);
  ASSERT_EQ(record.Entries.size(), 3u);  // the own node's entry is no candidate for anything

  const TEntryRecord& two = *EntryOf(record, 2);
  EXPECT_TRUE(two.Candidate);
  EXPECT_EQ(two.Attraction.First, 80);
  EXPECT_EQ(two.Attraction.Second, 20);
  // The same 80 against 20 gives 72 in the migration stage tests.
  EXPECT_EQ(two.Attraction.Output, 72);
  EXPECT_EQ(two.Second.First, 90);  // own load
  EXPECT_EQ(two.Second.Second, 10);
  // The model's arrays are indexed by candidate, not by node id: node 2 is the first candidate and
  // has slot 0, node 3 has slot 1.
  EXPECT_EQ(two.Second.Output, Migration().Repulsion[0]);
  EXPECT_EQ(two.Force.Output, Migration().Force[0]);
  EXPECT_EQ(two.Recommendation, Migration().Recommendation[0]);
  EXPECT_FLOAT_EQ(two.Stage4Input, Fragment->SizeFactor());
  EXPECT_EQ(two.Check, TCandidateCheck::Scored);
  EXPECT_EQ(two.ScoreInput, Nodes[2]->Connectivity);
  EXPECT_GT(two.Score, 0);
  EXPECT_TRUE(two.Chosen);

  const TEntryRecord& three = *EntryOf(record, 3);
  EXPECT_TRUE(three.Candidate);
  EXPECT_EQ(three.Check, TCandidateCheck::Loaded);
  // Node 3 went through the fuzzy stages as a candidate, but the load check stopped it before
  // scoring, so its score stays 0.
  EXPECT_EQ(three.Score, 0);
  EXPECT_FALSE(three.Chosen);

  const TEntryRecord& four = *EntryOf(record, 4);
  EXPECT_FALSE(four.Candidate);
  EXPECT_LT(four.Attraction.Output, 33);
  // Node 4 keeps its entry but is no candidate: three entries, two candidates.
  EXPECT_EQ(record.Candidates().size(), 2u);
}

TEST_F(DecisionRecordTest, FiringDegreesFollowTheInputTerms) {
  // Remote demand 100 and local demand 0 lie fully in High and Low: only rule HL fires (Zadeh).
  Fragment->DemandEntries = {{1, 0, 0}, {2, 100, 0}};
  TDecisionRecord record;
  Migration().ChooseMigrationTarget(&record);
  ASSERT_EQ(record.Entries.size(), 1u);
  // Rules are numbered 3 * first term + second term, with Low 0, Medium 1 and High 2. High and Low
  // give 3 * 2 + 0 = 6, the seventh place.
  const std::array<double, 9> expected{0, 0, 0, 0, 0, 0, 1, 0, 0};
  EXPECT_EQ(record.Entries[0].Attraction.Degrees, expected);
  EXPECT_EQ(record.Entries[0].Attraction.Output, 100);
}

// What a decision leaves in its model, to compare a recorded decision with a plain one.
struct TModelTrace {
  int Answer = 0;
  int CandidateCount = 0;
  // One flat list in a fixed order: the migration values of each candidate, the replication
  // targets, the dampening, then the replication values. An extra or missing candidate changes the
  // length and so breaks equality.
  std::vector<double> Values;
  // Copies of the samples, so a later decision in the same model cannot alter a trace already
  // taken.
  std::vector<std::array<double, TFuzzySet::SampleCount>> Sets;
  bool operator==(const TModelTrace&) const = default;
};

TEST_F(DecisionRecordTest, RecordingChangesNeitherAnswerNorModel) {
  Fragment->DemandEntries = {{1, 20, 0}, {2, 80, 0}, {3, 70, 0}, {4, 85, 0}};
  Settings.MigrationThreshold = 0;
  Settings.ReplicationThreshold = 40;
  Network.ComputeShortestPaths();
  auto decide = [&](bool recorded) {
    TDecisionRecord record;
    TModelTrace trace;
    // Both runs must start from the same target, as the first run may leave its answer in the
    // model.
    Migration().Target = -1;
    trace.Answer = Migration().ChooseMigrationTarget(recorded ? &record : nullptr);
    const TMigrationFC& m = Migration();
    trace.CandidateCount = m.CandidateCount;
    for (int k = 0; k < m.CandidateCount; ++k) {
      trace.Values.insert(trace.Values.end(), {m.Attraction[k], m.Repulsion[k], m.Force[k],
                                               m.Recommendation[k], m.RemoteDemand[k]});
      for (const auto* set :
           {m.AttractionSets[k].get(), m.RepulsionSets[k].get(), m.ForceSets[k].get()})
        trace.Sets.push_back(set->Samples);
    }
    for (int id : Replicate(recorded ? &record : nullptr)) trace.Values.push_back(id);
    const TReplicationFC& r = Replication();
    trace.Values.push_back(r.Dampening);
    for (int k = 0; k < r.CandidateCount; ++k)
      trace.Values.insert(trace.Values.end(), {r.Attraction[k], r.Force[k], r.Recommendation[k]});
    return trace;
  };
  const TModelTrace plain = decide(false);
  // Guards against an empty comparison: without candidates the two traces would agree while
  // showing nothing about the stages.
  ASSERT_GE(plain.CandidateCount, 2);
  EXPECT_EQ(decide(true), plain);
}

TEST_F(DecisionRecordTest, ReplicationRecordScoresByDelay) {
  // Equal demand at nodes 2 and 3 leaves the path delay to separate their scores.
  Fragment->DemandEntries = {{1, 20, 0}, {2, 80, 0}, {3, 80, 0}};
  Fragment->UpdateRatio = 25;
  Network.ComputeShortestPaths();
  // Node 2 lies 10 away, node 3 60: with a threshold between their scores only node 3 is chosen.
  TDecisionRecord probe;
  // Too high for either score, so nothing is chosen, yet the entries are still scored and can be
  // read from the probe.
  Settings.ReplicationThreshold = 1000;
  EXPECT_TRUE(Replicate(&probe).empty());
  const TEntryRecord& near = *EntryOf(probe, 2);
  const TEntryRecord& far = *EntryOf(probe, 3);
  EXPECT_EQ(near.ScoreInput, 10);
  // The delays along the path add up: 10 from node 1 to 2 and 50 from 2 to 3.
  EXPECT_EQ(far.ScoreInput, 60);
  EXPECT_EQ(near.Stage4Input, TReplicationFC::LinkDelay);
  // The farther node scores higher. The midpoint below separates the two only if this holds, hence
  // the assertion.
  ASSERT_LT(near.Score, far.Score);

  Settings.ReplicationThreshold = (near.Score + far.Score) / 2;
  TDecisionRecord record;
  EXPECT_EQ(Replicate(&record), std::vector<int>{3});
  EXPECT_EQ(record.Kind, TDecisionKind::Replication);
  EXPECT_EQ(record.Threshold, Settings.ReplicationThreshold);
  EXPECT_EQ(record.SharedSecond.First, 25);
  EXPECT_EQ(record.SharedSecond.Output, Replication().Dampening);
  EXPECT_FALSE(EntryOf(record, 2)->Chosen);
  EXPECT_TRUE(EntryOf(record, 3)->Chosen);
  // Every candidate carries the decision's one stage 2.
  EXPECT_EQ(EntryOf(record, 2)->Second, record.SharedSecond);
  // Replication can choose several nodes, so its choice is read from the Chosen flags and Target
  // stays -1.
  EXPECT_EQ(record.Target, -1);
}

TEST_F(DecisionRecordTest, AFragmentWithoutRemoteDemandRecordsNoEntries) {
  Fragment->DemandEntries = {{1, 60, 0}};
  // Set here so that the expected -1 does not rest on the model's starting value.
  Migration().Target = -1;
  TDecisionRecord record;
  EXPECT_EQ(Migration().ChooseMigrationTarget(&record), -1);
  EXPECT_TRUE(record.Complete);
  EXPECT_TRUE(record.Entries.empty());
  EXPECT_EQ(record.Target, -1);
  // A record is emptied for the next decision.
  Fragment->DemandEntries = {{1, 20, 0}, {2, 80, 0}};
  Migration().ChooseMigrationTarget(&record);
  EXPECT_EQ(record.Entries.size(), 1u);
  Fragment->DemandEntries = {{1, 60, 0}};
  Migration().ChooseMigrationTarget(&record);
  EXPECT_TRUE(record.Entries.empty());
}

// A recorded stage worked again gives the decision's own composed set, result and degrees, for
// both models and every stage, also after the model has decided again.
TEST_F(DecisionRecordTest, ReplayRepeatsEveryRecordedStage) {
  Fragment->DemandEntries = {{1, 20, 0}, {2, 80, 0}, {3, 90, 0}};
  Fragment->UpdateRatio = 40;
  Settings.MigrationThreshold = 0;
  TDecisionRecord migration;
  TDecisionRecord replication;
  Migration().ChooseMigrationTarget(&migration);
  Replicate(&replication);
  const auto candidates = migration.Candidates();
  ASSERT_EQ(candidates.size(), 2u);
  // Slot 1 is the second candidate, node 3. The comparison has to come before the model decides
  // again below.
  const TFuzzySet& modelForce = *Migration().ForceSets[1];
  TStageReplay force = ReplayStage(migration, 2, candidates[1]->Force);
  ASSERT_NE(force.Composed, nullptr);
  EXPECT_EQ(force.Composed->Samples, modelForce.Samples);

  // With the own node's demand alone the models decide on other input, so the replays that follow
  // cannot lean on the results of the recorded decisions.
  Fragment->DemandEntries = {{1, 90, 0}};
  Migration().ChooseMigrationTarget();
  Replicate(nullptr);
  for (const TDecisionRecord* record : {&migration, &replication}) {
    for (const TEntryRecord* entry : record->Candidates()) {
      const TStageRecord* stages[3] = {&entry->Attraction, &entry->Second, &entry->Force};
      for (int s = 0; s < 3; ++s) {
        // Stages are counted from 0 here, while the failure text counts them from 1.
        const TStageReplay replay = ReplayStage(*record, s, *stages[s]);
        EXPECT_EQ(replay.Output, stages[s]->Output) << "stage " << s + 1;
        EXPECT_EQ(replay.Degrees, stages[s]->Degrees) << "stage " << s + 1;
        EXPECT_NE(replay.Composed, nullptr);
      }
    }
  }
  // Index 3 lies past the three fuzzy stages, 0 to 2, and yields NoValue instead of a result.
  EXPECT_EQ(ReplayStage(migration, 3, candidates[0]->Force).Output, NoValue);
}

}  // namespace
