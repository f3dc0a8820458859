/*
 * Works out by hand the response time a fragment has for demand from one node, and checks the
 * average and colour that follow from it. Demand is a percentage split into reads and updates, and
 * both parts are charged with the path delay in the network's tables. Tests that change a link or
 * a setting must recompute before they read a result.
 */
#include <gtest/gtest.h>

#include "model/colour_ramps.h"
#include "model_test_support.h"

namespace {

// Node 1 asks for a fragment on node 2 (delay 10) with demand 50, a fifth of it updates.
class ResponseTimeTest : public ::testing::Test {
 protected:
  TModelFixture Model;
  TFragment* Fragment = nullptr;

  void SetUp() override {
    Model.Refresh();
    Fragment = Model.Node(2)->Fragments()[0].get();
  }
  // Times are stored by the node's position in the network while the tests name nodes by id, so
  // the id is translated first.
  float TimeFor(int id) const { return Fragment->NodeResponseTime[Model.Index(id)]; }
};

TEST_F(ResponseTimeTest, ReadsAndUpdatesPayThePathDelay) {
  SetDemand(*Fragment, Model.Index(1), 50, 20);
  // read 0.8 * 0.5 * 10 = 4, write 0.5 * 0.2 * 10 = 1
  EXPECT_FLOAT_EQ(TimeFor(1), 5);
  EXPECT_EQ(Fragment->AverageResponseTime, 0.0f);  // trunc(5) / 6 nodes
  // Node 1 keeps its demand, so the average now covers both nodes, and the four silent nodes still
  // count in the divisor.
  SetDemand(*Fragment, Model.Index(4), 100, 0);
  EXPECT_FLOAT_EQ(TimeFor(4), 115);                 // 1.0 * 1.0 * delay 115
  EXPECT_EQ(Fragment->AverageResponseTime, 20.0f);  // (5 + 115) / 6
  EXPECT_EQ(Fragment->Colour, ResponseTimeColour(20));
  EXPECT_EQ(Fragment->Colour, RGB(153, 255, 255));
}

TEST_F(ResponseTimeTest, LocalDemandCostsNothing) {
  SetDemand(*Fragment, Model.Index(2), 100, 50);
  EXPECT_EQ(TimeFor(2), 0.0f);
  EXPECT_EQ(Fragment->AverageResponseTime, 0.0f);
}

TEST_F(ResponseTimeTest, UpdatesOfAReplicatedFragmentPaySynchronization) {
  SetDemand(*Fragment, Model.Index(1), 50, 20);
  Fragment->Replicate(Model.Node(6));  // node 6 is farther from node 1: the demand stays
  Fragment->UpdateStatistics();
  EXPECT_EQ(Fragment->NodeDemand()[Model.Index(1)], 50.0f);
  // write part gains 0.5 * 0.2 * 1 * 3 * 10 * 0.5 = 1.5
  EXPECT_FLOAT_EQ(TimeFor(1), 6.5f);
  // The last factor above follows the setting: 1 at 100 gives 5 + 3 = 8, and 0 at 0 leaves the 5
  // of an unreplicated fragment.
  Model.Settings.ReplicaSynchronization = 100;
  Fragment->UpdateResponseTimes();
  EXPECT_FLOAT_EQ(TimeFor(1), 8);
  Model.Settings.ReplicaSynchronization = 0;
  Fragment->UpdateResponseTimes();
  EXPECT_FLOAT_EQ(TimeFor(1), 5);
}

TEST_F(ResponseTimeTest, UnreachableNodesPayTheMarkerDelay) {
  SetDemand(*Fragment, Model.Index(1), 10, 0);
  Model.Network->RemoveLink(0);  // 1 - 2
  // Response times read the delay table, so the paths have to be recomputed first.
  Model.Network->ComputeShortestPaths();
  Fragment->UpdateResponseTimes();
  EXPECT_FLOAT_EQ(TimeFor(1), 0.1f * TNetwork::Unreachable);
  EXPECT_EQ(Fragment->AverageResponseTime, 166.0f);  // 1000 / 6
  EXPECT_EQ(Fragment->Colour, ResponseTimeColour(166));
}

TEST(ResponseTimeOfNewNodeTest, FragmentsOfANodeUnderConstructionHaveNoResponseTime) {
  TModelFixture model;
  TNode* added = model.Network->AddNode(10, 200);
  for (const auto& fragment : added->Fragments()) {
    for (float time : fragment->NodeResponseTime) EXPECT_EQ(time, 0.0f);
    EXPECT_EQ(fragment->AverageResponseTime, 0.0f);
  }
}

}  // namespace
