// Partitioning, migration, combining, replication and replica destruction on the default
// network, and the two comparison tests with their processor-level scaling.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "decisions/fuzzy_decisions.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/fragment_operations.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"

namespace {

// Tests address nodes and fragments by id and look them up afresh after an operation, because
// partitioning, merging and destruction change the lists and can end a fragment's life. Settings
// stays open to change after construction: the network reads thresholds when an operation runs, so
// a test can alter one between calls. The network sits behind a pointer so that a test can replace
// it with a fresh one.
class FragmentOperationsTest : public ::testing::Test {
 protected:
  TSimulationSettings Settings;
  TRandom Random;
  std::unique_ptr<TNetwork> Network =
      std::make_unique<TNetwork>(Settings, Random, FuzzyDecisionModels());

  TNode* Node(int id) const { return Network->FindNode(id); }
  int Index(int id) const { return Network->NodeIndex(Node(id)); }

  // The fragment with the given id on the node with the given id, or null.
  TFragment* Fragment(int nodeId, int fragmentId) const {
    for (const auto& fragment : Node(nodeId)->Fragments())
      if (fragment->Id == fragmentId) return fragment.get();
    return nullptr;
  }

  // Ids come back in list order, so comparing the result also checks where clusters were placed.
  static std::vector<int> ClusterIds(const TFragment& fragment) {
    std::vector<int> ids;
    for (const auto& cluster : fragment.Clusters()) ids.push_back(cluster->Id);
    return ids;
  }

  static std::vector<int> FragmentIds(const TNode& node) {
    std::vector<int> ids;
    for (const auto& fragment : node.Fragments()) ids.push_back(fragment->Id);
    return ids;
  }

  // Sets the demand of one node index on one cluster and lets it recompute.
  static void SetClusterDemand(TFragment& fragment, int cluster, int nodeIndex, int demand,
                               int updateLevel = 0) {
    // Both per-node values are stored before UpdateDemand runs, so it sees them together. Leaving
    // out updateLevel writes 0 and thereby erases a level set earlier for that node.
    TCluster& c = *fragment.Clusters()[cluster];
    c.SetDemand(nodeIndex, demand);
    c.SetUpdateLevel(nodeIndex, updateLevel);
    c.UpdateDemand();
  }

  // Sets the demand of one node index on every cluster of a fragment.
  static void SetFragmentDemand(TFragment& fragment, int nodeIndex, int demand) {
    // Giving the clusters equal demand keeps them similar to one another, so this helper creates
    // load without giving Partition a reason to split.
    for (std::size_t k = 0; k < fragment.Clusters().size(); ++k)
      SetClusterDemand(fragment, static_cast<int>(k), nodeIndex, demand);
  }

  // True when every copy lists every other copy exactly once and at most one is primary.
  static bool IsCompleteGroup(const std::vector<TFragment*>& group) {
    int primaries = 0;
    for (const TFragment* copy : group) {
      if (!copy->IsReplica) ++primaries;
      // The size test leaves no room for strangers: in a group of three, two entries that must
      // each match one of the other two members fill the list. A group without a primary also
      // passes, so callers check IsReplica where the role matters.
      if (copy->Replicas().size() + 1 != group.size()) return false;
      for (const TFragment* other : group) {
        const auto count = std::count(copy->Replicas().begin(), copy->Replicas().end(), other);
        if (count != (other == copy ? 0 : 1)) return false;
      }
    }
    return primaries <= 1;
  }
};

TEST(ProcessorLevelTest, CountsHalvingsAndScalesBothThresholds) {
  struct TCase {
    int Processors;
    int Level;
  };
  // The level is the number of times the count can be halved in integer division before reaching
  // 1: 1023 takes 9 halvings, 1024 takes 10. Zero processors count as level 0.
  for (const TCase& c : {TCase{0, 0}, TCase{1, 0}, TCase{2, 1}, TCase{3, 1}, TCase{4, 2},
                         TCase{1023, 9}, TCase{1024, 10}, TCase{65536, 16}})
    EXPECT_EQ(ProcessorLevel(c.Processors), c.Level) << c.Processors;

  EXPECT_DOUBLE_EQ(ScaledPartitioningThreshold(75, 1), 75.0);
  // Both thresholds shrink by the same factor, about 0.535 at 1024 processors: 75 becomes 40.14
  // and 50 becomes 26.76. A combining threshold of 100 stands for an allowed difference of 0,
  // which scaling leaves at 0.
  EXPECT_NEAR(ScaledPartitioningThreshold(75, 1024), 40.14, 0.01);
  EXPECT_DOUBLE_EQ(ScaledCombiningThreshold(50, 1), 50.0);
  EXPECT_NEAR(ScaledCombiningThreshold(50, 1024), 26.76, 0.01);
  EXPECT_DOUBLE_EQ(ScaledCombiningThreshold(100, 1), 0.0);
  EXPECT_DOUBLE_EQ(ScaledCombiningThreshold(100, 1024), 0.0);
}

TEST_F(FragmentOperationsTest, PartitioningSplitsOffDissimilarClustersIntoANewFragment) {
  TNode& node = *Node(1);
  TFragment& fragment = *Fragment(1, 10);
  const int counter = node.FragmentCounter;
  // 80 lies above the 75 that applies on this one-processor node, so clusters 102 and 103 leave
  // together. Being equal, they are not separated again.
  SetClusterDemand(fragment, 2, Index(1), 80);
  SetClusterDemand(fragment, 3, Index(1), 80);

  fragment.Partition();

  EXPECT_EQ(ClusterIds(fragment), (std::vector<int>{100, 101, 104}));
  // The new id is the old one times ten plus the split counter: 10 * 10 + 1 = 101. Cluster ids are
  // numbered separately, so the cluster 101 that stayed behind is no conflict.
  TFragment* product = Fragment(1, 101);
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(node.Fragments().back().get(), product);
  EXPECT_EQ(ClusterIds(*product), (std::vector<int>{102, 103}));
  EXPECT_EQ(node.FragmentCounter, counter + 1);
  EXPECT_EQ(fragment.SplitCounter, 1);
  EXPECT_TRUE(product->SelfOrganizing);
  EXPECT_FALSE(product->IsReplica);
  EXPECT_EQ(product->Node(), &node);
  for (const auto& cluster : product->Clusters()) EXPECT_EQ(cluster->Fragment(), product);
  EXPECT_EQ(product->Size(), 20);
  EXPECT_FLOAT_EQ(product->NodeDemand()[Index(1)], 80.0f);
  EXPECT_FLOAT_EQ(fragment.NodeDemand()[Index(1)], 0.0f);
}

TEST_F(FragmentOperationsTest, PartitioningSplitsTheSplitOffFragmentAgainUntilAPassMovesNothing) {
  TFragment& fragment = *Fragment(1, 10);
  // Clusters 1 and 2 differ from cluster 0; cluster 2 also differs from cluster 1.
  SetClusterDemand(fragment, 1, 0, 80);
  // The first pass moves clusters 101 and 102 into fragment 101. There they still differ by 80 at
  // index 1, so the next pass moves cluster 102 into fragment 102. Both new ids are drawn from the
  // original fragment's counter, which ends at 2 while the counter of fragment 101 stays 0.
  SetClusterDemand(fragment, 2, 0, 80);
  SetClusterDemand(fragment, 2, 1, 80);

  fragment.Partition();

  EXPECT_EQ(FragmentIds(*Node(1)), (std::vector<int>{10, 11, 12, 13, 14, 101, 102}));
  EXPECT_EQ(ClusterIds(fragment), (std::vector<int>{100, 103, 104}));
  EXPECT_EQ(ClusterIds(*Fragment(1, 101)), (std::vector<int>{101}));
  EXPECT_EQ(ClusterIds(*Fragment(1, 102)), (std::vector<int>{102}));
  EXPECT_EQ(fragment.SplitCounter, 2);
  EXPECT_EQ(Fragment(1, 101)->SplitCounter, 0);
}

TEST_F(FragmentOperationsTest, FragmentWithEqualClusterDemandsIsNeverPartitioned) {
  TFragment& fragment = *Fragment(1, 10);
  // Similarity compares clusters with each other at the same node. A fragment whose demand varies
  // widely between nodes, here 90 and 10, therefore stays whole as long as its clusters agree.
  SetFragmentDemand(fragment, 0, 90);
  SetFragmentDemand(fragment, 3, 10);
  fragment.Partition();
  EXPECT_EQ(Node(1)->Fragments().size(), 5u);
  EXPECT_EQ(fragment.Clusters().size(), 5u);
  EXPECT_EQ(fragment.SplitCounter, 0);
}

TEST_F(FragmentOperationsTest, PartitioningThresholdShrinksWithTheProcessorLevel) {
  struct TCase {
    int NodeId;
    int Difference;
    bool Splits;
  };
  // Node 1 has one processor (threshold 75), node 6 has 1024 (threshold about 40.1).
  for (const TCase& c : {TCase{1, 74, false}, TCase{1, 75, true}, TCase{6, 40, false},
                         TCase{6, 41, true}, TCase{6, -41, true}}) {
    SCOPED_TRACE(testing::Message() << "node " << c.NodeId << " difference " << c.Difference);
    // A fresh network for each case keeps the splits and demands of earlier cases out of the later
    // ones.
    Network = std::make_unique<TNetwork>(Settings, Random, FuzzyDecisionModels());
    TFragment& fragment = *Node(c.NodeId)->Fragments().front();
    const std::size_t before = Node(c.NodeId)->Fragments().size();
    SetClusterDemand(fragment, 0, 2, c.Difference > 0 ? 0 : -c.Difference);
    SetClusterDemand(fragment, 4, 2, c.Difference > 0 ? c.Difference : 0);
    // Similarity has to be read before Partition, which may move the fifth cluster out and leave
    // index 4 past the end of the list.
    EXPECT_EQ(TFragment::IsSimilarTo(fragment.Clusters()[0].get(), fragment.Clusters()[4].get()),
              !c.Splits);
    fragment.Partition();
    EXPECT_EQ(Node(c.NodeId)->Fragments().size(), before + (c.Splits ? 1 : 0));
  }
}

TEST_F(FragmentOperationsTest, SplitIdsStayInTheIntRangeForDeepChains) {
  TFragment& fragment = *Fragment(1, 10);
  fragment.SetId(999999999);
  SetClusterDemand(fragment, 1, 0, 80);
  fragment.Partition();
  ASSERT_EQ(Node(1)->Fragments().size(), 6u);
  // The id is computed in unsigned arithmetic, where overflow wraps instead of being undefined:
  // 9999999991 modulo 2^32 is 1410065399, which fits an int again.
  EXPECT_EQ(Node(1)->Fragments().back()->Id,
            static_cast<int>(static_cast<unsigned>(999999999) * 10u + 1u));
}

TEST_F(FragmentOperationsTest, MigrateMovesTheFragmentToTheEndOfTheTargetNode) {
  TFragment* fragment = Fragment(1, 11);
  SetFragmentDemand(*fragment, Index(2), 60);
  const float before = Node(2)->Utilization;

  // Migration moves the same object from one node's list to the other's, so the pointer stays
  // valid and clusters need no copying.
  fragment->Migrate(Node(2));

  EXPECT_EQ(fragment->Node(), Node(2));
  EXPECT_EQ(Node(2)->Fragments().back().get(), fragment);
  EXPECT_EQ(FragmentIds(*Node(1)), (std::vector<int>{10, 12, 13, 14}));
  EXPECT_GT(Node(2)->Utilization, before);
  // A node reading its local copy pays nothing.
  EXPECT_FLOAT_EQ(fragment->NodeResponseTime[Index(2)], 0.0f);
}

TEST_F(FragmentOperationsTest, MigrateToItsOwnNodeOrToNoNodeDoesNothing) {
  TFragment* fragment = Fragment(1, 11);
  fragment->Migrate(Node(1));
  // Null is accepted as a target and ignored, so a caller without a destination needs no check of
  // its own.
  fragment->Migrate(nullptr);
  EXPECT_EQ(fragment->Node(), Node(1));
  EXPECT_EQ(FragmentIds(*Node(1)), (std::vector<int>{10, 11, 12, 13, 14}));
}

TEST_F(FragmentOperationsTest, CombiningTestComparesNodeDemandsAgainstTheScaledThreshold) {
  struct TCase {
    double Threshold;
    int NodeId;
    int Difference;
    bool Combinable;
  };
  // The difference must lie strictly below the scaled limit: 49 passes against 50 on node 1 but 50
  // fails, and on node 6 the limit of 26.76 admits 26 and rejects 27. A threshold of 100 gives
  // limit 0, which even equal demands do not undercut.
  for (const TCase& c : {TCase{50, 1, 49, true}, TCase{50, 1, 50, false}, TCase{50, 6, 26, true},
                         TCase{50, 6, 27, false}, TCase{100, 1, 0, false}, TCase{0, 1, 99, true}}) {
    SCOPED_TRACE(testing::Message() << "threshold " << c.Threshold << " node " << c.NodeId
                                    << " difference " << c.Difference);
    Settings.CombiningThreshold = c.Threshold;
    TFragment& a = *Node(c.NodeId)->Fragments()[0];
    TFragment& b = *Node(c.NodeId)->Fragments()[1];
    // Cases reuse the same two fragments, so both demands are written anew and nothing carries
    // over. The test is then asked in both directions, because the answer must not depend on which
    // fragment comes first.
    SetFragmentDemand(a, 4, c.Difference);
    SetFragmentDemand(b, 4, 0);
    EXPECT_EQ(TFragment::CanCombineWith(&a, &b), c.Combinable);
    EXPECT_EQ(TFragment::CanCombineWith(&b, &a), c.Combinable);
  }
}

TEST_F(FragmentOperationsTest, CombiningThreshold100NeverMerges) {
  Settings.CombiningThreshold = 100;
  TFragment& fragment = *Fragment(1, 12);
  // The fragments have no demand and are as alike as can be, so only the limit of 0 prevents the
  // merge.
  EXPECT_FALSE(fragment.Combine());
  EXPECT_EQ(FragmentIds(*Node(1)), (std::vector<int>{10, 11, 12, 13, 14}));
}

TEST_F(FragmentOperationsTest, MergeChainLeavesOneSurvivorCarryingTheMergedId) {
  // Every fragment of node 1 has no demand, so each merge is followed by the next.
  TFragment* start = Fragment(1, 12);
  EXPECT_TRUE(start->Combine());

  TNode& node = *Node(1);
  ASSERT_EQ(node.Fragments().size(), 1u);
  // The survivor is fetched from the node, not through start, because start was absorbed in the
  // first merge. The remaining object is the former fragment 14, now carrying id 12.
  const TFragment& survivor = *node.Fragments().front();
  EXPECT_EQ(survivor.Id, 12);
  // 12 went into 10, that into 11, that into 13 and that into 14, each appending its clusters.
  EXPECT_EQ(ClusterIds(survivor),
            (std::vector<int>{140, 141, 142, 143, 144, 130, 131, 132, 133, 134, 110, 111, 112,
                              113, 114, 100, 101, 102, 103, 104, 120, 121, 122, 123, 124}));
  EXPECT_EQ(survivor.Size(), 250);
  for (const auto& cluster : survivor.Clusters()) EXPECT_EQ(cluster->Fragment(), &survivor);
}

TEST_F(FragmentOperationsTest, CombiningSkipsDissimilarFragmentsAndFragmentsWithCopies) {
  TFragment& dissimilar = *Fragment(1, 10);
  SetFragmentDemand(dissimilar, 2, 90);
  TFragment& replicated = *Fragment(1, 11);
  // Either reason alone rules out a partner: fragment 10 differs too much in demand, while
  // fragment 11 has equal demand but belongs to a copy group.
  replicated.Replicate(Node(3));

  EXPECT_TRUE(Fragment(1, 12)->Combine());

  // 12 went into 13, that into 14; 10 and 11 stay.
  EXPECT_EQ(FragmentIds(*Node(1)), (std::vector<int>{10, 11, 12}));
  // The id 12 alone would not show which object survived; the leading cluster 140 proves that it
  // is the former fragment 14.
  EXPECT_EQ(ClusterIds(*Node(1)->Fragments()[2]).front(), 140);
}

TEST_F(FragmentOperationsTest, FragmentWithCopiesIsNotCombined) {
  TFragment& fragment = *Fragment(1, 12);
  fragment.Replicate(Node(3));
  EXPECT_FALSE(fragment.Combine());
  EXPECT_EQ(Node(1)->Fragments().size(), 5u);
}

TEST_F(FragmentOperationsTest, NoCompatiblePartnerLeavesTheFragment) {
  TFragment& fragment = *Fragment(1, 12);
  SetFragmentDemand(fragment, 0, 80);
  EXPECT_FALSE(fragment.Combine());
  EXPECT_EQ(FragmentIds(*Node(1)), (std::vector<int>{10, 11, 12, 13, 14}));
}

TEST_F(FragmentOperationsTest, ReplicateMakesALinkedCopyWithoutSelfOrganization) {
  TFragment& fragment = *Fragment(1, 10);
  // Set on the original explicitly, so that the false expected on the copy shows the flag is not
  // taken over.
  fragment.SetSelfOrganizing(true);
  fragment.Replicate(Node(3));

  TFragment* copy = Fragment(3, 10);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Node(3)->Fragments().back().get(), copy);
  EXPECT_TRUE(copy->IsReplica);
  EXPECT_FALSE(copy->SelfOrganizing);
  EXPECT_EQ(copy->Node(), Node(3));
  EXPECT_EQ(ClusterIds(*copy), ClusterIds(fragment));
  EXPECT_TRUE(IsCompleteGroup({&fragment, copy}));

  // A replica replicated again: the new copy joins the same group.
  copy->Replicate(Node(5));
  TFragment* second = Fragment(5, 10);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsReplica);
  EXPECT_TRUE(IsCompleteGroup({&fragment, copy, second}));
}

TEST_F(FragmentOperationsTest, ReplicateOntoANodeHoldingTheIdMakesNoCopy) {
  TFragment& fragment = *Fragment(1, 10);
  // Its own node already holds id 10, so this is refused by the same rule as a second copy on node
  // 2. Ids must stay unique within a node, since lookups by id return the first match.
  fragment.Replicate(Node(1));
  fragment.Replicate(nullptr);
  EXPECT_EQ(Node(1)->Fragments().size(), 5u);
  fragment.Replicate(Node(2));
  fragment.Replicate(Node(2));
  EXPECT_EQ(Node(2)->Fragments().size(), 6u);
  EXPECT_EQ(fragment.Replicas().size(), 1u);
  // A different fragment that happens to carry the id also blocks the copy.
  Fragment(4, 40)->SetId(10);
  fragment.Replicate(Node(4));
  EXPECT_EQ(Node(4)->Fragments().size(), 5u);
  EXPECT_EQ(fragment.Replicas().size(), 1u);
}

TEST_F(FragmentOperationsTest, ReplicaTakesOverOnlyTheDemandItIsNearestTo) {
  TFragment& fragment = *Fragment(1, 10);
  SetFragmentDemand(fragment, Index(1), 40);
  SetFragmentDemand(fragment, Index(3), 70);
  SetFragmentDemand(fragment, Index(6), 20);

  // Replicate also redistributes the demand, so the checks below need no separate recomputation.
  // Node 1 stays with the original; nodes 3 and 6 go to the copy, as node 6 is 10 away from node 3
  // but 70 from node 1.
  fragment.Replicate(Node(3));
  TFragment& copy = *Fragment(3, 10);

  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(fragment.Clusters()[k]->Demand()[Index(1)], 40);
    EXPECT_EQ(copy.Clusters()[k]->Demand()[Index(1)], 0);
    EXPECT_EQ(fragment.Clusters()[k]->Demand()[Index(3)], 0);
    EXPECT_EQ(copy.Clusters()[k]->Demand()[Index(3)], 70);
    // Node 6 is nearer to node 3 (one link) than to node 1.
    EXPECT_EQ(fragment.Clusters()[k]->Demand()[Index(6)], 0);
    EXPECT_EQ(copy.Clusters()[k]->Demand()[Index(6)], 20);
  }
  EXPECT_FLOAT_EQ(copy.NodeDemand()[Index(3)], 70.0f);
  EXPECT_FLOAT_EQ(fragment.NodeDemand()[Index(3)], 0.0f);
  // The average is taken over the six nodes and cut to a whole number: 40 / 6 gives 6, not 6.67.
  EXPECT_FLOAT_EQ(fragment.AverageDemand, 6.0f);  // 40 / 6
  EXPECT_FLOAT_EQ(copy.AverageDemand, 15.0f);     // (70 + 20) / 6
}

TEST_F(FragmentOperationsTest, DestructionRemovesCopiesBelowTheThreshold) {
  struct TCase {
    float AverageDemand;
    double Threshold;
    bool Destroyed;
  };
  // Only an average strictly below the threshold destroys a copy, so 5.0 against 5 survives. With
  // a threshold of 0 even an unused copy stays.
  for (const TCase& c : {TCase{4.9f, 5, true}, TCase{5.0f, 5, false}, TCase{0.0f, 0, false},
                         TCase{5.0f, 5.5, true}}) {
    SCOPED_TRACE(testing::Message() << c.AverageDemand << " against " << c.Threshold);
    Settings.DestructionThreshold = c.Threshold;
    TFragment& fragment = *Fragment(1, 10);
    fragment.Replicate(Node(2));
    TFragment* copy = Fragment(2, 10);
    ASSERT_NE(copy, nullptr);
    // Overwriting the average works because DestroyUnusedCopies judges the stored value and does
    // not recompute it first.
    copy->AverageDemand = c.AverageDemand;

    fragment.DestroyUnusedCopies();

    EXPECT_EQ(Fragment(2, 10) == nullptr, c.Destroyed);
    EXPECT_EQ(fragment.Replicas().size(), c.Destroyed ? 0u : 1u);
    // A surviving copy is removed by hand, since the next case could not replicate onto node 2
    // while it still holds id 10. After destruction the pointer copy must not be used, which is
    // why the check above looks the fragment up again.
    if (!c.Destroyed) Node(2)->RemoveFragment(copy, true);
    EXPECT_TRUE(fragment.Replicas().empty());
  }
}

TEST_F(FragmentOperationsTest, DestructionExaminesTheSameIndexAgainAfterARemoval) {
  TFragment& fragment = *Fragment(1, 10);
  fragment.Replicate(Node(2));
  fragment.Replicate(Node(3));
  fragment.Replicate(Node(4));
  // The averages are set after the last Replicate, which computes averages itself. When the copy
  // on node 2 is removed, the one on node 3 moves into its place in the list; a loop that stepped
  // on regardless would miss it.
  Fragment(2, 10)->AverageDemand = 0;
  Fragment(3, 10)->AverageDemand = 0;
  Fragment(4, 10)->AverageDemand = 20;

  fragment.DestroyUnusedCopies();

  EXPECT_EQ(Fragment(2, 10), nullptr);
  EXPECT_EQ(Fragment(3, 10), nullptr);
  ASSERT_NE(Fragment(4, 10), nullptr);
  EXPECT_TRUE(IsCompleteGroup({&fragment, Fragment(4, 10)}));
}

TEST_F(FragmentOperationsTest, ReplicaDestroysItsPrimaryAndTheFirstCopyBecomesPrimary) {
  // Node 4 sits at one end of the network: node 1 is nearer to a copy on node 1, node 6 to a
  // copy on node 6.
  TFragment& primary = *Fragment(4, 40);
  SetFragmentDemand(primary, Index(1), 60);
  SetFragmentDemand(primary, Index(6), 60);
  primary.Replicate(Node(1));
  primary.Replicate(Node(6));
  TFragment* first = Fragment(1, 40);
  TFragment* second = Fragment(6, 40);
  // These assertions confirm the starting point: each copy took over 60, giving 60 / 6 = 10, and
  // the primary was left with nothing, which makes it the one to go.
  ASSERT_FLOAT_EQ(primary.AverageDemand, 0.0f);
  ASSERT_FLOAT_EQ(first->AverageDemand, 10.0f);
  ASSERT_FLOAT_EQ(second->AverageDemand, 10.0f);

  // The call is made on a replica, whose list contains the primary, so the primary can be
  // destroyed like another copy. Its role passes to the first entry of its own list, the copy on
  // node 1, and not to the caller.
  second->DestroyUnusedCopies();

  EXPECT_EQ(Fragment(4, 40), nullptr);
  EXPECT_FALSE(first->IsReplica);
  EXPECT_TRUE(second->IsReplica);
  EXPECT_TRUE(IsCompleteGroup({first, second}));
}

TEST_F(FragmentOperationsTest, DestroyedReplicaHandsItsDemandToItsFirstCopy) {
  TFragment& primary = *Fragment(1, 10);
  SetFragmentDemand(primary, Index(2), 3);
  primary.Replicate(Node(2));
  TFragment* copy = Fragment(2, 10);
  // Cut to a whole number, 3 / 6 is 0, so a copy that still serves a little demand counts as
  // unused.
  ASSERT_FLOAT_EQ(copy->AverageDemand, 0.0f);  // 3 / 6
  ASSERT_EQ(copy->Clusters()[0]->Demand()[Index(2)], 3);

  primary.DestroyUnusedCopies();

  EXPECT_EQ(Fragment(2, 10), nullptr);
  // The demand of 3 must return to the primary's clusters and to its node totals; otherwise
  // destroying a copy would silently lose requests.
  for (const auto& cluster : primary.Clusters()) EXPECT_EQ(cluster->Demand()[Index(2)], 3);
  EXPECT_FLOAT_EQ(primary.NodeDemand()[Index(2)], 3.0f);
}

}  // namespace
