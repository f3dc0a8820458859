#include <gtest/gtest.h>

#include "model_test_support.h"

namespace {

// Removing a link before the selected one leaves SelectedLink past the end of Links; an index
// that names no link counts as no selection.
TEST(SelectionIndexTest, AnIndexThatNamesNothingIsNoSelection) {
  TModelFixture model;
  TNetwork& network = *model.Network;
  network.Links()[5]->Select(RGB(255, 0, 0));
  ASSERT_TRUE(network.HasSelection());
  network.RemoveLink(0);
  EXPECT_EQ(network.SelectedLink, 5);
  EXPECT_FALSE(network.HasSelection());

  network.SetSelectedLink(-1);
  network.SetSelectedNode(network.NodeCount());
  EXPECT_FALSE(network.HasSelection());
  network.SetSelectedNode(-7);
  EXPECT_FALSE(network.HasSelection());
  network.SetSelectedNode(0);
  EXPECT_TRUE(network.HasSelection());
}

// A link from a node to itself sets that node's diagonal delay; a cheaper round trip through a
// neighbour then replaces it and names the neighbour as the relay.
struct SelfLinkCase {
  int SelfDelay;
  int DiagonalDelay;
  int Relay;  // node index, -1 for none
};

TEST(SelfLinkTest, TheDiagonalTakesTheCheaperOfSelfLinkAndRoundTrip) {
  const SelfLinkCase cases[] = {{20, 8, 1}, {3, 3, -1}, {8, 8, -1}};
  for (const SelfLinkCase& c : cases) {
    SCOPED_TRACE(c.SelfDelay);
    TModelFixture model(TNetwork::TContent::Empty);
    TNetwork& network = *model.Network;
    TNode* a = network.AddNode(0, 0);
    TNode* b = network.AddNode(50, 0);
    network.AddLink(a, b)->SetDelay(4);
    network.AddLink(a, a)->SetDelay(c.SelfDelay);
    network.ComputeShortestPaths();
    EXPECT_EQ(network.Delay()[0][0], c.DiagonalDelay);
    EXPECT_EQ(network.PathNodes()[0][0][0], c.Relay);
    EXPECT_EQ(network.PathNodes()[0][0][1], -1);
    EXPECT_TRUE(network.PathLinks()[0][0].empty());
    EXPECT_EQ(network.Delay()[1][1], 0);
    EXPECT_EQ(network.Delay()[0][1], 4);
    EXPECT_EQ(a->Colour, RGB(0, 0, 255));
    EXPECT_NE(b->Colour, RGB(0, 0, 255));
  }
}

// A new copy lists the existing copies before the copy it was made from, so a later replica's
// first copy is the earlier replica: that replica, not the primary, inherits its demand.
TEST(CopyOrderTest, ALaterReplicaHandsItsDemandToTheEarlierReplica) {
  TModelFixture model;
  model.Refresh();
  TFragment& primary = *model.Node(1)->Fragments()[0];
  TFragment* earlier = primary.Replicate(model.Node(3));
  TFragment* later = primary.Replicate(model.Node(5));
  ASSERT_EQ(later->Replicas(), (std::vector<TFragment*>{earlier, &primary}));
  ASSERT_EQ(earlier->Replicas(), (std::vector<TFragment*>{&primary, later}));

  const int five = model.Index(5);
  SetDemand(*later, five, 70, 20);
  model.Node(5)->RemoveFragment(later, true);
  for (std::size_t k = 0; k < primary.Clusters().size(); ++k) {
    EXPECT_EQ(earlier->Clusters()[k]->Demand()[five], 70);
    EXPECT_EQ(earlier->Clusters()[k]->UpdateLevel()[five], 20);
    EXPECT_EQ(primary.Clusters()[k]->Demand()[five], 0);
  }
  EXPECT_EQ(earlier->NodeDemand()[five], 70.0f);
  EXPECT_TRUE(IsCompleteGroup({&primary, earlier}));
}

}  // namespace
