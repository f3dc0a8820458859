// The edits the desktop program's commands and the runners share: what Delete takes away and
// what stays selected afterwards, adding nodes and links, clearing, a demand change.
#include "simulation/network_edits.h"

#include <memory>

#include "simulation/selection.h"
#include "simulation_fixture.h"

namespace {

// Selection lives in two places, the window's indices and the flags and indices inside the model.
// The helpers set up and check both, because an edit has to keep them in step.
class NetworkEditsTest : public SimulationTest {
 protected:
  // A press and release on a cluster in the clusters view, after a click on its fragment.
  void SelectCluster(int node, int fragment, int cluster) {
    SelectFragment(node, fragment);
    PointAtCluster(Simulation, FragmentAt(node, fragment), cluster);
    MarkSelectedCluster(Simulation);
  }

  // Looks at the model's side alone: the network's indices, then the flags and indices of links,
  // nodes, fragments and clusters, stopping at the first one set. It needs a network to exist.
  bool AnythingFlagged() {
    if (Network().SelectedNode != -1 || Network().SelectedLink != -1) return true;
    for (const auto& link : Network().Links()) {
      if (link->Selected) return true;
    }
    for (const auto& node : Network().Nodes()) {
      if (node->Selected || node->SelectedFragment != -1) return true;
      for (const auto& fragment : node->Fragments()) {
        if (fragment->Selected || fragment->SelectedCluster != -1) return true;
        for (const auto& cluster : fragment->Clusters()) {
          if (cluster->Selected) return true;
        }
      }
    }
    return false;
  }

  // Both sides are checked, since a flag left on an element would go unnoticed if the window's
  // indices alone were compared with -1.
  void ExpectNothingSelected() {
    EXPECT_EQ(Simulation.SelectedNodeIndex, -1);
    EXPECT_EQ(Simulation.SelectedLinkIndex, -1);
    EXPECT_EQ(Simulation.SelectedFragmentIndex, -1);
    EXPECT_EQ(Simulation.SelectedClusterIndex, -1);
    EXPECT_FALSE(AnythingFlagged());
  }
};

TEST_F(NetworkEditsTest, DeleteTakesTheInnermostSelectedElement) {
  struct Case {
    const char* Name;
    TSelectionIndices Indices;
    TDeletion Expected;
  };
  // Fields left out of a case must default to naming nothing. Otherwise {.Node = 1} would also
  // name fragment 0 and the expected answer would be the fragment.
  const Case cases[] = {
      {"cluster", {.Node = 1, .Fragment = 0, .Cluster = 0}, TDeletion::Cluster},
      {"fragment", {.Node = 1, .Fragment = 0}, TDeletion::Fragment},
      {"node", {.Node = 1}, TDeletion::Node},
      {"link", {.Link = 2}, TDeletion::Link},
      // A node wins over a link; indices that name nothing name nothing.
      {"node and link", {.Node = 1, .Link = 2}, TDeletion::Node},
      {"nothing", {}, TDeletion::None},
      {"stale indices", {.Node = 40, .Link = 90}, TDeletion::None},
      // A fragment index names a fragment only together with a node index.
      {"fragment without node", {.Link = 0, .Fragment = 0}, TDeletion::Link},
  };
  // Each case starts from a new network, and only the answer of DeletionOf is compared; the tests
  // below cover the removal itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Simulation.NewNetwork();
    RestoreSelectionIndices(Simulation, c.Indices);
    EXPECT_EQ(DeletionOf(Simulation), c.Expected);
  }
}

TEST_F(NetworkEditsTest, DeletingAClusterKeepsTheFragmentSelected) {
  TFragment& fragment = FragmentAt(1, 0);
  // With a single cluster the fragment would go as well, which the next test covers, and the
  // reference above would dangle.
  ASSERT_GE(fragment.Clusters().size(), 2u);
  const std::size_t clusters = fragment.Clusters().size();
  SelectCluster(1, 0, 0);
  // Makes sure the flag was really set, so that finding no flag afterwards means the deletion
  // cleared it.
  ASSERT_TRUE(fragment.Clusters()[0]->Selected);

  EXPECT_EQ(DeleteSelection(Simulation), TDeletion::Cluster);
  EXPECT_EQ(fragment.Clusters().size(), clusters - 1);
  EXPECT_EQ(Simulation.SelectedFragment(), &fragment);
  EXPECT_EQ(Simulation.SelectedClusterIndex, -1);
  EXPECT_EQ(fragment.SelectedCluster, -1);
  // The clusters behind the deleted one move up a place, so a selection carried over by index
  // would show up here.
  for (const auto& cluster : fragment.Clusters()) EXPECT_FALSE(cluster->Selected);
  EXPECT_TRUE(fragment.Selected);
}

TEST_F(NetworkEditsTest, DeletingTheLastClusterTakesTheFragmentAndClearsTheSelection) {
  TFragment& fragment = FragmentAt(1, 0);
  while (fragment.Clusters().size() > 1) fragment.RemoveCluster(1);
  // Counted before the deletion, which destroys the fragment. After that the reference must not be
  // used, so the checks go through the node.
  const std::size_t fragments = NodeAt(1).Fragments().size();
  SelectCluster(1, 0, 0);

  // The result names the element that was selected, even though the fragment goes with its last
  // cluster.
  EXPECT_EQ(DeleteSelection(Simulation), TDeletion::Cluster);
  EXPECT_EQ(NodeAt(1).Fragments().size(), fragments - 1);
  ExpectNothingSelected();
}

// Deleting moves the selection out by one level: the node stays selected in the window and in the
// model, while nothing inside it does.
TEST_F(NetworkEditsTest, DeletingAFragmentKeepsItsNodeSelected) {
  const std::size_t fragments = NodeAt(2).Fragments().size();
  SelectFragment(2, 0);

  EXPECT_EQ(DeleteSelection(Simulation), TDeletion::Fragment);
  EXPECT_EQ(NodeAt(2).Fragments().size(), fragments - 1);
  EXPECT_EQ(Simulation.SelectedNode(), &NodeAt(2));
  EXPECT_EQ(Simulation.SelectedFragmentIndex, -1);
  EXPECT_EQ(Simulation.SelectedClusterIndex, -1);
  EXPECT_TRUE(NodeAt(2).Selected);
  EXPECT_EQ(NodeAt(2).SelectedFragment, -1);
  for (const auto& fragment : NodeAt(2).Fragments()) EXPECT_FALSE(fragment->Selected);
}

TEST_F(NetworkEditsTest, DeletingANodeOrALinkClearsTheSelection) {
  const std::size_t nodes = Network().Nodes().size();
  // The id is saved because the node is destroyed, and index 3 may then name a different node.
  const int nodeId = NodeAt(3).Id;
  SelectFragment(3, 0);
  // Narrows the selection to the node. With the fragment index still set, the deletion would take
  // the fragment instead.
  RestoreSelectionIndices(Simulation, {.Node = 3});
  EXPECT_EQ(DeleteSelection(Simulation), TDeletion::Node);
  EXPECT_EQ(Network().Nodes().size(), nodes - 1);
  EXPECT_EQ(Network().FindNode(nodeId), nullptr);
  // Links that ended at the deleted node must be gone too, or they would keep an end that no
  // longer exists.
  for (const auto& link : Network().Links()) {
    EXPECT_NE(link->NodeA()->Id, nodeId);
    EXPECT_NE(link->NodeB()->Id, nodeId);
  }
  ExpectNothingSelected();

  // Counted again here, because deleting the node may have removed links as well.
  const std::size_t links = Network().Links().size();
  // Nothing else may be selected at this point, as a node would win over the link.
  PointAt(Simulation, {.Link = 0});
  MarkSelectedLink(Simulation);
  EXPECT_EQ(DeleteSelection(Simulation), TDeletion::Link);
  EXPECT_EQ(Network().Links().size(), links - 1);
  ExpectNothingSelected();
}

TEST_F(NetworkEditsTest, DeletingNothingChangesNothing) {
  const std::size_t nodes = Network().Nodes().size();
  const std::size_t links = Network().Links().size();
  // Both indices lie past the ends of the lists, so they name no element.
  RestoreSelectionIndices(Simulation, {.Node = 17, .Link = 30});
  EXPECT_EQ(DeleteSelection(Simulation), TDeletion::None);
  EXPECT_EQ(Network().Nodes().size(), nodes);
  EXPECT_EQ(Network().Links().size(), links);
  // The index stays at 17 instead of being reset to -1: a deletion that finds nothing leaves even
  // a stale selection alone.
  EXPECT_EQ(Simulation.SelectedNodeIndex, 17);

  // From here on there is no network object at all. Each edit must cope with that, and
  // ClearNetwork passes simply by returning.
  Simulation.Network.reset();
  EXPECT_EQ(DeleteSelection(Simulation), TDeletion::None);
  EXPECT_FALSE(CanAddNode(Simulation));
  EXPECT_EQ(AddNode(Simulation), nullptr);
  ClearNetwork(Simulation);
}

TEST_F(NetworkEditsTest, NodesAreAddedUntilTheIdsRunOut) {
  // Starts with something selected, so the first check in the loop shows that adding a node clears
  // the selection.
  SelectFragment(0, 0);
  int added = 0;
  while (CanAddNode(Simulation)) {
    ASSERT_NE(AddNode(Simulation), nullptr);
    ++added;
    ExpectNothingSelected();
  }
  EXPECT_EQ(Network().NodeIdCounter, TNetwork::MaxNodes);
  EXPECT_EQ(Network().Nodes().back()->X, 100);
  EXPECT_EQ(Network().Nodes().back()->Y, 100);
  const std::size_t nodes = Network().Nodes().size();
  EXPECT_EQ(AddNode(Simulation), nullptr);
  EXPECT_EQ(Network().Nodes().size(), nodes);
  // If the loop had never run, the position checks above would have looked at a node that was
  // there from the start.
  EXPECT_GT(added, 0);

  // Deleting a node frees no id: the counter still stops a new one.
  RestoreSelectionIndices(Simulation, {.Node = 0});
  // The network now has one node fewer while NodeIdCounter keeps its value, which is what
  // CanAddNode has to go by.
  DeleteSelection(Simulation);
  EXPECT_FALSE(CanAddNode(Simulation));
}

TEST_F(NetworkEditsTest, ALinkNeedsTwoDifferentNodesThatExist) {
  const std::size_t links = Network().Links().size();
  struct Case {
    int A, B;
  };
  // The cases cover a missing first end, a missing second end, a node linked to itself, index 6
  // just past the six default nodes, and both ends missing.
  for (const Case c : {Case{-1, 1}, Case{1, -1}, Case{2, 2}, Case{0, 6}, Case{-1, -1}}) {
    SCOPED_TRACE(::testing::Message() << c.A << "-" << c.B);
    EXPECT_EQ(AddLink(Network(), {c.A, c.B, 1, 30, 40}), nullptr);
    EXPECT_EQ(Network().Links().size(), links);
  }
  // Joins the first and the last node. The other values are the type, delay and capacity, which
  // the checks below read back in that order.
  TLink* link = AddLink(Network(), {0, 5, 1, 30, 40});
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(Network().Links().size(), links + 1);
  EXPECT_EQ(link->NodeA(), &NodeAt(0));
  EXPECT_EQ(link->NodeB(), &NodeAt(5));
  EXPECT_EQ(link->Type, 1);
  EXPECT_EQ(link->Delay(), 30);
  EXPECT_EQ(link->Capacity(), 40);
}

// The network object stays in place and is emptied, so it can still be asked whether it is empty.
TEST_F(NetworkEditsTest, ClearingEmptiesTheNetworkAndTheSelection) {
  SelectFragment(1, 0);
  ClearNetwork(Simulation);
  EXPECT_TRUE(Network().IsEmpty());
  ExpectNothingSelected();
}

TEST_F(NetworkEditsTest, ADemandChangeNeedsASelectedCluster) {
  SelectFragment(1, 0);
  // A selected fragment is not enough; the change is refused until a cluster is selected.
  EXPECT_FALSE(ChangeDemand(Simulation, 0, 60, 20));
  SelectCluster(1, 0, 1);
  TCluster& cluster = *FragmentAt(1, 0).Clusters()[1];
  // The arguments are the node's slot, the demand and the update level: slot 2 receives 60 and 20.
  ASSERT_TRUE(ChangeDemand(Simulation, 2, 60, 20));
  EXPECT_EQ(cluster.Demand()[2], 60);
  EXPECT_EQ(cluster.UpdateLevel()[2], 20);
  EXPECT_TRUE(cluster.Selected);
  // A slot past the network's nodes changes no entry, but the cluster still counts as edited.
  const auto demand = cluster.Demand();
  // Slot 8 lies past the six nodes, whose slots are 0 to 5. The demand saved above is a copy, so
  // the comparison is with the values from before the call.
  EXPECT_TRUE(ChangeDemand(Simulation, 8, 70, 10));
  EXPECT_EQ(cluster.Demand(), demand);
}

}  // namespace

namespace {

// A fragment's clusters grown by `count`, as partitioning and combining leave them.
void GrowClusters(TFragment& fragment, int count) {
  // Each new cluster is given its fragment as owner, and the fragment takes over the pointer.
  for (int k = 0; k < count; ++k) fragment.AddCluster(std::make_unique<TCluster>(&fragment));
}

// Replicas are counted like any other fragment, because they too stand in their node's list.
int ClustersOf(const TNetwork& network) {
  int clusters = 0;
  for (const auto& node : network.Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      clusters += static_cast<int>(fragment->Clusters().size());
    }
  }
  return clusters;
}

TEST_F(NetworkEditsTest, NewFragmentsStopWhereTheIdsOrTheDesignsBoundsEnd) {
  // The default node 3 has made five of its ten fragment ids.
  TNode& node = NodeAt(2);
  ASSERT_EQ(node.FragmentCounter, 5);
  // The present sizes are measured, so the bounds below are set relative to them and do not depend
  // on how many elements the default network holds.
  const int onNode = static_cast<int>(node.Fragments().size());
  const int clusters = ClustersOf(Network());
  struct Case {
    const char* Name;
    TDesignCapacity Capacity;
    TFragmentRoom Room;
  };
  // Each case makes one bound the tightest and leaves the others wide. The last one is already
  // exceeded, and its room must be 0, not a negative number.
  const Case cases[] = {
      {"ids", {200, 2000}, {5, TFragmentLimit::Ids}},
      {"fragments on the node", {onNode + 2, 2000}, {2, TFragmentLimit::FragmentsOnNode}},
      {"node full", {onNode, 2000}, {0, TFragmentLimit::FragmentsOnNode}},
      // Room for three fragments' clusters and four left over is room for three.
      {"clusters",
       {200, clusters + 3 * TFragment::InitialClusters + 4},
       {3, TFragmentLimit::ClustersInNetwork}},
      {"clusters already past", {200, clusters - 1}, {0, TFragmentLimit::ClustersInNetwork}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one node and one cluster count taken beforehand, so asking for the room must
    // not change the model.
    const TFragmentRoom room = FragmentRoom(node, c.Capacity);
    EXPECT_EQ(room.Count, c.Room.Count);
    EXPECT_EQ(room.Limit, c.Room.Limit);
  }

  // Asking for more than fits makes what fits and says what stopped the rest.
  const TDesignCapacity capacity{200, clusters + 2 * TFragment::InitialClusters};
  // Five ids are left and four fragments are asked for, but the clusters leave room for two.
  const TFragmentRoom made = AddFragments(node, 4, capacity);
  EXPECT_EQ(made.Count, 2);
  EXPECT_EQ(made.Limit, TFragmentLimit::ClustersInNetwork);
  EXPECT_EQ(static_cast<int>(node.Fragments().size()), onNode + 2);
  EXPECT_EQ(ClustersOf(Network()), capacity.Clusters);
  // The counter stood at 5, so the two new fragments take numbers 5 and 6. On a node with id 3 the
  // last one is 36.
  EXPECT_EQ(node.Fragments().back()->Id, node.Id * 10 + 6);
  // The two fragments have used up the cluster bound, so even one more is refused.
  EXPECT_EQ(AddFragments(node, 1, capacity).Count, 0);

  // What fits is made without a limit to report.
  const TFragmentRoom fits = AddFragments(NodeAt(0), 2, {200, 2000});
  EXPECT_EQ(fits.Count, 2);
  // FragmentRoom names the nearest bound even when there is room, while AddFragments reports one
  // only if it cut the request short.
  EXPECT_EQ(fits.Limit, TFragmentLimit::None);
}

TEST_F(NetworkEditsTest, ClustersOfCopiesCountAgainstTheDesign) {
  TFragment& fragment = FragmentAt(0, 0);
  // Makes the fragment large, so that its copy brings in many clusters at once.
  GrowClusters(fragment, 20);
  const int before = ClustersOf(Network());
  fragment.Replicate(&NodeAt(4));
  ASSERT_GT(ClustersOf(Network()), before);
  // Leaves room for exactly one new fragment if the copy were ignored. The copy's clusters use
  // that room up, so the answer must be 0 even on a node that holds neither of the two.
  const TDesignCapacity capacity{200, before + TFragment::InitialClusters};
  EXPECT_EQ(FragmentRoom(NodeAt(1), capacity).Count, 0);
}

}  // namespace
