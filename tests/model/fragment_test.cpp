/*
 * Checks how demand and update figures travel upwards from clusters to their fragment, and how
 * both types handle removal, layout and selection. A test sets demand and update level per node
 * index on a cluster and calls UpdateDemand, which recomputes the cluster and also brings the
 * owning fragment's per-node and average figures up to date. Expected values depend on where
 * truncation happens, so many of them differ from the exact quotient. Removal tests follow
 * ownership through unique_ptr, since a cluster can leave its fragment and outlive it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/colour_ramps.h"
#include "model_test_support.h"

namespace {

// Ids are built by decimal nesting: node 3 gives fragments 30 to 34, and fragment 30 gives
// clusters 300 to 304.
TEST(FragmentTest, FirstFragmentOfNode3) {
  TModelFixture model;
  const TFragment& fragment = *model.Node(3)->Fragments()[0];
  EXPECT_EQ(fragment.Id, 30);
  ASSERT_EQ(fragment.Clusters().size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(fragment.Clusters()[k]->Id, 300 + k);
    EXPECT_EQ(fragment.Clusters()[k]->Size(), 100);
    EXPECT_EQ(fragment.Clusters()[k]->Radius, 16);
    EXPECT_EQ(fragment.Clusters()[k]->X, k * 35 + 20);
    EXPECT_EQ(fragment.Clusters()[k]->Y, 35);
    EXPECT_EQ(fragment.Clusters()[k]->Fragment(), &fragment);
  }
  EXPECT_EQ(fragment.ClusterCounter, 5);
  // A cluster of size 100 adds 10 to its fragment, so five make 50. The removal test below relies
  // on the same rule when four leave 40.
  EXPECT_EQ(fragment.Size(), 50);
  EXPECT_EQ(fragment.Radius, 9);  // 50^0.75 = 18.8, halved, truncated
  EXPECT_EQ(fragment.AverageDemand, 0.0f);
  EXPECT_EQ(fragment.AverageResponseTime, 0.0f);
  EXPECT_TRUE(fragment.DemandEntries.empty());
  EXPECT_FALSE(fragment.IsReplica);
  EXPECT_FALSE(fragment.SelfOrganizing);
  EXPECT_EQ(fragment.Node(), model.Node(3));
  EXPECT_EQ(fragment.Colour, RGB(255, 255, 255));
  EXPECT_EQ(model.Node(3)->Fragments()[4]->Id, 34);
}

struct ClusterCase {
  int Demand, Nodes, UpdateLevel;
  int AverageDemand, UpdatePercent;
  TColour Colour;
};

// The average is the demand sum over six, truncated: 60 on three nodes gives 180 / 6 = 30, and 7
// on five nodes gives 35 / 6 = 5. Updates are truncated per node before they are summed, which is
// why a 10 percent level on a demand of 7 disappears entirely.
TEST(FragmentTest, ClusterAggregates) {
  const ClusterCase cases[] = {
      // 80 * 2.55 truncates to 203: the double nearest to 2.55 lies below it.
      {60, 6, 0, 60, 0, RGB(203, 203, 0)},      {60, 3, 0, 30, 0, RGB(255, 255, 102)},
      {60, 6, 50, 60, 50, RGB(203, 203, 0)},    {100, 6, 33, 100, 33, RGB(0, 0, 0)},
      {7, 5, 10, 5, 0, ClusterDemandColour(5)},  // updates 5 * trunc(0.7) = 0
  };
  for (const ClusterCase& c : cases) {
    SCOPED_TRACE(c.Demand * 100 + c.Nodes);
    TModelFixture model;
    TCluster& cluster = *model.Node(1)->Fragments()[0]->Clusters()[0];
    // Only the first c.Nodes indices get demand; the rest stay at zero but still count in the
    // divisor.
    for (int i = 0; i < c.Nodes; ++i) {
      cluster.SetDemand(i, c.Demand);
      cluster.SetUpdateLevel(i, c.UpdateLevel);
    }
    cluster.UpdateDemand();
    EXPECT_EQ(cluster.AverageDemand, c.AverageDemand);
    EXPECT_EQ(cluster.UpdatePercent, c.UpdatePercent);
    EXPECT_EQ(cluster.Colour, c.Colour);
    EXPECT_EQ(cluster.SelectionColour, c.Colour);
  }
}

TEST(FragmentTest, ClusterAverageIgnoresEntriesBeyondTheNodes) {
  TModelFixture model;
  TCluster& cluster = *model.Node(1)->Fragments()[0]->Clusters()[0];
  // The default network has six nodes, so valid indices end at 5. The setter still accepts 7, and
  // the sum must stop at the node count for the average to remain 0.
  cluster.SetDemand(7, 90);  // no node has index 7
  cluster.UpdateDemand();
  EXPECT_EQ(cluster.AverageDemand, 0);
}

// The divisor stays 6 even with two nodes, so both networks must yield identical figures.
// Replacing it with the node count would turn the 10 into 30 for the small network.
TEST(FragmentTest, AverageDemandDividesBySixWhateverTheNodes) {
  for (bool smallNetwork : {false, true}) {
    SCOPED_TRACE(smallNetwork);
    TModelFixture model(smallNetwork ? TNetwork::TContent::Empty
                                     : TNetwork::TContent::DefaultNetwork);
    if (smallNetwork) {
      TNode* a = model.Network->AddNode(0, 0);
      model.Network->AddLink(a, model.Network->AddNode(10, 0));
    }
    TFragment& fragment = *model.Network->Nodes()[0]->Fragments()[0];
    SetDemand(fragment, 0, 40, 50);
    SetDemand(fragment, 1, 20, 10);
    EXPECT_EQ(fragment.NodeDemand()[0], 40.0f);
    EXPECT_EQ(fragment.NodeDemand()[1], 20.0f);
    // The sum is taken over clusters, five times 40, while NodeDemand is that sum divided by the
    // number of clusters.
    EXPECT_EQ(fragment.NodeDemandSum[0], 200.0f);
    EXPECT_EQ(fragment.AverageDemand, 10.0f);  // 60 / 6
    EXPECT_EQ(fragment.NodeUpdate[0], 20.0f);
    EXPECT_EQ(fragment.NodeUpdate[1], 2.0f);
    EXPECT_FLOAT_EQ(fragment.NodeUpdateRatio[0], 50);
    EXPECT_FLOAT_EQ(fragment.NodeUpdateRatio[1], 10);
    EXPECT_EQ(fragment.AverageUpdate, 3.0f);  // 22 / 6
    // Computed from the two averages already truncated, 3 * 100 / 10 = 30; the exact 22 of 60
    // would give about 36.7.
    EXPECT_FLOAT_EQ(fragment.UpdateRatio, 30);
    EXPECT_EQ(fragment.UpdateStatistics(), 10);
  }
}

TEST(FragmentTest, PerNodeFiguresAverageOverAllClusters) {
  TModelFixture model;
  TFragment& fragment = *model.Node(2)->Fragments()[1];
  TCluster& only = *fragment.Clusters()[2];
  only.SetDemand(4, 50);
  only.SetUpdateLevel(4, 30);
  // No fragment method is called after this, so the figures below show that the cluster passes its
  // change on to the fragment.
  only.UpdateDemand();
  EXPECT_EQ(fragment.NodeDemand()[4], 10.0f);  // 50 over five clusters
  EXPECT_EQ(fragment.NodeUpdate[4], 3.0f);
  EXPECT_FLOAT_EQ(fragment.NodeUpdateRatio[4], 30);
  EXPECT_EQ(fragment.AverageDemand, 1.0f);  // trunc(10) / 6
  // The update is 30 percent of 50, or 15, and 3 over five clusters. Then 3 / 6 truncates to 0,
  // which also makes the overall ratio 0 although the node's own ratio is 30.
  EXPECT_EQ(fragment.AverageUpdate, 0.0f);
  EXPECT_EQ(fragment.UpdateRatio, 0.0f);
}

TEST(FragmentTest, UpdateRatioOfANodeWithoutDemandKeepsItsValue) {
  TModelFixture model;
  TFragment& fragment = *model.Node(2)->Fragments()[0];
  SetDemand(fragment, 3, 40, 25);
  EXPECT_FLOAT_EQ(fragment.NodeUpdateRatio[3], 25);
  // With zero demand there is nothing to divide by, so the ratio is left at the earlier 25 while
  // demand and update drop to 0. A reader of NodeUpdateRatio has to look at NodeDemand as well.
  SetDemand(fragment, 3, 0, 0);
  EXPECT_EQ(fragment.NodeDemand()[3], 0.0f);
  EXPECT_EQ(fragment.NodeUpdate[3], 0.0f);
  EXPECT_FLOAT_EQ(fragment.NodeUpdateRatio[3], 25);
}

TEST(FragmentTest, DemandEntriesNameNodesByIdInNodeOrder) {
  TModelFixture model;
  model.Network->RemoveNode(model.Index(2));  // ids 1, 3, 4, 5, 6 at indices 0..4
  TFragment& fragment = *model.Node(6)->Fragments()[0];
  // Index 3 now belongs to id 5 and index 1 to id 3. The higher index is set first to show that
  // entries follow node order, not the order of the calls.
  SetDemand(fragment, 3, 30, 20);
  SetDemand(fragment, 1, 10);
  ASSERT_EQ(fragment.DemandEntries.size(), 2u);
  EXPECT_EQ(fragment.DemandEntries[0].NodeId, 3);
  EXPECT_DOUBLE_EQ(fragment.DemandEntries[0].Demand, 10);
  EXPECT_DOUBLE_EQ(fragment.DemandEntries[0].UpdateRatio, 0);
  EXPECT_EQ(fragment.DemandEntries[1].NodeId, 5);
  EXPECT_DOUBLE_EQ(fragment.DemandEntries[1].Demand, 30);
  // The cast matters: the ratio is computed as a float from the update of 6 (20 percent of 30) and
  // then widened to double.
  EXPECT_DOUBLE_EQ(fragment.DemandEntries[1].UpdateRatio, static_cast<float>(6.0f * 100 / 30));
}

TEST(FragmentTest, SizeFactorAndReplicationDegree) {
  TModelFixture model;
  model.Refresh();
  TFragment& fragment = *model.Node(1)->Fragments()[0];
  // Equals 100 * e^-0.5 for size 50; the emptied fragment further down reaches the full 100.
  EXPECT_NEAR(fragment.SizeFactor(), 60.653066f, 1e-4);
  EXPECT_EQ(fragment.ReplicationDegree(), 0.0f);  // no demanding node
  TFragment* replica = fragment.Replicate(model.Node(6));
  fragment.Replicate(model.Node(4));
  // A replica keeps the demand it is given; it has two other copies.
  for (int id : {2, 3, 4, 5}) SetDemand(*replica, model.Index(id), 10);
  // The degree is other copies against nodes with demand, in percent: 2 / 4 gives 50, and a fifth
  // demanding node lowers it to 2 / 5, or 40.
  EXPECT_EQ(replica->ReplicationDegree(), 50.0f);  // 2 copies for 4 demanding nodes
  SetDemand(*replica, model.Index(6), 10);
  EXPECT_EQ(replica->ReplicationDegree(), 40.0f);
  // The original also has two other copies but no demand of its own, so it reports 0 instead of
  // dividing by zero.
  EXPECT_EQ(fragment.ReplicationDegree(), 0.0f);

  while (!fragment.Clusters().empty()) fragment.RemoveCluster(0);
  // With no clusters left, the averages over clusters must come out as 0 rather than divide by a
  // count of zero.
  EXPECT_EQ(fragment.Size(), 0);
  EXPECT_EQ(fragment.Radius, 0);
  EXPECT_EQ(fragment.SizeFactor(), 100.0f);
  EXPECT_EQ(fragment.AverageDemand, 0.0f);
  EXPECT_EQ(fragment.NodeDemand()[model.Index(2)], 0.0f);
}

TEST(FragmentTest, RemoveAndAddClusters) {
  TModelFixture model;
  TFragment& fragment = *model.Node(1)->Fragments()[0];
  TCluster* second = fragment.Clusters()[1].get();
  TCluster* third = fragment.Clusters()[2].get();
  second->Select(RGB(0, 0, 255));
  EXPECT_EQ(fragment.SelectedCluster, 1);
  std::unique_ptr<TCluster> taken = fragment.RemoveCluster(1);
  ASSERT_EQ(taken.get(), second);
  // Removing the selected cluster clears the index; otherwise it would now name the cluster that
  // moved into slot 1.
  EXPECT_EQ(fragment.SelectedCluster, -1);
  EXPECT_EQ(taken->Fragment(), nullptr);
  EXPECT_EQ(fragment.Size(), 40);
  EXPECT_EQ(fragment.Radius, 7);  // 40^0.75 = 15.9
  // Later clusters close the gap and are laid out again, so the third moves to slot 1 at X = 55.
  EXPECT_EQ(fragment.Clusters()[1].get(), third);
  EXPECT_EQ(third->X, 1 * 35 + 20);
  EXPECT_EQ(fragment.Clusters()[3]->X, 3 * 35 + 20);
  // Four clusters remain, so index 4 is just past the end and yields null.
  EXPECT_EQ(fragment.RemoveCluster(4), nullptr);

  TFragment& other = *model.Node(2)->Fragments()[0];
  // Rows hold ten clusters: the eleventh starts a second row at X 20, 35 lower.
  for (int k = 0; k < 6; ++k) other.AddCluster(std::make_unique<TCluster>(&other));
  EXPECT_EQ(other.Clusters().size(), 11u);
  EXPECT_EQ(other.Clusters()[10]->X, 20);
  EXPECT_EQ(other.Clusters()[10]->Y, 70);
  EXPECT_EQ(other.Clusters()[10]->Id, 210);  // 21 * 10 + 10: past ten the ids run into 211
  EXPECT_EQ(other.Size(), 110);
  other.AddCluster(std::move(taken));
  EXPECT_EQ(other.Clusters().back()->Fragment(), &other);
  // A moved cluster takes on its new owner but keeps the id from its old fragment.
  EXPECT_EQ(other.Clusters().back()->Id, 101);
  other.AddCluster(nullptr);
  EXPECT_EQ(other.Clusters().size(), 12u);
}

TEST(FragmentTest, ARemovedClusterOutlivesItsFragment) {
  TModelFixture model;
  TNode& node = *model.Node(2);
  // Declared outside the block so that the cluster is still alive when its fragment is destroyed.
  std::unique_ptr<TCluster> kept;
  {
    TFragment& fragment = *node.Fragments()[0];
    fragment.Clusters()[0]->Select(RGB(0, 0, 255));
    kept = fragment.RemoveCluster(0);
    node.RemoveFragment(0, true);
  }
  EXPECT_TRUE(kept->Selected);
  kept.reset();  // must not reach the destroyed fragment
}

TEST(FragmentTest, SelectionPattern) {
  TModelFixture model;
  TNode& node = *model.Node(3);
  TFragment& fragment = *node.Fragments()[3];
  fragment.Select(RGB(255, 0, 0));
  EXPECT_EQ(node.SelectedFragment, 3);
  EXPECT_EQ(fragment.SelectionColour, RGB(255, 0, 0));
  fragment.Clusters()[4]->Select(RGB(255, 0, 0));
  EXPECT_EQ(fragment.SelectedCluster, 4);
  fragment.UpdateStatistics();  // the outline keeps the selection colour
  EXPECT_EQ(fragment.SelectionColour, RGB(255, 0, 0));
  // Deselecting works downwards: the fragment also clears its selected cluster, and its node
  // forgets the index.
  fragment.Deselect();
  EXPECT_FALSE(fragment.Selected);
  EXPECT_EQ(node.SelectedFragment, -1);
  EXPECT_EQ(fragment.SelectionColour, fragment.Colour);
  EXPECT_EQ(fragment.SelectedCluster, -1);
  EXPECT_FALSE(fragment.Clusters()[4]->Selected);
}

}  // namespace
