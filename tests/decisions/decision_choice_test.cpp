/*
 * Runs complete migration and replication decisions on a small network and checks which nodes they
 * choose. The fixture sets loads, demand entries, links and thresholds by hand; a decision then
 * turns the entries into candidates, evaluates the stages for them and applies the threshold, load
 * and capacity conditions. Migration answers one node and remembers it in Target, so several tests
 * reset Target between decisions. Replication fills a list with every node that qualifies. The
 * intermediate arrays of the models stay readable afterwards, and many checks rely on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "decisions/candidates.h"
#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "fuzzy/fuzzy_codes.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"

namespace {

// Three nodes in a row, 1 -(10)- 2 -(50)- 3, and a fourth without links; the fragment under
// test is the first on node 1. Loads and demand entries are set directly, so each case states
// exactly what the decision sees.
class DecisionTest : public ::testing::Test {
 protected:
  // Settings and Random must be declared before Network, because members are constructed in
  // declaration order and Network receives both. Tests change the thresholds here after
  // construction, and the next decision follows the new value.
  TSimulationSettings Settings;
  TRandom Random;
  TNetwork Network{Settings, Random, FuzzyDecisionModels(), TNetwork::TContent::Empty};
  // Indexed by node id, so position 0 stays null. The fixture does not delete these nodes.
  TNode* Nodes[5] = {};
  TFragment* Fragment = nullptr;

  // Connectivity is updated after the links exist. Every node starts at load 10 and node 1 is then
  // raised to 90, which gives the fragment a reason to leave. If a model is missing, the fatal
  // assertion keeps the test body from running, so Migration() and Replication() can dereference
  // without a check.
  void SetUp() override {
    for (int id = 1; id <= 4; ++id) Nodes[id] = Network.AddNode(40 * id, 40);
    Network.AddLink(Nodes[1], Nodes[2])->SetDelay(10);
    Network.AddLink(Nodes[2], Nodes[3])->SetDelay(50);
    for (int id = 1; id <= 4; ++id) {
      Nodes[id]->UpdateConnectivity();
      SetLoad(id, 10);
    }
    SetLoad(1, 90);
    Fragment = Nodes[1]->Fragments()[0].get();
    ASSERT_NE(MigrationModel(*Fragment), nullptr);
    ASSERT_NE(ReplicationModel(*Fragment), nullptr);
  }

  // The default storage and processor loads of 10 stay well under the 95 percent limit, so a test
  // that leaves them out is not affected by it.
  void SetLoad(int id, float utilization, float storage = 10, float processor = 10) {
    Nodes[id]->Utilization = utilization;
    Nodes[id]->StorageUtilization = storage;
    Nodes[id]->ProcessorUtilization = processor;
  }
  // Gives a node the links listed (which need not end there), so its connectivity is what a test
  // needs; the link ends stay as they are.
  static void SetLinks(TNode& node, const std::vector<TLink*>& links) {
    while (!node.Links().empty()) node.DetachLink(node.Links().front());
    // A link may be listed more than once, and each mention is attached again. Tests use this to
    // raise the connectivity of a node without adding links to the network.
    for (TLink* link : links) node.AttachLink(link);
  }
  // An entry starts with the node id and its demand. The entry of the fragment's own node supplies
  // the local demand, the others the remote demands.
  void SetDemands(const std::vector<TDemandEntry>& entries) { Fragment->DemandEntries = entries; }

  TMigrationFC& Migration() { return *MigrationModel(*Fragment); }
  TReplicationFC& Replication() { return *ReplicationModel(*Fragment); }

  // The recommendation a decision computes for its first candidate, found with a threshold no
  // candidate reaches.
  double FirstRecommendation() {
    // The recommendation is stored even when it misses the threshold, so 1000 yields the number
    // while leaving Target alone. The result has meaning only if the demand entries produce at
    // least one candidate. The former threshold is put back before returning.
    const double threshold = Settings.MigrationThreshold;
    Settings.MigrationThreshold = 1000;
    Migration().ChooseMigrationTarget();
    Settings.MigrationThreshold = threshold;
    return Migration().Recommendation[0];
  }

  // Runs one replication decision and returns the chosen ids in list order. The list is filled
  // with -1 first because that value marks a position without a choice, and the loop drops those
  // positions.
  std::vector<int> ReplicationTargets() {
    TReplicationFC::TTargetList ids;
    ids.fill(-1);
    Replication().ChooseReplicationTarget(ids);
    std::vector<int> chosen;
    for (int id : ids)
      if (id != -1) chosen.push_back(id);
    return chosen;
  }
};

TEST_F(DecisionTest, FragmentsOwnModelsReplicasNone) {
  EXPECT_EQ(Migration().Fragment, Fragment);
  EXPECT_EQ(Replication().Fragment, Fragment);
  // Copying a fragment makes a replica, and a replica carries no decision models of its own.
  TFragment replica(*Fragment);
  EXPECT_EQ(MigrationModel(replica), nullptr);
  EXPECT_EQ(ReplicationModel(replica), nullptr);
}

TEST_F(DecisionTest, MigrationStagesForOneCandidate) {
  // Node 1 holds the fragment, so 20 becomes the local demand and 80 the remote demand of the
  // single candidate, node 2.
  SetDemands({{1, 20, 0}, {2, 80, 0}});
  Migration().ChooseMigrationTarget();
  TMigrationFC& model = Migration();
  EXPECT_EQ(model.EntryCount, 2);
  EXPECT_EQ(model.EntryNodeIds[0], 1);
  EXPECT_EQ(model.EntryNodeIds[1], 2);
  EXPECT_EQ(model.LocalDemand, 20);
  ASSERT_EQ(model.CandidateCount, 1);
  EXPECT_EQ(model.CandidateNodeIds[0], 2);
  EXPECT_EQ(model.RemoteDemand[0], 80);
  EXPECT_EQ(model.Attraction[0], 72);
  EXPECT_NE(model.AttractionSets[0], nullptr);
  EXPECT_EQ(model.AttractionSets[1], nullptr);  // positions past the candidates are cleared
  EXPECT_EQ(model.Attraction[1], 0);
  EXPECT_EQ(model.LocalLoad, 90);
  EXPECT_EQ(model.RemoteLoad[0], 10);
  // Comes from the local load 90 against the remote load 10, both set in SetUp.
  EXPECT_EQ(model.Repulsion[0], 79);
  EXPECT_NE(model.RepulsionSets[0], nullptr);
  // Repeats the calculation in slot 5 so that the results of the decision in slot 0 are not
  // overwritten before they are compared.
  EXPECT_EQ(model.Force[0],
            model.EvaluateForce(
                5, 72, 79,
                TFuzzyOperators{Aggregation::Product, Correlation::Truncate, AlphaCut::Strong,
                                Composition::BoundedSum, Defuzzification::NearEdge}));
  EXPECT_NE(model.ForceSets[0], nullptr);
  EXPECT_FLOAT_EQ(model.Mobility, Fragment->SizeFactor());
  EXPECT_DOUBLE_EQ(model.Recommendation[0],
                   model.EvaluateRecommendation(5, model.Force[0], model.Mobility));
}

TEST_F(DecisionTest, CandidatesNeedAnAttractionOfThirtyThree) {
  TMigrationFC& model = Migration();
  model.EntryCount = 5;
  const int ids[] = {2, 1, 3, 4, 5};
  // Entry 0 just misses the limit of 33 and entry 4 is far below it. Entry 1 is strong enough but
  // belongs to the own node 1. Entry 2 meets the limit exactly and entry 3 exceeds it, so nodes 3
  // and 4 remain.
  const double attraction[] = {32.99, 80, 33.0, 50, 10};
  for (int i = 0; i < 5; ++i) {
    model.EntryNodeIds[i] = ids[i];
    model.Attraction[i] = attraction[i];
    model.RemoteDemand[i] = 10 * i;
    model.AttractionSets[i] = std::make_unique<TFuzzySet>();
  }
  // Remembering the address shows later that the set itself moved from position 2 to 0 instead of
  // being built anew.
  const TFuzzySet* thirdSet = model.AttractionSets[2].get();
  SelectCandidates(model, 1);  // entry 1 is the fragment's own node
  ASSERT_EQ(model.CandidateCount, 2);
  EXPECT_EQ(model.CandidateNodeIds[0], 3);
  EXPECT_EQ(model.CandidateNodeIds[1], 4);
  EXPECT_EQ(model.Attraction[0], 33.0);
  // The demands were 10 * i, so 20 and 30 prove that entries 2 and 3 moved down together with
  // their ids.
  EXPECT_EQ(model.RemoteDemand[0], 20);
  EXPECT_EQ(model.AttractionSets[0].get(), thirdSet);
  EXPECT_EQ(model.RemoteDemand[1], 30);
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(model.Attraction[i], 0.0);
    EXPECT_EQ(model.RemoteDemand[i], 0.0);
    EXPECT_EQ(model.AttractionSets[i], nullptr);
  }
}

// The clearing past the candidates covers what earlier decisions and evaluations left beyond
// the current entries: the candidates of a decision with more entries, and a slot evaluated past
// EntryCount.
TEST_F(DecisionTest, CandidateSelectionClearsWhatEarlierDecisionsLeft) {
  TMigrationFC& model = Migration();
  model.EntryCount = 4;
  for (int i = 0; i < 4; ++i) {
    // Ids 2 to 5 all differ from the own node. Node 5 does not exist in this network, yet it is
    // selected: the selection goes by attraction and id, without looking up the node.
    model.EntryNodeIds[i] = i + 2;
    model.Attraction[i] = 60;
    model.RemoteDemand[i] = 40;
    model.AttractionSets[i] = std::make_unique<TFuzzySet>();
  }
  SelectCandidates(model, 1);
  ASSERT_EQ(model.CandidateCount, 4);
  // Slot 9 lies beyond the four entries, so clearing that stopped at the entry or candidate count
  // would miss it.
  model.EvaluateAttraction(
      9, 80, 10,
      TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                      Composition::BoundedSum, Defuzzification::NearEdge});
  ASSERT_NE(model.AttractionSets[9], nullptr);
  model.EntryCount = 1;
  model.Attraction[0] = 10;  // below the limit: no candidate this time
  SelectCandidates(model, 1);
  EXPECT_EQ(model.CandidateCount, 0);
  // Twelve positions cover the four former candidates and the separately evaluated slot 9.
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(model.Attraction[i], 0.0);
    EXPECT_EQ(model.RemoteDemand[i], 0.0);
    EXPECT_EQ(model.AttractionSets[i], nullptr);
  }
}

TEST_F(DecisionTest, LocalDemandIsZeroWithoutAnOwnEntry) {
  SetDemands({{1, 20, 0}, {2, 80, 0}});
  Migration().ChooseMigrationTarget();
  EXPECT_EQ(Migration().LocalDemand, 20);
  // The decision before this one left 20 behind, so the test fails if a missing own entry keeps
  // the old value.
  SetDemands({{2, 80, 0}});
  Migration().ChooseMigrationTarget();
  EXPECT_EQ(Migration().LocalDemand, 0);
  // A model without a fragment computes the expected attraction from demand 80 and local demand 0,
  // leaving the model under test untouched.
  TMigrationFC reference(nullptr);
  EXPECT_EQ(Migration().Attraction[0],
            reference.EvaluateAttraction(
                0, 80, 0,
                TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                                Composition::BoundedSum, Defuzzification::NearEdge}));
  EXPECT_NE(Migration().Attraction[0], 72);
}

TEST_F(DecisionTest, RecommendationEqualToTheThresholdSetsTarget) {
  SetDemands({{1, 20, 0}, {2, 80, 0}});
  const double recommendation = FirstRecommendation();
  ASSERT_GT(recommendation, 0);
  // The next double above the recommendation is the tightest threshold that must refuse it, while
  // equality must accept it. The refusal has to come first: once Target is 2, a decision without a
  // new choice would answer 2 as well.
  Settings.MigrationThreshold = std::nextafter(recommendation, 1000.0);
  EXPECT_EQ(Migration().ChooseMigrationTarget(), -1);
  Settings.MigrationThreshold = recommendation;
  EXPECT_EQ(Migration().ChooseMigrationTarget(), 2);
  EXPECT_EQ(Migration().Target, 2);
}

TEST_F(DecisionTest, TargetPersistsUntilTheFragmentSitsOnIt) {
  SetDemands({{1, 20, 0}, {2, 80, 0}});
  Settings.MigrationThreshold = 0;
  EXPECT_EQ(Migration().ChooseMigrationTarget(), 2);

  // No candidate at all: the previous target is answered again.
  SetDemands({{1, 80, 0}});
  EXPECT_EQ(Migration().ChooseMigrationTarget(), 2);
  EXPECT_EQ(Migration().CandidateCount, 0);

  // A candidate below the threshold does not undo the target.
  SetDemands({{1, 20, 0}, {3, 80, 0}});
  Settings.MigrationThreshold = 1000;
  EXPECT_EQ(Migration().ChooseMigrationTarget(), 2);

  // Once the fragment has moved there, the same target means "stay".
  std::unique_ptr<TFragment> moved = Nodes[1]->RemoveFragment(Fragment, false);
  // Ownership passes from node 1 to node 2 while the object stays the same, so the raw Fragment
  // pointer of the fixture remains valid.
  Nodes[2]->AddFragment(std::move(moved));
  ASSERT_EQ(Fragment->Node(), Nodes[2]);
  SetDemands({{2, 80, 0}});
  // The answer changes to -1 because the fragment already sits on the target, but Target itself is
  // not cleared.
  EXPECT_EQ(Migration().ChooseMigrationTarget(), -1);
  EXPECT_EQ(Migration().Target, 2);
}

TEST_F(DecisionTest, EqualScoresKeepTheFirstCandidate) {
  SetDemands({{1, 20, 0}, {2, 80, 0}, {4, 80, 0}});
  Settings.MigrationThreshold = 0;
  // Nodes 2 and 4 see the same recommendation; with equal connectivity node 2 stays best.
  SetLinks(*Nodes[2], {Network.Links()[0].get()});
  // Nodes 2 and 4 now have one link each and equal loads and demands, so neither recommendation
  // nor connectivity separates them.
  Nodes[4]->AttachLink(Network.Links()[1].get());
  EXPECT_EQ(Migration().ChooseMigrationTarget(), 2);
  EXPECT_EQ(Migration().Recommendation[0], Migration().Recommendation[1]);

  // One more link gives node 4 the higher score.
  Migration().Target = -1;
  // Two links against one raise the connectivity part of the score for node 4, although the
  // recommendations are still equal.
  Nodes[4]->AttachLink(Network.Links()[0].get());
  EXPECT_EQ(Migration().ChooseMigrationTarget(), 4);
  // Restores the links made in SetUp before the network is destroyed.
  SetLinks(*Nodes[2], {Network.Links()[0].get(), Network.Links()[1].get()});
  SetLinks(*Nodes[4], {});
}

TEST_F(DecisionTest, HigherScoreBelowTheThresholdKeepsAnEarlierQualifyingCandidate) {
  // Node 3 is less attracted than node 2 (lower recommendation) but far better connected.
  SetDemands({{1, 20, 0}, {2, 85, 0}, {3, 80, 0}});
  // No candidate reaches 1000, so this run delivers both recommendations without setting a target.
  Settings.MigrationThreshold = 1000;
  Migration().ChooseMigrationTarget();
  const double second = Migration().Recommendation[0];
  const double third = Migration().Recommendation[1];
  ASSERT_GT(second, third);
  SetLinks(*Nodes[3],
           {Network.Links()[0].get(), Network.Links()[1].get(), Network.Links()[0].get()});
  // Confirms the premise in numbers: by 0.85 * recommendation + 0.1 * connectivity, node 3 beats
  // node 2 despite its lower recommendation.
  ASSERT_GT(0.85 * third + 0.1 * Nodes[3]->UpdateConnectivity(),
            0.85 * second + 0.1 * Nodes[2]->UpdateConnectivity());
  // Halfway between the two recommendations, node 2 qualifies and node 3 does not. The better
  // score of node 3 must then not displace node 2.
  Settings.MigrationThreshold = (second + third) / 2;
  EXPECT_EQ(Migration().ChooseMigrationTarget(), 2);
  SetLinks(*Nodes[3], {Network.Links()[1].get()});
}

TEST_F(DecisionTest, LoadLimitOfNinetyFivePercent) {
  SetDemands({{1, 20, 0}, {2, 80, 0}});
  Settings.MigrationThreshold = 0;
  // Exactly 95 on both loads is still accepted; the limit excludes values above it.
  SetLoad(2, 10, 95.0f, 95.0f);
  EXPECT_EQ(Migration().ChooseMigrationTarget(), 2);

  // Raises one load at a time to 95.01 with the other at 10, so either one has to be enough to
  // refuse the node. Target is reset first, as the earlier choice of node 2 would otherwise be
  // answered again.
  for (bool storage : {true, false}) {
    Migration().Target = -1;
    SetLoad(2, 10, storage ? 95.01f : 10, storage ? 10 : 95.01f);
    EXPECT_EQ(Migration().ChooseMigrationTarget(), -1) << (storage ? "storage" : "processors");
  }
}

TEST_F(DecisionTest, CapacityForSizeAndDemand) {
  SetDemands({{1, 20, 0}, {2, 80, 0}});
  Settings.MigrationThreshold = 0;
  ASSERT_EQ(Fragment->Size(), 50);
  // A size of 50 needs 50 div 10 = 5 units of storage, so 5 is just enough and 4 is too few.
  Nodes[2]->SetStorageCapacity(5);  // Size div 10
  EXPECT_EQ(Migration().ChooseMigrationTarget(), 2);
  Migration().Target = -1;
  Nodes[2]->SetStorageCapacity(4);
  EXPECT_EQ(Migration().ChooseMigrationTarget(), -1);

  // Ample storage leaves the processor capacity as the deciding condition for the next two runs.
  Nodes[2]->SetStorageCapacity(100);
  Fragment->AverageDemand = 100;  // trunc(50 * 100 * 0.01) div 10 = 5
  Nodes[2]->SetProcessorCapacity(5);
  EXPECT_EQ(Migration().ChooseMigrationTarget(), 2);
  Migration().Target = -1;
  Nodes[2]->SetProcessorCapacity(4);
  EXPECT_EQ(Migration().ChooseMigrationTarget(), -1);
}

TEST_F(DecisionTest, CandidateWithoutANodeIsSkipped) {
  SetDemands({{1, 20, 0}, {7, 80, 0}});
  Settings.MigrationThreshold = 0;
  EXPECT_EQ(Migration().ChooseMigrationTarget(), -1);
  // Node 7 passes the selection on its attraction and is dropped only when the decision looks for
  // the node itself.
  EXPECT_EQ(Migration().CandidateCount, 1);
}

TEST_F(DecisionTest, ReplicationChoosesEveryQualifyingCandidate) {
  // Node 4 has a demand of 10 against the local 20 and does not become a candidate, which leaves
  // nodes 2 and 3.
  SetDemands({{1, 20, 0}, {2, 80, 0}, {3, 80, 0}, {4, 10, 0}});
  Settings.ReplicationThreshold = 0;
  EXPECT_EQ(ReplicationTargets(), (std::vector<int>{2, 3}));
  TReplicationFC& model = Replication();
  EXPECT_EQ(model.CandidateCount, 2);
  EXPECT_EQ(model.Attraction[0], 67);
  // Dampening is stored once per model, whereas force sets are stored per candidate.
  EXPECT_NE(model.DampeningSet, nullptr);
  EXPECT_NE(model.ForceSets[1], nullptr);
}

TEST_F(DecisionTest, ReplicationScoreAddsTheDelay) {
  SetDemands({{1, 20, 0}, {2, 80, 0}, {3, 80, 0}});
  Settings.ReplicationThreshold = 1000;
  ReplicationTargets();
  const double recommendation = Replication().Recommendation[0];
  // Equal recommendations leave the delay as the only difference: 0.15 * 10 = 1.5 for node 2 and
  // 0.15 * 60 = 9 for node 3.
  ASSERT_EQ(Replication().Recommendation[1], recommendation);
  // Delay 10 to node 2, 60 to node 3.
  // The score is formed in extended precision and rounded once.
  auto score = [&](int delay) {
    // The thresholds below are compared for equality with the score, so the test has to round as
    // the decision does. A difference in the last bit would change which nodes are chosen.
    return static_cast<double>(static_cast<long double>(0.85) * recommendation +
                               static_cast<long double>(0.15) * delay);
  };
  const double near = score(10);
  const double far = score(60);
  // The larger score as threshold admits node 3 alone, the smaller one admits both, and the next
  // double above the larger admits none.
  Settings.ReplicationThreshold = far;
  EXPECT_EQ(ReplicationTargets(), (std::vector<int>{3}));
  Settings.ReplicationThreshold = near;
  EXPECT_EQ(ReplicationTargets(), (std::vector<int>{2, 3}));
  Settings.ReplicationThreshold = std::nextafter(far, 1000.0);
  EXPECT_TRUE(ReplicationTargets().empty());
}

TEST_F(DecisionTest, ReplicationChoosesAnUnreachableNode) {
  SetDemands({{1, 20, 0}, {4, 80, 0}});
  Settings.ReplicationThreshold = 100;
  // Node 4 has no links, but a missing route does not exclude it from replication.
  EXPECT_EQ(ReplicationTargets(), (std::vector<int>{4}));
  // The delay matrix counts from 0, so [0][3] is the way from node 1 to node 4.
  EXPECT_EQ(Network.Delay()[0][3], TNetwork::Unreachable);

  // A storage load of 96 does rule the node out, so load conditions hold for replication too.
  SetLoad(4, 10, 96, 10);
  EXPECT_TRUE(ReplicationTargets().empty());
}

TEST_F(DecisionTest, ReplicationRecomputesTheRoutesInEveryDecision) {
  SetDemands({{1, 80, 0}});  // no candidate
  // The delay changes after SetUp, and there is no candidate that would need a route. The matrix
  // must still show 30 to node 2 and 30 + 50 = 80 to node 3.
  Network.Links()[0]->SetDelay(30);
  ReplicationTargets();
  EXPECT_EQ(Network.Delay()[0][1], 30);
  EXPECT_EQ(Network.Delay()[0][2], 80);
}

TEST_F(DecisionTest, ReplicationUsesTheFragmentsUpdateRatioAndDegree) {
  SetDemands({{1, 20, 0}, {2, 80, 0}});
  Fragment->UpdateRatio = 80;
  Settings.ReplicationThreshold = 0;
  ReplicationTargets();
  EXPECT_EQ(Replication().UpdateLevel, 80);
  EXPECT_EQ(Replication().Availability, Fragment->ReplicationDegree());
  // Evaluating the same two inputs again must reproduce the stored dampening.
  EXPECT_EQ(Replication().Dampening,
            Replication().EvaluateDampening(
                80, Fragment->ReplicationDegree(),
                TFuzzyOperators{Aggregation::Product, Correlation::Truncate, AlphaCut::Strong,
                                Composition::BoundedSum, Defuzzification::NearEdge}));
}

// Without a fragment there are no demands to decide on, so the call must return with the caller's
// list unchanged.
TEST(ReplicationWithoutFragment, ChoosesNothing) {
  TReplicationFC model(nullptr);
  TReplicationFC::TTargetList ids;
  ids.fill(-1);
  model.ChooseReplicationTarget(ids);
  for (int id : ids) EXPECT_EQ(id, -1);
}

}  // namespace
