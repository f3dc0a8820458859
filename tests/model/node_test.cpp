/*
 * Checks what a node derives from its capacities, fragments and links, and how the network keeps
 * ids, indices and positions apart. Demand set on clusters reaches the node's utilization through
 * the fragments, while stored size counts even without demand. Ids stay fixed for a node's
 * lifetime, whereas its index, and with it the box and the fragment positions, shifts when an
 * earlier node is removed. The remaining tests cover fragment ownership, cascading deselection and
 * clearing the network.
 */
#include <gtest/gtest.h>

#include "model/colour_ramps.h"
#include "model_test_support.h"

namespace {

TEST(NodeTest, CapacityHasAFloorOfTen) {
  TModelFixture model;
  TNode& node = *model.Node(4);
  EXPECT_EQ(node.Capacity, 65);
  EXPECT_EQ(node.Radius, 16);
  node.SetStorageCapacity(0);
  node.SetProcessorCapacity(0);
  // Read after both setters, so the comparison at the end isolates what UpdateCapacity does.
  const float storage = node.StorageUtilization;
  node.UpdateCapacity();
  EXPECT_EQ(node.Capacity, 10);
  EXPECT_EQ(node.Radius, 2);
  // A capacity of 0 keeps the utilization instead of dividing by zero.
  EXPECT_EQ(node.StorageUtilization, storage);
}

// Five empty fragments of size 50 store 25 units; with no demand the utilization is
// 0.4 * 2500 / StorageCapacity.
struct UtilizationCase {
  int StorageCapacity;
  // The storage percentage is truncated before it is weighted: for capacity 9, 2500 / 9 becomes
  // 277, and 0.4 * 277 = 110.8 rather than 111.1.
  float Utilization;
  TColour Colour;
};

// The rows cover the colour ramp up to black at exactly 100, and the separate red used once a node
// is overloaded.
TEST(NodeTest, UtilizationAndColourFromTheStoredFragments) {
  TModelFixture model;
  TNode& node = *model.Node(1);
  const UtilizationCase cases[] = {
      {100, 10, RGB(255, 204, 255)},
      {20, 50, RGB(254, 0, 254)},  // 50 * 2 * 2.55 truncates to 254
      {10, 100, RGB(0, 0, 0)},
      {9, 110.8f, RGB(255, 0, 0)},
  };
  for (const UtilizationCase& c : cases) {
    SCOPED_TRACE(c.StorageCapacity);
    node.SetStorageCapacity(c.StorageCapacity);
    EXPECT_FLOAT_EQ(node.UpdateUtilization(), c.Utilization);
    EXPECT_EQ(node.Colour, c.Colour);
    EXPECT_EQ(node.SelectionColour, c.Colour);
  }
}

TEST(NodeTest, ProcessorLoadComesFromTheFragmentsDemand) {
  TModelFixture model;
  model.Refresh();
  TNode& node = *model.Node(1);
  // Full demand from all six nodes: every fragment's AverageDemand is 600 / 6 = 100, each
  // contributes trunc(50 * 100 * 0.01) = 50, so the load is 250 / 10 = 25 of capacity 90.
  for (auto& fragment : node.Fragments())
    for (int i = 0; i < 6; ++i) SetDemand(*fragment, i, 100);
  EXPECT_EQ(node.Fragments()[0]->AverageDemand, 100.0f);
  // 25 * 100 / 90 is 27.8, truncated to 27. SetDemand reaches the node through cluster and
  // fragment, so no explicit UpdateUtilization is needed here.
  EXPECT_EQ(node.ProcessorUtilization, 27.0f);
  EXPECT_EQ(node.StorageUtilization, 27.0f);
  // Storage contributes 0.4 * 27 and the processor the remaining 0.6 * 27, so equal parts give the
  // same total.
  EXPECT_FLOAT_EQ(node.Utilization, 27.0f);
}

TEST(NodeTest, ConnectivityCountsLinksAgainstTheOtherNodes) {
  TModelFixture model(TNetwork::TContent::Empty);
  TNode* a = model.Network->AddNode(10, 10);
  // A lone node has no others to link to; the result is 0 instead of a division by zero.
  EXPECT_EQ(a->Connectivity, 0);
  TNode* b = model.Network->AddNode(20, 10);
  TNode* c = model.Network->AddNode(30, 10);
  model.Network->AddLink(a, b);
  model.Network->AddLink(a, c);
  model.Network->AddLink(a, b);
  // Three links against two other nodes. The second link to b counts again, so the value can
  // exceed 100.
  EXPECT_EQ(a->Connectivity, 150);
  EXPECT_EQ(b->Connectivity, 100);
  EXPECT_EQ(c->Connectivity, 50);
}

TEST(NodeTest, RemovingNode3ShiftsTheLaterNodes) {
  TModelFixture model;
  TNode* node5 = model.Node(5);
  // Taken before the removal, because the offset inside the box should survive while the box
  // itself moves.
  const int offsetX = node5->Fragments()[2]->OffsetX;
  model.Network->RemoveNode(model.Index(3));

  std::vector<int> ids;
  for (const auto& node : model.Network->Nodes()) ids.push_back(node->Id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 5, 6}));
  std::vector<int> linkIds;
  for (const auto& link : model.Network->Links()) linkIds.push_back(link->Id);
  // Links 2, 3 and 6 ended at node 3 and go with it; the others keep their ids.
  EXPECT_EQ(linkIds, (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(model.Index(4), 2);
  EXPECT_EQ(model.Index(6), 4);
  EXPECT_EQ(model.Network->FindNode(3), nullptr);

  // Node 5 now has index 3: its box is the first of the second row and carries its fragments.
  node5->UpdateBox();
  EXPECT_EQ(node5->BoxLeft, 0);
  // Boxes stand three to a row, 185 apart, with rows 142 apart. Index 3 therefore starts the
  // second row at 15 + 142 = 157, and index 2 lies at 2 * 185 = 370.
  EXPECT_EQ(node5->BoxTop, 157);
  EXPECT_EQ(node5->Fragments()[2]->GetX(), 0 + offsetX);
  TNode* node4 = model.Node(4);
  node4->UpdateBox();
  EXPECT_EQ(node4->BoxLeft, 370);
  EXPECT_EQ(node4->BoxTop, 15);

  EXPECT_EQ(model.Node(2)->Links().size(), 1u);
  // Only four other nodes are left to count against, so one link now gives 25 and two give 50.
  EXPECT_EQ(model.Node(2)->Connectivity, 25);
  EXPECT_EQ(model.Node(5)->Connectivity, 50);

  TNode* added = model.Network->AddNode(50, 50);
  // The new id continues from the counter and does not fill the gap left by 3.
  EXPECT_EQ(added->Id, 7);
  EXPECT_EQ(added->Fragments()[0]->Id, 70);
}

TEST(NodeTest, RemoveNodeWithAMissingIndexDoesNothing) {
  TModelFixture model;
  model.Network->RemoveNode(6);
  model.Network->RemoveNode(-1);
  EXPECT_EQ(model.Network->Nodes().size(), 6u);
  EXPECT_EQ(model.Network->Links().size(), 6u);
}

TEST(NodeTest, NineNodesAtMost) {
  TModelFixture model;
  // The default network already has six nodes, so three more reach the limit, and the next call
  // returns null.
  for (int i = 0; i < 3; ++i) ASSERT_NE(model.Network->AddNode(20 * i, 200), nullptr);
  EXPECT_EQ(model.Network->NodeIdCounter, 9);
  EXPECT_EQ(model.Network->AddNode(0, 0), nullptr);
  EXPECT_EQ(model.Network->Nodes().size(), 9u);
  // Ids are never reused: the counter stays at nine after a removal, so the add-node command
  // (offered only while it is below nine) stays off.
  model.Network->RemoveNode(0);
  EXPECT_EQ(model.Network->NodeIdCounter, 9);
}

TEST(NodeTest, FragmentSlotsAndRemoval) {
  TModelFixture model;
  TNode& node = *model.Node(5);  // index 4: box (185, 157)
  // A fragment's position is the node's box corner plus its slot offset, with five slots to a row.
  // The sixth, added below, wraps to the first column one row of 35 lower.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(node.Fragments()[k]->GetX(), 185 + k * 35 + 23);
    EXPECT_EQ(node.Fragments()[k]->GetY(), 157 + 20);
  }
  node.AddFragment(std::make_unique<TFragment>(&node));
  EXPECT_EQ(node.Fragments()[5]->Id, 55);
  EXPECT_EQ(node.Fragments()[5]->GetX(), 185 + 23);
  EXPECT_EQ(node.Fragments()[5]->GetY(), 157 + 35 + 20);

  TFragment* third = node.Fragments()[2].get();
  TFragment* fourth = node.Fragments()[3].get();
  third->Select(RGB(255, 0, 0));
  EXPECT_EQ(node.SelectedFragment, 2);
  // With false the caller receives ownership of the fragment; with true, as below, it is destroyed
  // and the result is null.
  std::unique_ptr<TFragment> taken = node.RemoveFragment(third, false);
  ASSERT_EQ(taken.get(), third);
  // Unlike a removed cluster, whose Fragment() becomes null, a removed fragment still names its
  // former node.
  EXPECT_EQ(taken->Node(), &node);
  EXPECT_EQ(node.SelectedFragment, -1);
  EXPECT_EQ(node.Fragments().size(), 5u);
  EXPECT_EQ(node.Fragments()[2].get(), fourth);
  EXPECT_EQ(fourth->GetX(), 185 + 2 * 35 + 23);
  EXPECT_EQ(node.Fragments()[4]->GetX(), 185 + 4 * 35 + 23);
  EXPECT_EQ(node.Fragments()[4]->GetY(), 157 + 20);

  // The pointer is still valid here because taken owns the fragment. Null therefore means "not
  // found" in this call, but "removed and destroyed" in the next, which only the fragment count
  // tells apart.
  EXPECT_EQ(node.RemoveFragment(third, true), nullptr);  // not on the node any more
  // The literal 0 selects the overload taking an index, since int is an exact match, so the first
  // fragment is removed.
  EXPECT_EQ(node.RemoveFragment(0, true), nullptr);
  EXPECT_EQ(node.Fragments().size(), 4u);
  EXPECT_EQ(node.RemoveFragment(9, false), nullptr);
  node.AddFragment(nullptr);
  EXPECT_EQ(node.Fragments().size(), 4u);
  // Four fragments store 5 units each, 20 of a capacity of 80, or 25 percent.
  EXPECT_FLOAT_EQ(node.StorageUtilization, 20 * 100 / 80);
}

TEST(NodeTest, SelectionPattern) {
  TModelFixture model;
  TNode& node = *model.Node(2);
  node.Select(RGB(255, 0, 0));
  EXPECT_EQ(model.Network->SelectedNode, 1);
  EXPECT_EQ(node.SelectionColour, RGB(255, 0, 0));
  node.Fragments()[1]->Select(RGB(255, 0, 0));
  node.Fragments()[1]->Clusters()[3]->Select(RGB(0, 0, 255));
  EXPECT_EQ(node.Fragments()[1]->SelectedCluster, 3);

  // One call has to reach all three levels: node, fragment and cluster, along with the index each
  // owner keeps.
  model.Network->DeselectAll();
  EXPECT_FALSE(node.Selected);
  EXPECT_EQ(model.Network->SelectedNode, -1);
  EXPECT_EQ(node.SelectionColour, node.Colour);
  EXPECT_EQ(node.SelectedFragment, -1);
  EXPECT_FALSE(node.Fragments()[1]->Selected);
  EXPECT_EQ(node.Fragments()[1]->SelectedCluster, -1);
  EXPECT_FALSE(node.Fragments()[1]->Clusters()[3]->Selected);
  EXPECT_EQ(node.Fragments()[1]->Clusters()[3]->SelectionColour,
            node.Fragments()[1]->Clusters()[3]->Colour);
}

// Clearing empties the nodes and both histories but lets numbering continue, so the next node gets
// id 7 and not 1.
TEST(NodeTest, ClearKeepsTheIdCounters) {
  TModelFixture model;
  model.Network->ResponseHistory = {1, 2};
  model.Network->ResourceHistory = {3};
  model.Network->Clear();
  EXPECT_TRUE(model.Network->IsEmpty());
  EXPECT_TRUE(model.Network->ResponseHistory.empty());
  EXPECT_TRUE(model.Network->ResourceHistory.empty());
  EXPECT_EQ(model.Network->NodeIdCounter, 6);
  EXPECT_EQ(model.Network->AddNode(1, 1)->Id, 7);
}

}  // namespace
