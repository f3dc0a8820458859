/*
 * Checks the tables that ComputeShortestPaths fills: the delay, the intermediate nodes and the
 * links of the route for each pair of nodes. The first tests use unloaded networks, some built
 * link by link so that delays and routes can be followed by hand. The later ones put demand on the
 * default network, where routes decide which links are loaded and load in turn changes the delays
 * the next routing sees. The tables are indexed by node position, not by node id, and a changed
 * link shows in them only after a recomputation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model_test_support.h"

namespace {

// Lists link ids in the order the route crosses them; from and to are node positions.
std::vector<int> LinkIds(const TNetwork& network, int from, int to) {
  std::vector<int> ids;
  for (const TLink* link : network.PathLinks()[from][to]) ids.push_back(link->Id);
  return ids;
}

// A table entry ends at the first -1, so whatever stands after it is not part of the route. The
// ends themselves are not listed: two neighbours give an empty result.
std::vector<int> Intermediates(const TNetwork& network, int from, int to) {
  std::vector<int> route;
  for (int index : network.PathNodes()[from][to]) {
    if (index == -1) break;
    route.push_back(index);
  }
  return route;
}

TEST(RoutesTest, ANodeWithoutLinksIsUnreachable) {
  TModelFixture model;
  TNode* lonely = model.Network->AddNode(300, 300);
  model.Refresh();
  const int n = model.Network->NodeCount();
  const int k = model.Network->NodeIndex(lonely);
  for (int i = 0; i < n; ++i) {
    if (i == k) continue;
    EXPECT_EQ(model.Network->Delay()[i][k], TNetwork::Unreachable);
    EXPECT_EQ(model.Network->Delay()[k][i], TNetwork::Unreachable);
    EXPECT_TRUE(Intermediates(*model.Network, i, k).empty());
    EXPECT_TRUE(Intermediates(*model.Network, k, i).empty());
    EXPECT_TRUE(model.Network->PathLinks()[i][k].empty());
    EXPECT_TRUE(model.Network->PathLinks()[k][i].empty());
  }
  // The distance of a node to itself stays 0 even when nothing else can be reached.
  EXPECT_EQ(model.Network->Delay()[k][k], 0);
}

TEST(RoutesTest, TheLastParallelLinkSetsTheDelayTheFirstAtTheNodeCarries) {
  TModelFixture model(TNetwork::TContent::Empty);
  TNode* a = model.Network->AddNode(0, 0);
  TNode* b = model.Network->AddNode(50, 0);
  TLink* fast = model.Network->AddLink(a, b);
  fast->SetDelay(5);
  TLink* slow = model.Network->AddLink(a, b);
  slow->SetDelay(40);
  // The delays were set after the links were added, so the tables are computed only now. Delay and
  // route then come from different links: the table says 40, although the link that carries the
  // traffic has delay 5.
  model.Network->ComputeShortestPaths();
  EXPECT_EQ(model.Network->Delay()[0][1], 40);
  EXPECT_EQ(model.Network->Delay()[1][0], 40);
  ASSERT_EQ(model.Network->PathLinks()[0][1].size(), 1u);
  EXPECT_EQ(model.Network->PathLinks()[0][1][0], fast);
  EXPECT_EQ(model.Network->PathLinks()[1][0][0], fast);
}

// The expansion rewrites first entries in place while later pairs still read them, so along a
// line it keeps only the nodes next to each end; the route's links then skip the gap.
TEST(RoutesTest, InPlaceExpansionCanLeaveOutIntermediateNodes) {
  TModelFixture model(TNetwork::TContent::Empty);
  std::vector<TNode*> nodes;
  for (int i = 0; i < 9; ++i) nodes.push_back(model.Network->AddNode(20 * i, 0));
  // Link i joins nodes i and i + 1 and gets id and delay i + 1, so the whole line costs 1 + 2 +
  // ... + 8 = 36.
  for (int i = 0; i + 1 < 9; ++i) model.Network->AddLink(nodes[i], nodes[i + 1])->SetDelay(i + 1);
  model.Network->ComputeShortestPaths();
  const TNetwork& network = *model.Network;
  EXPECT_EQ(network.Delay()[0][8], 36);
  EXPECT_EQ(Intermediates(network, 0, 2), (std::vector<int>{1}));
  EXPECT_EQ(Intermediates(network, 0, 3), (std::vector<int>{1, 2}));
  EXPECT_EQ(Intermediates(network, 0, 4), (std::vector<int>{1, 3}));
  EXPECT_EQ(Intermediates(network, 0, 8), (std::vector<int>{1, 7}));
  EXPECT_EQ(LinkIds(network, 0, 3), (std::vector<int>{1, 2, 3}));
  // Nodes 1 and 7 have no link between them, so only the first and last links are listed, although
  // the delay above still counts all eight.
  EXPECT_EQ(LinkIds(network, 0, 8), (std::vector<int>{1, 8}));
}

// In the default network every route expands completely: its links add up to its delay.
TEST(RoutesTest, DefaultRoutesAddUpToTheirDelays) {
  TModelFixture model;
  model.Refresh();
  const TNetwork& network = *model.Network;
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      if (i == j) continue;
      // A complete route has one link more than it has intermediate nodes. The line of nine nodes
      // breaks this: 0 to 8 lists two nodes and two links, whose delays add up to 9 instead of 36.
      EXPECT_EQ(network.PathLinks()[i][j].size(), Intermediates(network, i, j).size() + 1);
      int sum = 0;
      for (const TLink* link : network.PathLinks()[i][j]) sum += link->Delay();
      EXPECT_EQ(sum, network.Delay()[i][j]) << i << " -> " << j;
      EXPECT_EQ(network.Delay()[i][j], network.Delay()[j][i]);
    }
  }
}

TEST(RoutesTest, RecomputingResetsTheTables) {
  TModelFixture model;
  model.Refresh();
  // This is the only link of node 1, so the routes that Refresh computed for it must disappear and
  // not linger from the earlier run.
  model.Network->RemoveLink(0);  // 1 - 2
  model.Network->ComputeShortestPaths();
  const int one = model.Index(1);
  for (int j = 0; j < 6; ++j) {
    if (j == one) continue;
    EXPECT_EQ(model.Network->Delay()[one][j], TNetwork::Unreachable);
    EXPECT_TRUE(model.Network->PathLinks()[j][one].empty());
  }
  // Pairs that never used the removed link keep their delay.
  EXPECT_EQ(model.Network->Delay()[model.Index(2)][model.Index(4)], 115);
}

class LoadedRoutesTest : public ::testing::Test {
 protected:
  TModelFixture Model;
  TFragment* Fragment = nullptr;

  void SetUp() override {
    Model.Refresh();
    Fragment = Model.Node(4)->Fragments()[0].get();
  }

  // Searches by id, since RemoveLink and the container count positions from 0 while ids start at
  // 1. An unknown id gives null, so callers must name a link of the default network.
  TLink* Link(int id) const {
    for (const auto& link : Model.Network->Links())
      if (link->Id == id) return link.get();
    return nullptr;
  }
};

TEST_F(LoadedRoutesTest, DemandLoadsEveryLinkOfTheRoute) {
  SetDemand(*Fragment, Model.Index(1), 100);
  // 0.01 * Size 50 * demand 100 / capacity: 1.67 % on the LAN links, 0.56 % on the WAN links.
  EXPECT_FLOAT_EQ(Link(1)->Utilization, 5000.0f / 30 / 100);
  EXPECT_FLOAT_EQ(Link(2)->Utilization, 5000.0f / 90 / 100);
  EXPECT_FLOAT_EQ(Link(6)->Utilization, 5000.0f / 30 / 100);
  EXPECT_FLOAT_EQ(Link(5)->Utilization, 5000.0f / 90 / 100);
  // Links 3 and 4 form the detour over node 6, which the route does not take while link 6 is the
  // shorter way.
  EXPECT_EQ(Link(3)->Utilization, 0.0f);
  EXPECT_EQ(Link(4)->Utilization, 0.0f);

  // Demand on the local copy loads nothing.
  SetDemand(*Fragment, Model.Index(4), 100);
  EXPECT_FLOAT_EQ(Link(5)->Utilization, 5000.0f / 90 / 100);
  EXPECT_EQ(Link(4)->Utilization, 0.0f);
}

TEST_F(LoadedRoutesTest, LoadedLinkIsRoutedAroundAndRoutesAlternate) {
  // With capacity 1 the same demand gives 0.01 * 50 * 100 / 1 = 50 % on link 6.
  Link(6)->SetCapacity(1);
  SetDemand(*Fragment, Model.Index(1), 100);
  TNetwork& network = *Model.Network;
  const int one = Model.Index(1);
  const int four = Model.Index(4);
  // Each call routes with the delays the previous call left: link 6 at 50 % has delay 22, so
  // the next routing takes 3 - 6 - 5 (delay 20), unloading link 6, and the one after returns.
  std::vector<std::vector<int>> routes;
  // Either route may come first, so each call is checked against the route it produced; four calls
  // show the alternation twice.
  for (int call = 0; call < 4; ++call) {
    network.UpdateLinkUtilizations();
    routes.push_back(LinkIds(network, one, four));
    if (routes.back() == std::vector<int>{1, 2, 6, 5}) {
      EXPECT_FLOAT_EQ(Link(6)->Utilization, 50);
      EXPECT_EQ(Link(6)->Delay(), 22);
    } else {
      EXPECT_EQ(routes.back(), (std::vector<int>{1, 2, 3, 4, 5}));
      EXPECT_EQ(Link(6)->Utilization, 0.0f);
      EXPECT_EQ(Link(6)->Delay(), 15);
      EXPECT_FLOAT_EQ(Link(3)->Utilization, 5000.0f / 30 / 100);
    }
  }
  EXPECT_NE(routes[0], routes[1]);
  EXPECT_EQ(routes[0], routes[2]);
  EXPECT_EQ(routes[1], routes[3]);
}

TEST_F(LoadedRoutesTest, AnOverloadedLinkIsAvoided) {
  // Setting the utilization changes the delay at once. The paths are then computed directly, and
  // the detour of 20 beats the 999.
  Link(6)->SetUtilization(150);
  EXPECT_EQ(Link(6)->Delay(), 999);
  Model.Network->ComputeShortestPaths();
  EXPECT_EQ(Model.Network->Delay()[Model.Index(3)][Model.Index(5)], 20);
  EXPECT_EQ(LinkIds(*Model.Network, Model.Index(3), Model.Index(5)), (std::vector<int>{3, 4}));
}

}  // namespace
