// Rules of the data operations and the self-organization step that are easy to get subtly
// wrong: float differences in the combining test, which node's processors scale a threshold,
// stale per-node entries after a node is removed, fragments without decision models, answers
// that name no node, operations with a period of 0 and the ring of activity entries.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "model/fragment_operations.h"
#include "simulation/self_organization_fixture.h"

namespace {

class SelfOrganizationAuditTest : public SelfOrganizationTest {
 protected:
  // Leaves the fragment with its first `count` clusters.
  static void KeepClusters(TFragment& fragment, std::size_t count) {
    while (fragment.Clusters().size() > count)
      fragment.RemoveCluster(static_cast<int>(fragment.Clusters().size()) - 1);
  }

  // Sets the demand of the node with index `from` on one cluster.
  static void SetClusterDemand(TFragment& fragment, std::size_t cluster, int from, int demand) {
    TCluster& c = *fragment.Clusters()[cluster];
    c.SetDemand(static_cast<std::size_t>(from), demand);
    c.UpdateDemand();
  }
};

// Three clusters with demands 51, 50, 50 average 50.333332f; three with 1, 0, 0 average
// 0.33333334f. Their difference is 49.9999987 in double but exactly 50 as a float, which the
// default threshold of 50 no longer admits.
TEST_F(SelfOrganizationAuditTest, CombiningTestFormsEachDifferenceAsAFloat) {
  TFragment& high = Fragment(1, 11);
  TFragment& low = Fragment(1, 10);
  KeepClusters(high, 3);
  KeepClusters(low, 3);
  const int from = Index(3);
  SetClusterDemand(high, 0, from, 51);
  SetClusterDemand(high, 1, from, 50);
  SetClusterDemand(high, 2, from, 50);
  SetClusterDemand(low, 0, from, 1);
  ASSERT_FLOAT_EQ(high.NodeDemand()[from], 151.0f / 3);
  ASSERT_FLOAT_EQ(low.NodeDemand()[from], 1.0f / 3);
  ASSERT_LT(static_cast<double>(high.NodeDemand()[from]) - low.NodeDemand()[from], 50.0);
  ASSERT_EQ(high.NodeDemand()[from] - low.NodeDemand()[from], 50.0f);

  EXPECT_FALSE(TFragment::CanCombineWith(&high, &low));
  EXPECT_FALSE(TFragment::CanCombineWith(&low, &high));

  // One unit less on the first cluster: 49.666666f apart, so they combine.
  SetClusterDemand(high, 0, from, 50);
  EXPECT_TRUE(TFragment::CanCombineWith(&high, &low));
  EXPECT_TRUE(TFragment::CanCombineWith(&low, &high));
}

// The partitioning test scales by the processors of the first cluster's node, the combining
// test by those of the candidate's node. Node 1 has one processor, node 6 has 1024.
TEST_F(SelfOrganizationAuditTest, ThresholdsScaleByTheNodeOfTheFirstArgument) {
  struct TCase {
    int FirstNode;
    int SecondNode;
    bool Similar;     // clusters 41 apart: under 75, over 40.1
    bool Combinable;  // fragments 27 apart: under 50, over 26.8
  };
  for (const TCase& c : {TCase{1, 6, true, true}, TCase{6, 1, false, false}}) {
    SCOPED_TRACE(testing::Message() << "first on node " << c.FirstNode);
    Simulation.NewNetwork();
    TFragment& first = *Node(c.FirstNode).Fragments().front();
    TFragment& second = *Node(c.SecondNode).Fragments().front();
    SetClusterDemand(first, 0, Index(2), 41);
    EXPECT_EQ(TFragment::IsSimilarTo(first.Clusters()[0].get(), second.Clusters()[0].get()),
              c.Similar);
    SetDemand(first, 2, 27);
    EXPECT_EQ(TFragment::CanCombineWith(&first, &second), c.Combinable);
  }
}

// Removing a node leaves its entries in the per-node arrays; neither test looks past the
// network's current nodes.
TEST_F(SelfOrganizationAuditTest, TestsIgnoreEntriesOfNodesThatNoLongerExist) {
  TFragment& split = Fragment(1, 10);
  SetClusterDemand(split, 1, Index(6), 100);
  TFragment& candidate = Fragment(1, 11);
  SetDemand(candidate, 6, 100);
  TFragment& partner = Fragment(1, 12);
  ASSERT_FALSE(TFragment::IsSimilarTo(split.Clusters()[0].get(), split.Clusters()[1].get()));
  ASSERT_FALSE(TFragment::CanCombineWith(&candidate, &partner));

  Network().RemoveNode(Index(6));
  Simulation.RefreshModel();
  ASSERT_EQ(split.Clusters()[1]->Demand()[5], 100);
  ASSERT_FLOAT_EQ(candidate.NodeDemand()[5], 100.0f);

  EXPECT_TRUE(TFragment::IsSimilarTo(split.Clusters()[0].get(), split.Clusters()[1].get()));
  EXPECT_TRUE(TFragment::CanCombineWith(&candidate, &partner));
  split.Partition();
  EXPECT_EQ(Node(1).Fragments().size(), 5u);
}

TEST_F(SelfOrganizationAuditTest, DestructionSkipsACopyThatIsNotOnItsNode) {
  TFragment& primary = Fragment(1, 10);
  primary.Replicate(&Node(2));
  primary.Replicate(&Node(3));
  TFragment* detached = Find(2, 10);
  TFragment* stored = Find(3, 10);
  ASSERT_NE(detached, nullptr);
  ASSERT_NE(stored, nullptr);
  std::unique_ptr<TFragment> held = Node(2).RemoveFragment(detached, false);
  detached->AverageDemand = 0;
  stored->AverageDemand = 0;

  primary.DestroyUnusedCopies();

  EXPECT_EQ(Find(3, 10), nullptr);
  EXPECT_EQ(primary.Replicas(), (std::vector<TFragment*>{detached}));
  held.reset();
  EXPECT_TRUE(primary.Replicas().empty());
}

// A copy that became primary when its primary was destroyed has no decision models: it never
// migrates or replicates, but it is partitioned like any fragment without copies, and the
// fragments split off it bring their own models.
TEST_F(SelfOrganizationAuditTest, CopyPromotedToPrimaryDecidesNothingButStillSplits) {
  TFragment& original = Fragment(1, 10);
  original.Replicate(&Node(4));
  TFragment& promoted = Fragment(4, 10);
  Node(1).RemoveFragment(&original, true);
  ASSERT_FALSE(promoted.IsReplica);
  ASSERT_TRUE(promoted.Replicas().empty());
  ASSERT_EQ(MigrationModel(promoted), nullptr);
  ASSERT_EQ(ReplicationModel(promoted), nullptr);

  EnableAll();
  Simulation.CombiningEnabled = false;
  Simulation.Frequencies[TFrequency::Combining] = 4;
  Simulation.TickCount = 30;
  // All demand comes from node 3, and clusters 0 and 1 differ from the others.
  SetDemand(promoted, 3, 100);
  SetDemand(promoted, 1, 100, {0, 1});
  promoted.SetSelfOrganizing(true);

  EXPECT_EQ(SelfOrganize(promoted, Simulation, Settings), -1);

  EXPECT_EQ(promoted.Node(), &Node(4));
  EXPECT_EQ(Find(3, 10), nullptr);
  EXPECT_EQ(Simulation.OperationCount, 0);
  TFragment* product = Find(4, 101);
  ASSERT_NE(product, nullptr);
  EXPECT_NE(MigrationModel(*product), nullptr);
  EXPECT_NE(ReplicationModel(*product), nullptr);
  EXPECT_TRUE(product->SelfOrganizing);
}

// The migration model keeps its last target; when that node has gone, the answer names no
// node: the step returns it, moves nothing and counts nothing, and in single-fragment mode the
// selection stays where it was.
TEST_F(SelfOrganizationAuditTest, MigrationAnswerNamingNoNodeIsReturnedButIgnored) {
  for (const bool single : {false, true}) {
    SCOPED_TRACE(single ? "single fragment" : "one step");
    Simulation.NewNetwork();
    Simulation.SingleFragment = single;
    Simulation.MigrationEnabled = true;
    Simulation.OperationCount = 0;
    TFragment& fragment = Fragment(6, 60);
    fragment.SetSelfOrganizing(true);
    MigrationModel(fragment)->Target = 8;

    if (single) {
      SelectFragment(Index(6), 0);
      CycleAt(10);
      EXPECT_EQ(Network().SelectedNode, Index(6));
      EXPECT_EQ(Node(6).SelectedFragment, 0);
      EXPECT_EQ(Simulation.SelectedNodeIndex, Index(6));
      EXPECT_EQ(Simulation.SelectedFragmentIndex, 0);
    } else {
      EXPECT_EQ(SelfOrganize(fragment, Simulation, Settings), 8);
    }
    EXPECT_EQ(fragment.Node(), &Node(6));
    EXPECT_EQ(Node(6).Fragments().front().get(), &fragment);
    EXPECT_EQ(Simulation.OperationCount, 0);
  }
}

// An operation whose frequency is above the cycle frequency has period 0 and is considered in
// every cycle; replication still never runs in the tick with TickCount 0.
TEST_F(SelfOrganizationAuditTest, OperationWithPeriodZeroIsConsideredInEveryCycle) {
  struct TCase {
    int Frequency;
    int Tick;
    bool Replicated;
  };
  Simulation.ReplicationEnabled = true;
  for (const TCase& c : {TCase{3, 10, false}, TCase{20, 10, true}, TCase{20, 0, false},
                         TCase{3, 30, true}, TCase{0, 30, false}}) {
    SCOPED_TRACE(testing::Message() << "frequency " << c.Frequency << " at tick " << c.Tick);
    Simulation.NewNetwork();
    Simulation.Frequencies[TFrequency::Replication] = c.Frequency;
    TFragment& fragment = Fragment(1, 10);
    SetDemand(fragment, 3, 100);
    fragment.SetSelfOrganizing(true);
    CycleAt(c.Tick);
    EXPECT_EQ(!Fragment(1, 10).Replicas().empty(), c.Replicated);
  }
}

// Cycle 1000 writes entry 0 of the activity history and leaves the others alone.
TEST_F(SelfOrganizationAuditTest, ActivityEntriesFormARingOfAThousandCycles) {
  Simulation.MigrationEnabled = true;
  TFragment& fragment = Fragment(6, 60);
  SetDemand(fragment, 1, 100);
  fragment.SetSelfOrganizing(true);
  Simulation.ActivityHistory[0] = 77;
  Simulation.ActivityHistory[999] = 55;

  CycleAt(10000);

  EXPECT_EQ(fragment.Node(), &Node(1));
  EXPECT_EQ(Simulation.ActivityHistory[0], 3);  // 1 per 30 fragments
  EXPECT_EQ(Simulation.ActivityHistory[999], 55);
  EXPECT_EQ(Simulation.CurrentActivity(), 3);
}

// A migration onto a node that already stores a copy is not prevented; the group stays whole.
TEST_F(SelfOrganizationAuditTest, MigrationOntoANodeHoldingACopyKeepsTheGroup) {
  TFragment& primary = Fragment(1, 10);
  primary.Replicate(&Node(3));
  TFragment& copy = Fragment(3, 10);

  primary.Migrate(&Node(3));

  EXPECT_EQ(primary.Node(), &Node(3));
  EXPECT_EQ(Node(3).Fragments().back().get(), &primary);
  EXPECT_EQ(primary.Replicas(), (std::vector<TFragment*>{&copy}));
  EXPECT_EQ(copy.Replicas(), (std::vector<TFragment*>{&primary}));
  EXPECT_FALSE(primary.IsReplica);
  EXPECT_TRUE(copy.IsReplica);
}

}  // namespace

// In single-fragment mode the selected fragment migrates and, in the same step, merges into a
// fragment of its new node. The selection follows it to the fragment it merged into, which now
// carries its id and clusters, not to whatever fragment happens to be last on that node.
TEST_F(SelfOrganizationAuditTest, SelectionFollowsAMigratedFragmentIntoTheFragmentItMergedWith) {
  Simulation.SingleFragment = true;
  Simulation.MigrationEnabled = true;
  Simulation.CombiningEnabled = true;
  Settings.PartitionTurn = true;  // this cycle turns it to combining
  TFragment& fragment = Fragment(6, 60);
  SetDemand(fragment, 1, 100);
  fragment.SetSelfOrganizing(true);
  // Fragment 12 of node 1 has the same demand pattern; 10, 11, 13 and 14 have none.
  TFragment& partner = Fragment(1, 12);
  SetDemand(partner, 1, 100);
  SelectFragment(Index(6), 0);
  Simulation.SelectedClusterIndex = 3;

  CycleAt(10);

  ASSERT_EQ(Find(6, 60), nullptr);
  ASSERT_EQ(Node(1).Fragments().size(), 5u);
  ASSERT_EQ(Node(1).Fragments()[2].get(), &partner);
  EXPECT_EQ(partner.Id, 60);
  EXPECT_EQ(partner.Clusters().size(), 10u);
  EXPECT_EQ(Network().SelectedNode, Index(1));
  EXPECT_TRUE(Node(1).Selected);
  EXPECT_EQ(Node(1).SelectedFragment, 2);
  EXPECT_TRUE(partner.Selected);
  EXPECT_EQ(partner.SelectionColour, Simulation.SelectionColour);
  EXPECT_EQ(partner.SelectedCluster, 0);
  EXPECT_FALSE(Node(1).Fragments().back()->Selected);
  EXPECT_FALSE(Node(6).Selected);
  EXPECT_EQ(Node(6).SelectedFragment, -1);
  EXPECT_EQ(Simulation.SelectedNodeIndex, Index(1));
  EXPECT_EQ(Simulation.SelectedFragmentIndex, 2);
  EXPECT_EQ(Simulation.SelectedClusterIndex, 3);
  EXPECT_EQ(Simulation.OperationCount, 1);
}
