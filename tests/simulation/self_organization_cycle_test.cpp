// The self-organization cycle of a window: the order in which the fragments take their steps,
// the single-fragment step with the selection following a migrated fragment, and the
// activity entry.

#include <gtest/gtest.h>

#include <vector>

#include "simulation/self_organization_fixture.h"

namespace {

class SelfOrganizationCycleTest : public SelfOrganizationTest {
 protected:
  // Partitioning and combining both considered in every cycle.
  void EnablePartitioningAndCombining() {
    Simulation.Frequencies[TFrequency::Combining] = 4;
    Simulation.PartitioningEnabled = true;
    Simulation.CombiningEnabled = true;
  }

  // Fragments 12, 13 and 14 of node 1 get demand patterns that combine with nothing;
  // fragment 12 also splits when it takes a step.
  void ShapeNodeOne() {
    SetDemand(Fragment(1, 12), 2, 100, {0, 1, 2});
    SetDemand(Fragment(1, 13), 3, 100);
    SetDemand(Fragment(1, 14), 4, 100);
    Fragment(1, 12).SetSelfOrganizing(true);
  }
};

TEST_F(SelfOrganizationCycleTest, FragmentThatMovesUpIntoAFreedPlaceGetsNoStep) {
  for (const bool mergeBefore : {false, true}) {
    SCOPED_TRACE(mergeBefore ? "fragment 11 merges away before 12" : "nothing leaves before 12");
    Simulation.NewNetwork();
    EnablePartitioningAndCombining();
    ShapeNodeOne();
    // Fragment 11 merges into fragment 10 in its step, which moves fragment 12 up into its place.
    Fragment(1, 11).SetSelfOrganizing(mergeBefore);
    TFragment* twelve = &Fragment(1, 12);

    CycleAt(0);

    EXPECT_EQ(twelve->SplitCounter, mergeBefore ? 0 : 1);
    // Without the merge, 12's split-off fragment 121 takes its step later and merges into 10
    // and then 11, the two fragments without demand.
    std::vector<int> ids;
    for (const auto& fragment : Node(1).Fragments()) ids.push_back(fragment->Id);
    EXPECT_EQ(ids, mergeBefore ? (std::vector<int>{11, 12, 13, 14})
                               : (std::vector<int>{121, 12, 13, 14}));
  }
}

TEST_F(SelfOrganizationCycleTest, FragmentAppendedByPartitioningGetsItsStepLaterInTheWalk) {
  EnablePartitioningAndCombining();
  ShapeNodeOne();
  Fragment(1, 12).SetSelfOrganizing(false);
  // Fragment 10 splits off its two clusters without demand into fragment 101, which then takes
  // its own step and merges into fragment 11, the one other fragment without demand.
  TFragment& ten = Fragment(1, 10);
  SetDemand(ten, 1, 100, {0, 1, 2});
  ten.SetSelfOrganizing(true);
  TFragment* eleven = &Fragment(1, 11);

  CycleAt(0);

  ASSERT_EQ(Node(1).Fragments().size(), 5u);
  EXPECT_EQ(Node(1).Fragments()[1].get(), eleven);
  EXPECT_EQ(eleven->Id, 101);
  std::vector<int> clusters;
  for (const auto& cluster : eleven->Clusters()) clusters.push_back(cluster->Id);
  EXPECT_EQ(clusters, (std::vector<int>{110, 111, 112, 113, 114, 103, 104}));
}

TEST_F(SelfOrganizationCycleTest, FragmentMigratingToANodeVisitedLaterGetsASecondStep) {
  // On node 6 the clusters' demands, 50 apart, count as similar; on node 1, now with 1024
  // processors, they do not. Only a second step after the migration can split the fragment.
  Node(6).SetProcessors(1);
  Node(1).SetProcessors(1024);
  Simulation.PartitioningEnabled = true;
  Simulation.MigrationEnabled = true;
  TFragment& fragment = Fragment(6, 60);
  SetDemand(fragment, 1, 100, {0, 1, 2});
  SetDemand(fragment, 1, 50, {3, 4});
  fragment.SetSelfOrganizing(true);

  CycleAt(0);

  EXPECT_EQ(fragment.Node(), &Node(1));
  EXPECT_EQ(fragment.SplitCounter, 1);
  EXPECT_NE(Find(1, 601), nullptr);
  EXPECT_EQ(Simulation.OperationCount, 1);
}

TEST_F(SelfOrganizationCycleTest, WalkClearsEverySelection) {
  SelectFragment(2, 1);
  Simulation.SelectedClusterIndex = 0;
  Simulation.SelectedLinkIndex = 3;
  Network().Links()[3]->Select(Simulation.SelectionColour);

  CycleAt(0);

  EXPECT_EQ(Network().SelectedNode, -1);
  EXPECT_EQ(Network().SelectedLink, -1);
  EXPECT_FALSE(NodeAt(2).Selected);
  EXPECT_FALSE(FragmentAt(2, 1).Selected);
  EXPECT_EQ(Simulation.SelectedNodeIndex, -1);
  EXPECT_EQ(Simulation.SelectedLinkIndex, -1);
  EXPECT_EQ(Simulation.SelectedFragmentIndex, -1);
  EXPECT_EQ(Simulation.SelectedClusterIndex, -1);
}

TEST_F(SelfOrganizationCycleTest, SelectionFollowsTheSelectedFragmentWhenItMigrates) {
  Simulation.SingleFragment = true;
  Simulation.MigrationEnabled = true;
  TFragment& fragment = Fragment(6, 60);
  SetDemand(fragment, 1, 100);
  fragment.SetSelfOrganizing(true);
  Fragment(6, 61).SetSelfOrganizing(true);  // not selected: takes no step
  SetDemand(Fragment(6, 61), 1, 100);
  SelectFragment(Index(6), 0);

  CycleAt(10);

  EXPECT_EQ(fragment.Node(), &Node(1));
  EXPECT_EQ(Fragment(6, 61).Node(), &Node(6));
  EXPECT_EQ(Network().SelectedNode, Index(1));
  EXPECT_TRUE(Node(1).Selected);
  EXPECT_EQ(Node(1).SelectionColour, Simulation.SelectionColour);
  EXPECT_EQ(Node(1).SelectedFragment, 5);
  EXPECT_EQ(Node(1).Fragments()[5].get(), &fragment);
  EXPECT_TRUE(fragment.Selected);
  EXPECT_EQ(fragment.SelectionColour, Simulation.SelectionColour);
  EXPECT_EQ(fragment.SelectedCluster, 0);
  EXPECT_TRUE(fragment.Clusters()[0]->Selected);
  EXPECT_FALSE(Node(6).Selected);
  EXPECT_EQ(Node(6).SelectedFragment, -1);
  EXPECT_EQ(Simulation.SelectedNodeIndex, Index(1));
  EXPECT_EQ(Simulation.SelectedFragmentIndex, 5);
  EXPECT_EQ(Simulation.OperationCount, 1);
  EXPECT_EQ(Simulation.CurrentActivity(), 3);
}

TEST_F(SelfOrganizationCycleTest, SingleFragmentModeWithoutASelectionDoesNothing) {
  Simulation.SingleFragment = true;
  EnableAll();
  Simulation.EnableSelfOrganization();
  SetDemand(Fragment(6, 60), 1, 100);
  Simulation.SelectedNodeIndex = Index(6);  // the window's indices alone select nothing
  Simulation.SelectedFragmentIndex = 0;

  CycleAt(30);

  EXPECT_EQ(Fragment(6, 60).Node(), &Node(6));
  EXPECT_EQ(FragmentCount(), 30);
  EXPECT_EQ(Simulation.CurrentActivity(), 0);
}

TEST_F(SelfOrganizationCycleTest, SelectedFragmentMergedAwayLeavesNoWindowFragment) {
  Simulation.SingleFragment = true;
  Simulation.CombiningEnabled = true;
  Settings.PartitionTurn = true;  // this cycle turns it to combining
  SelectFragment(Index(1), 2);
  Simulation.SelectedClusterIndex = 1;
  Fragment(1, 12).SetSelfOrganizing(true);

  CycleAt(10);

  ASSERT_EQ(Node(1).Fragments().size(), 1u);
  EXPECT_EQ(Node(1).Fragments()[0]->Id, 12);
  EXPECT_EQ(Node(1).SelectedFragment, -1);
  EXPECT_EQ(Simulation.SelectedNodeIndex, Index(1));
  EXPECT_EQ(Simulation.SelectedFragmentIndex, -1);
  EXPECT_EQ(Simulation.SelectedClusterIndex, -1);
}

TEST_F(SelfOrganizationCycleTest, ActivityIsStillWrittenWhileSelfOrganizationIsOff) {
  Simulation.OperationCount = 9;  // the last cycle that ran with self-organization on
  Settings.SelfOrganizationEnabled = false;
  EnableAll();
  Simulation.EnableSelfOrganization();
  SetDemand(Fragment(6, 60), 1, 100);
  const bool turn = Settings.PartitionTurn;

  CycleAt(20);

  EXPECT_EQ(Simulation.ActivityHistory[2], 30);  // 9 per 30 fragments
  EXPECT_EQ(Settings.PartitionTurn, !turn);
  EXPECT_EQ(Fragment(6, 60).Node(), &Node(6));

  NodeAt(0).RemoveFragment(0, true);
  CycleAt(30);
  EXPECT_EQ(Simulation.ActivityHistory[3], 31);  // 9 per 29
}

TEST_F(SelfOrganizationCycleTest, NetworkWithoutFragmentsRecordsNoActivity) {
  EnableAll();
  for (const auto& node : Network().Nodes())
    while (!node->Fragments().empty()) node->RemoveFragment(0, true);
  Simulation.ActivityHistory[0] = 55;
  CycleAt(0);
  EXPECT_EQ(Simulation.ActivityHistory[0], 0);
  EXPECT_EQ(Simulation.OperationCount, 0);
}

}  // namespace
