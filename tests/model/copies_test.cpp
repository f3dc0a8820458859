#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/link.h"
#include "model_test_support.h"

namespace {

// A primary on node 1 (index 0) with a replica on node 3 (index 2), as the first half of
// replication leaves them: the copy holds all of the primary's demand until the primary's next
// recomputation moves each node's demand to its nearest copy.
class CopiesTest : public ::testing::Test {
 protected:
  TModelFixture Model;
  TFragment* Primary = nullptr;
  TFragment* Replica = nullptr;

  void SetUp() override {
    Model.Refresh();
    Primary = Model.Node(1)->Fragments()[0].get();
    SetDemand(*Primary, Model.Index(3), 30, 40);
    Replica = Primary->AttachCopy(Model.Node(3));
    Replica->UpdateStatistics();
  }
};

TEST_F(CopiesTest, CopyConstructorCopiesTheBody) {
  EXPECT_EQ(Replica->Id, Primary->Id);
  EXPECT_TRUE(Replica->IsReplica);
  EXPECT_FALSE(Replica->SelfOrganizing);
  EXPECT_EQ(Replica->Node(), Model.Node(3));
  EXPECT_EQ(Replica->ClusterCounter, Primary->ClusterCounter);
  ASSERT_EQ(Replica->Clusters().size(), Primary->Clusters().size());
  for (std::size_t k = 0; k < Primary->Clusters().size(); ++k) {
    EXPECT_EQ(Replica->Clusters()[k]->Id, Primary->Clusters()[k]->Id);
    EXPECT_EQ(Replica->Clusters()[k]->X, Primary->Clusters()[k]->X);
    EXPECT_EQ(Replica->Clusters()[k]->Fragment(), Replica);
    EXPECT_EQ(Primary->Clusters()[k]->Fragment(), Primary);
  }
  EXPECT_EQ(Replica->Size(), 50);
  EXPECT_TRUE(IsCompleteGroup({Primary, Replica}));
}

TEST_F(CopiesTest, DemandMovesToTheNearestCopyAndBack) {
  const int three = Model.Index(3);
  // Copying does not move demand; the primary's next recomputation does.
  EXPECT_EQ(Primary->Clusters()[0]->Demand()[three], 30);
  Primary->UpdateStatistics();
  for (std::size_t k = 0; k < Primary->Clusters().size(); ++k) {
    EXPECT_EQ(Primary->Clusters()[k]->Demand()[three], 0);
    EXPECT_EQ(Primary->Clusters()[k]->UpdateLevel()[three], 0);
    EXPECT_EQ(Replica->Clusters()[k]->Demand()[three], 30);
    EXPECT_EQ(Replica->Clusters()[k]->UpdateLevel()[three], 40);
  }
  EXPECT_EQ(Primary->NodeDemand()[three], 0.0f);
  Replica->UpdateStatistics();
  EXPECT_EQ(Replica->NodeDemand()[three], 30.0f);
  EXPECT_EQ(Replica->NodeResponseTime[three], 0.0f);

  // Demand nearer to the primary stays; a replica never hands demand on while it lives.
  SetDemand(*Replica, Model.Index(2), 20);
  EXPECT_EQ(Replica->Clusters()[0]->Demand()[Model.Index(2)], 20);

  // A destroyed replica hands its demand to its first copy.
  Model.Node(3)->RemoveFragment(Replica, true);
  EXPECT_TRUE(Primary->Replicas().empty());
  EXPECT_EQ(Primary->Clusters()[0]->Demand()[three], 30);
  EXPECT_EQ(Primary->Clusters()[0]->UpdateLevel()[three], 40);
  EXPECT_EQ(Primary->Clusters()[0]->Demand()[Model.Index(2)], 20);
  EXPECT_EQ(Primary->NodeDemand()[three], 30.0f);
}

TEST_F(CopiesTest, EachCopyLoadsTheLinksToItsRequesters) {
  Primary->UpdateStatistics();  // node 3's demand moves to the replica on node 3
  SetDemand(*Replica, Model.Index(5), 60);
  Model.Network->UpdateLinkUtilizations();
  for (const auto& link : Model.Network->Links()) {
    SCOPED_TRACE(link->Id);
    // Only node 5's demand on the copy on node 3 travels, over link 6 (3 - 5).
    if (link->Id == 6)
      EXPECT_FLOAT_EQ(link->Utilization, 0.01f * 50 * 60 / 30);
    else
      EXPECT_EQ(link->Utilization, 0.0f);
  }
}

TEST(CopiesTieTest, OnATieThePrimaryKeepsTheDemand) {
  TModelFixture model(TNetwork::TContent::Empty);
  TNode* a = model.Network->AddNode(0, 0);
  TNode* b = model.Network->AddNode(50, 0);
  TNode* c = model.Network->AddNode(100, 0);
  model.Network->AddLink(a, b)->SetDelay(7);
  model.Network->AddLink(b, c)->SetDelay(7);
  model.Refresh();
  TFragment& primary = *a->Fragments()[0];
  TFragment* replica = primary.Replicate(c);
  EXPECT_EQ(primary.NearestCopy(b), &primary);
  EXPECT_EQ(primary.NearestCopy(c), replica);
  EXPECT_EQ(replica->NearestCopy(a), replica->Replicas()[0]);
  SetDemand(primary, 1, 40);
  primary.UpdateStatistics();
  EXPECT_EQ(primary.Clusters()[0]->Demand()[1], 40);
  EXPECT_EQ(replica->Clusters()[0]->Demand()[1], 0);
}

TEST_F(CopiesTest, DestroyedPrimaryHandsOnTheRoleNotTheDemand) {
  TFragment* second = Primary->Replicate(Model.Node(5));
  SetDemand(*Primary, Model.Index(2), 10);  // node 2 is nearest to the primary
  EXPECT_TRUE(IsCompleteGroup({Primary, Replica, second}));
  Primary->UpdateStatistics();
  const int two = Model.Index(2);
  EXPECT_EQ(Primary->Clusters()[0]->Demand()[two], 10);

  Model.Node(1)->RemoveFragment(Primary, true);
  EXPECT_FALSE(Replica->IsReplica);
  EXPECT_TRUE(second->IsReplica);
  EXPECT_TRUE(IsCompleteGroup({Replica, second}));
  EXPECT_EQ(Replica->Clusters()[0]->Demand()[two], 0);
  EXPECT_EQ(second->Clusters()[0]->Demand()[two], 0);
}

TEST_F(CopiesTest, RemovingTheReplicasNodeReturnsItsDemand) {
  TFragment* second = Primary->Replicate(Model.Node(5));
  Primary->UpdateStatistics();
  ASSERT_EQ(Replica->Clusters()[0]->Demand()[Model.Index(3)], 30);
  const int three = Model.Index(3);
  const int fragmentsBefore = static_cast<int>(Model.Node(1)->Fragments().size());

  Model.Network->RemoveNode(three);
  EXPECT_TRUE(IsCompleteGroup({Primary, second}));
  EXPECT_TRUE(Primary->Replicas()[0] == second);
  // The demand held for the old index 2 lands on the first copy, the primary; index 2 is node 4
  // now, since removal does not remap the per-node arrays.
  EXPECT_EQ(Primary->Clusters()[0]->Demand()[three], 30);
  EXPECT_EQ(static_cast<int>(Model.Node(1)->Fragments().size()), fragmentsBefore);
  for (const auto& node : Model.Network->Nodes())
    for (const auto& fragment : node->Fragments()) {
      EXPECT_EQ(fragment->Node(), node.get());
      for (const TFragment* copy : fragment->Replicas()) EXPECT_GE(copy->Node()->Index(), 0);
    }
}

TEST_F(CopiesTest, RemovingThePrimarysNodePromotesACopy) {
  TFragment* second = Primary->Replicate(Model.Node(5));
  Model.Network->RemoveNode(Model.Index(1));
  EXPECT_FALSE(Replica->IsReplica);
  EXPECT_TRUE(second->IsReplica);
  EXPECT_TRUE(IsCompleteGroup({Replica, second}));
  Replica->UpdateStatistics();  // the new primary runs the nearest-copy step safely
}

TEST_F(CopiesTest, TwoCopiesOnARemovedNodeLeaveTheGroupConsistent) {
  TFragment* second = Primary->Replicate(Model.Node(3));
  Model.Network->RemoveNode(Model.Index(3));
  EXPECT_TRUE(Primary->Replicas().empty());
  EXPECT_FALSE(Primary->IsReplica);
  (void)second;
}

TEST_F(CopiesTest, ClearAndDestructionWithCopies) {
  Primary->Replicate(Model.Node(6));
  Model.Network->Clear();
  EXPECT_TRUE(Model.Network->IsEmpty());
  TModelFixture other;
  TFragment* primary = other.Node(2)->Fragments()[3].get();
  primary->Replicate(other.Node(4));
  primary->Replicate(other.Node(4));
  // The fixture's network is destroyed with its copies at the end of the test.
}

// The incremental recomputation remembers each fragment's nearest copies; the full one searches
// every time. Two default networks, one of each, take the same steps, and after each one every
// fragment with copies must name the same nearest copy for every node and, once every primary
// has moved its demand, every cluster must hold the same demand: a remembered answer that
// outlives a change of routes, copy lists, copies' places or cluster counts, or the node list
// shows here.
TEST(NearestCopiesMemoTest, FollowsRoutesCopiesAndNodesAsTheSearchDoes) {
  struct TSide {
    TSimulationSettings Settings;
    TRandom Random;
    std::unique_ptr<TNetwork> Network;
    explicit TSide(TRecomputation recomputation)
        : Network(std::make_unique<TNetwork>(Settings, Random, FuzzyDecisionModels(),
                                             TNetwork::TContent::DefaultNetwork, recomputation)) {
      Network->UpdateLinkUtilizations();
    }
    TFragment& Fragment(int nodeId, int position) {
      return *Network->FindNode(nodeId)->Fragments()[static_cast<std::size_t>(position)];
    }
    TLink& Link(int id) {
      for (const auto& link : Network->Links())
        if (link->Id == id) return *link;
      throw std::out_of_range("no link " + std::to_string(id));
    }
    void Reroute() { Network->ComputeShortestPaths(); }
    // A cluster taken out of a fragment for a while.
    std::unique_ptr<TCluster> Taken;
  };
  // Each node's nearest copy of every fragment with copies (the node id of the copy), then every
  // cluster's demands once each primary with copies has moved its demand.
  const auto observe = [](TNetwork& network) {
    std::vector<int> seen;
    for (const auto& node : network.Nodes())
      for (const auto& fragment : node->Fragments()) {
        if (fragment->Replicas().empty()) continue;
        for (const auto& requester : network.Nodes())
          seen.push_back(fragment->NearestCopy(requester.get())->Node()->Id);
        if (!fragment->IsReplica) fragment->UpdateStatistics();
      }
    for (const auto& node : network.Nodes())
      for (const auto& fragment : node->Fragments())
        for (const auto& cluster : fragment->Clusters())
          seen.insert(seen.end(), cluster->Demand().begin(), cluster->Demand().end());
    return seen;
  };
  struct TStep {
    const char* Name;
    std::function<void(TSide&)> Action;
  };
  const std::vector<TStep> steps = {
      {"copies on nodes 3 and 5",
       [](TSide& side) {
         for (int i = 0; i < side.Network->NodeCount(); ++i) {
           SetDemand(side.Fragment(1, 0), i, 20 + 10 * i, 30);
           SetDemand(side.Fragment(4, 1), i, 70 - 10 * i, 60);
         }
         side.Fragment(1, 0).Replicate(side.Network->FindNode(3));
         side.Fragment(1, 0).Replicate(side.Network->FindNode(5));
         side.Fragment(4, 1).Replicate(side.Network->FindNode(2));
       }},
      {"a slower link, rerouted",
       [](TSide& side) {
         side.Link(2).SetDelay(5);
         side.Reroute();
       }},
      {"another state of the routes",
       [](TSide& side) {
         side.Link(6).SetDelay(90);
         side.Reroute();
       }},
      {"back to the first state (remembered routes)",
       [](TSide& side) {
         side.Link(2).SetDelay(50);
         side.Link(6).SetDelay(15);
         side.Reroute();
       }},
      {"the second state again",
       [](TSide& side) {
         side.Link(2).SetDelay(5);
         side.Link(6).SetDelay(90);
         side.Reroute();
       }},
      {"a link removed, rerouted",
       [](TSide& side) {
         for (int k = 0; k < static_cast<int>(side.Network->Links().size()); ++k)
           if (side.Network->Links()[static_cast<std::size_t>(k)]->Id == 4)
             side.Network->RemoveLink(k);
         side.Reroute();
       }},
      {"a copy's last cluster taken away",
       [](TSide& side) {
         TFragment& copy = *side.Fragment(1, 0).Replicas()[0];
         const int last = static_cast<int>(copy.Clusters().size()) - 1;
         side.Taken = copy.RemoveCluster(last);
         SetDemand(side.Fragment(1, 0), 2, 45, 10);
       }},
      {"and given back",
       [](TSide& side) { side.Fragment(1, 0).Replicas()[0]->AddCluster(std::move(side.Taken)); }},
      {"a copy migrates",
       [](TSide& side) { side.Fragment(1, 0).Replicas()[0]->Migrate(side.Network->FindNode(6)); }},
      {"a further copy",
       [](TSide& side) { side.Fragment(1, 0).Replicate(side.Network->FindNode(2)); }},
      {"a copy destroyed",
       [](TSide& side) {
         TFragment* copy = side.Fragment(1, 0).Replicas()[1];
         copy->Node()->RemoveFragment(copy, true);
       }},
      {"the primary migrates",
       [](TSide& side) { side.Fragment(4, 1).Migrate(side.Network->FindNode(1)); }},
      {"a node removed",
       [](TSide& side) {
         side.Network->RemoveNode(side.Network->NodeIndex(side.Network->FindNode(3)));
       }},
      {"a node added and linked",
       [](TSide& side) {
         TNode* added = side.Network->AddNode(300, 300);
         side.Network->AddLink(added, side.Network->FindNode(2))->SetDelay(1);
         side.Fragment(1, 0).Replicate(added);
         side.Reroute();
       }},
  };
  TSide full(TRecomputation::Full);
  TSide incremental(TRecomputation::Incremental);
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Action(full);
    step.Action(incremental);
    EXPECT_EQ(observe(*incremental.Network), observe(*full.Network));
  }
}

}  // namespace
