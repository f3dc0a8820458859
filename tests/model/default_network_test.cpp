/*
 * Builds the default six-node network and checks it against literal tables: nodes, links, random
 * draws, then the delays and routes found after a refresh. Tables speak in node ids while the
 * network's matrices are addressed by list position, so the fixture's helpers translate between
 * the two. Tests of delays and routes must call Refresh first. A separate test covers a network
 * created empty, whose fields and matrices must hold their starting values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "decisions/fuzzy_decisions.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/random.h"
#include "model/settings.h"

namespace {

class DefaultNetworkTest : public ::testing::Test {
 protected:
  // Settings and Random have to be declared before Network: members are initialised in declaration
  // order, and the network is constructed from both and keeps pointers to them.
  TSimulationSettings Settings;
  TRandom Random;
  TNetwork Network{Settings, Random, FuzzyDecisionModels()};

  // The model refresh that follows the New command.
  void Refresh() {
    Network.UpdateLinkUtilizations();
    Network.ComputeShortestPaths();
  }

  int Index(int id) const { return Network.NodeIndex(Network.FindNode(id)); }

  std::vector<int> IntermediateIds(int fromId, int toId) const {
    std::vector<int> ids;
    // A route is a fixed row of node positions padded with -1, so the first -1 ends it. The two
    // end nodes are not part of it, and neighbours therefore give an empty list.
    for (int index : Network.PathNodes()[Index(fromId)][Index(toId)]) {
      if (index == -1) break;
      ids.push_back(Network.Nodes()[index]->Id);
    }
    return ids;
  }

  std::vector<int> LinkIds(int fromId, int toId) const {
    std::vector<int> ids;
    for (const TLink* link : Network.PathLinks()[Index(fromId)][Index(toId)]) ids.push_back(link->Id);
    return ids;
  }
};

TEST_F(DefaultNetworkTest, NodesMatchTheDefaultTable) {
  struct Expected {
    int Id, X, Y, Processors, Capacity, Radius;
  };
  // The one Capacity column is compared with three values of the node: storage, processor and
  // overall capacity. The radii equal a quarter of it in integer division, for example 90 / 4 = 22
  // and 65 / 4 = 16.
  const Expected expected[] = {{1, 35, 45, 1, 90, 22},     {2, 110, 45, 4, 70, 17},
                               {3, 185, 45, 16, 80, 20},   {4, 35, 125, 64, 65, 16},
                               {5, 110, 125, 256, 80, 20}, {6, 185, 125, 1024, 95, 23}};
  ASSERT_EQ(Network.Nodes().size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const TNode& node = *Network.Nodes()[i];
    SCOPED_TRACE(node.Id);
    EXPECT_EQ(node.Id, expected[i].Id);
    EXPECT_EQ(node.X, expected[i].X);
    EXPECT_EQ(node.Y, expected[i].Y);
    EXPECT_EQ(node.Processors, expected[i].Processors);
    EXPECT_EQ(node.StorageCapacity(), expected[i].Capacity);
    EXPECT_EQ(node.ProcessorCapacity(), expected[i].Capacity);
    EXPECT_EQ(node.Capacity, expected[i].Capacity);
    EXPECT_EQ(node.Radius, expected[i].Radius);
    EXPECT_EQ(node.Fragments().size(), 5u);
    EXPECT_EQ(node.FragmentCounter, 5);
  }
  EXPECT_EQ(Network.NodeIdCounter, 6);
  EXPECT_EQ(Network.SelectedNode, -1);
  EXPECT_EQ(Network.PathInfoMode, 0);
}

TEST_F(DefaultNetworkTest, LinksMatchTheDefaultTable) {
  struct Expected {
    int Id, A, B, Type, Delay, Capacity;
  };
  const Expected expected[] = {{1, 1, 2, TLink::LAN, 10, 30}, {2, 2, 3, TLink::WAN, 50, 90},
                               {3, 3, 6, TLink::LAN, 10, 30}, {4, 6, 5, TLink::LAN, 10, 30},
                               {5, 5, 4, TLink::WAN, 50, 90}, {6, 3, 5, TLink::LAN, 15, 30}};
  ASSERT_EQ(Network.Links().size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const TLink& link = *Network.Links()[i];
    SCOPED_TRACE(link.Id);
    EXPECT_EQ(link.Id, expected[i].Id);
    EXPECT_EQ(link.NodeA()->Id, expected[i].A);
    EXPECT_EQ(link.NodeB()->Id, expected[i].B);
    EXPECT_EQ(link.Type, expected[i].Type);
    EXPECT_EQ(link.Delay(), expected[i].Delay);
    EXPECT_EQ(link.BaseDelay(), static_cast<float>(expected[i].Delay));
    EXPECT_EQ(link.Capacity(), expected[i].Capacity);
    // Integer division again: a capacity of 30 gives width 1, and 90 gives 4.
    EXPECT_EQ(link.Width, expected[i].Capacity / 20);
  }
  EXPECT_EQ(Network.LinkIdCounter, 6);
}

TEST_F(DefaultNetworkTest, ConstructionMakesTwelveDraws) {
  TRandom replay;
  // Six links and twelve draws make two per link. Comparing generator states reveals an extra or
  // missing draw, which would shift the random sequence that later code receives.
  for (int i = 0; i < 12; ++i) replay.Random(2);
  EXPECT_EQ(Random.GetState(), replay.GetState());
}

TEST_F(DefaultNetworkTest, DelaysAfterTheFirstRefresh) {
  Refresh();
  // Entries are sums of link delays along the quickest route. From node 1 to node 4 that is 10 +
  // 50 + 15 + 50 = 125 over links 1, 2, 6 and 5.
  const int fromNode1[] = {0, 10, 60, 125, 75, 70};
  const int fromNode4[] = {125, 115, 65, 0, 50, 60};
  for (int id = 1; id <= 6; ++id) {
    EXPECT_EQ(Network.Delay()[Index(1)][Index(id)], fromNode1[id - 1]) << "1 -> " << id;
    EXPECT_EQ(Network.Delay()[Index(4)][Index(id)], fromNode4[id - 1]) << "4 -> " << id;
  }
}

TEST_F(DefaultNetworkTest, RoutesAndPathLinks) {
  Refresh();
  EXPECT_EQ(IntermediateIds(1, 4), (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(IntermediateIds(4, 1), (std::vector<int>{5, 3, 2}));
  EXPECT_EQ(IntermediateIds(6, 4), (std::vector<int>{5}));
  // The direct link 3 - 5 costs 15 against 10 + 10 through node 6, so the route to node 4 skips
  // node 6.
  EXPECT_EQ(IntermediateIds(3, 4), (std::vector<int>{5}));
  EXPECT_EQ(IntermediateIds(2, 3), (std::vector<int>{}));
  EXPECT_EQ(LinkIds(1, 4), (std::vector<int>{1, 2, 6, 5}));
  EXPECT_EQ(LinkIds(4, 1), (std::vector<int>{5, 6, 2, 1}));
  EXPECT_TRUE(Network.PathLinks()[Index(2)][Index(2)].empty());
}

TEST(EmptyNetworkTest, StartsWithTheInitialFields) {
  TSimulationSettings settings;
  TRandom random;
  TNetwork network(settings, random, FuzzyDecisionModels(), TNetwork::TContent::Empty);
  EXPECT_TRUE(network.IsEmpty());
  EXPECT_FALSE(network.HasSelection());
  EXPECT_EQ(random.GetState(), TRandom::InitialState);  // no draws without links
  EXPECT_EQ(network.FastestResponse, 100);
  EXPECT_EQ(network.SlowestResponse, 0);
  EXPECT_EQ(network.MinimumUsage, 100);
  EXPECT_EQ(network.MaximumUsage, 0);
  EXPECT_EQ(network.NodeIdCounter, 0);
  EXPECT_EQ(network.LinkIdCounter, 0);
  EXPECT_EQ(network.Settings, &settings);
  EXPECT_EQ(network.RandomSource, &random);
  // The loops run over the full MaxNodes square, not just over nodes present, so slots that later
  // nodes will occupy must already be initialised.
  for (int i = 0; i < TNetwork::MaxNodes; ++i)
    for (int j = 0; j < TNetwork::MaxNodes; ++j) {
      EXPECT_EQ(network.Delay()[i][j], i == j ? 0 : TNetwork::Unreachable);
      for (int entry : network.PathNodes()[i][j]) EXPECT_EQ(entry, -1);
      EXPECT_TRUE(network.PathLinks()[i][j].empty());
    }
  // With no nodes or links, both recomputations must run through without adding anything.
  network.ComputeShortestPaths();
  network.UpdateLinkUtilizations();
  EXPECT_TRUE(network.IsEmpty());
}

}  // namespace
