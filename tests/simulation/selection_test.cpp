// The window's selection: indices and flags change together, in the order of a press and a
// release.
#include "simulation/selection.h"

#include "simulation_fixture.h"

namespace {

using SelectionTest = SimulationTest;

TEST_F(SelectionTest, AClickOnAFragmentSelectsTheNodeAndTheFragment) {
  SelectFragment(2, 1);
  EXPECT_EQ(Simulation.SelectedNodeIndex, 2);
  EXPECT_EQ(Simulation.SelectedFragmentIndex, 1);
  EXPECT_EQ(Network().SelectedNode, 2);
  EXPECT_TRUE(NodeAt(2).Selected);
  EXPECT_EQ(NodeAt(2).SelectionColour, Simulation.SelectionColour);
  EXPECT_EQ(NodeAt(2).SelectedFragment, 1);
  EXPECT_TRUE(FragmentAt(2, 1).Selected);

  // The next click moves both; nothing of the first stays flagged.
  SelectFragment(4, 0);
  EXPECT_FALSE(NodeAt(2).Selected);
  EXPECT_FALSE(FragmentAt(2, 1).Selected);
  EXPECT_EQ(NodeAt(2).SelectedFragment, -1);
  EXPECT_EQ(NodeAt(2).SelectionColour, NodeAt(2).Colour);
  EXPECT_EQ(Simulation.SelectedFragment(), &FragmentAt(4, 0));
}

TEST_F(SelectionTest, APressPointsAndOnlyTheReleaseMarks) {
  SelectFragment(1, 0);
  PointAt(Simulation, {.Link = 3});
  // The press cleared the fragment's flags and pointed at the link, which is not marked yet.
  EXPECT_FALSE(NodeAt(1).Selected);
  EXPECT_FALSE(FragmentAt(1, 0).Selected);
  EXPECT_EQ(Simulation.SelectedLink(), Network().Links()[3].get());
  EXPECT_FALSE(Network().Links()[3]->Selected);
  MarkSelectedLink(Simulation);
  EXPECT_TRUE(Network().Links()[3]->Selected);
  EXPECT_EQ(Network().SelectedLink, 3);

  // Marking what the indices do not name marks nothing.
  ForgetSelection(Simulation);
  MarkSelectedNode(Simulation);
  MarkSelectedFragment(Simulation);
  MarkSelectedCluster(Simulation);
  EXPECT_EQ(Network().SelectedNode, -1);
  EXPECT_TRUE(Network().Links()[3]->Selected) << "forgetting leaves the flags";
}

TEST_F(SelectionTest, ClearingDeselectsEveryLevel) {
  SelectFragment(1, 0);
  PointAtCluster(Simulation, FragmentAt(1, 0), 0);
  MarkSelectedCluster(Simulation);
  ASSERT_TRUE(FragmentAt(1, 0).Clusters()[0]->Selected);
  ASSERT_EQ(FragmentAt(1, 0).SelectedCluster, 0);

  ClearSelection(Simulation);
  EXPECT_EQ(Simulation.SelectedNodeIndex, -1);
  EXPECT_EQ(Simulation.SelectedFragmentIndex, -1);
  EXPECT_EQ(Simulation.SelectedClusterIndex, -1);
  EXPECT_FALSE(NodeAt(1).Selected);
  EXPECT_FALSE(FragmentAt(1, 0).Selected);
  EXPECT_FALSE(FragmentAt(1, 0).Clusters()[0]->Selected);
  EXPECT_EQ(FragmentAt(1, 0).SelectedCluster, -1);
  EXPECT_EQ(NodeAt(1).SelectedFragment, -1);
  EXPECT_EQ(Network().SelectedNode, -1);

  // Without a network only the indices are there to clear.
  RestoreSelectionIndices(Simulation, {1, 2, 3, 4});
  Simulation.Network.reset();
  ClearSelection(Simulation);
  EXPECT_EQ(Simulation.SelectedLinkIndex, -1);
}

TEST_F(SelectionTest, FragmentsAreFoundByNodeAndFragmentId) {
  const TNode& node = NodeAt(3);
  const int fragmentId = node.Fragments().back()->Id;
  const auto place = FindFragmentPlace(Network(), node.Id, fragmentId);
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(place->NodeIndex, 3);
  EXPECT_EQ(place->FragmentIndex, static_cast<int>(node.Fragments().size()) - 1);
  EXPECT_FALSE(FindFragmentPlace(Network(), node.Id, NodeAt(2).Fragments()[0]->Id));
  EXPECT_FALSE(FindFragmentPlace(Network(), 77, fragmentId));
}

}  // namespace
