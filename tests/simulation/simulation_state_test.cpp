/*
 * Checks the state a simulation holds around its ticks: what it starts with, how the selection
 * indices resolve to parts of the network, how cycles follow from the tick count, and when derived
 * figures are recomputed. The selection is kept as plain indices, and ChangeDemand and
 * RefreshModel both act through it, so several tests set the indices by hand first. Tests on the
 * fixture start after NewNetwork has run; the two plain ones build a simulation that has no
 * network yet.
 */
#include <array>

#include "decisions/fuzzy_decisions.h"
#include "simulation/network_edits.h"
#include "simulation_fixture.h"

// Built by hand because the fixture's SetUp would already have called NewNetwork. An index of -1
// means that nothing is selected.
TEST(SimulationStateTest, FreshWindowBeforeNew) {
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());

  EXPECT_EQ(simulation.Network, nullptr);
  EXPECT_FALSE(simulation.IsRunning());
  EXPECT_EQ(simulation.TickCount, 0);
  EXPECT_EQ(simulation.OperationCount, 0);
  EXPECT_EQ(simulation.SelectionColour, 0x000000FFu);
  for (const int index : {simulation.SelectedNodeIndex, simulation.SelectedLinkIndex,
                          simulation.SelectedFragmentIndex, simulation.SelectedClusterIndex}) {
    EXPECT_EQ(index, -1);
  }
  EXPECT_FALSE(simulation.AutoDemands);
  EXPECT_TRUE(simulation.SingleFragment);
  EXPECT_TRUE(simulation.SameClusterDemands);
  EXPECT_EQ(simulation.Frequencies.Values, (std::array<int, 6>{10, 5, 10, 5, 3, 10}));
  EXPECT_FALSE(simulation.PartitioningEnabled || simulation.MigrationEnabled ||
               simulation.CombiningEnabled || simulation.ReplicationEnabled ||
               simulation.DestructionEnabled);
  for (const int entry : simulation.ActivityHistory) EXPECT_EQ(entry, 0);
  EXPECT_EQ(simulation.ActivityHistory.size(), 1000u);
  // Nothing drawn yet.
  EXPECT_EQ(random.GetState(), TRandom::InitialState);
}

// Of the 150 ticks asked for, only the first 100 count: once the run has stopped, Tick leaves
// TickCount alone. The window is told of the stop after the run has ended but before the count
// moves on, hence "stop@99 stopped" beside a final TickCount of 100. No menu or view refresh is
// asked for.
TEST(SimulationStateTest, WindowWithoutNetworkOnlyCountsTicks) {
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  TRecordingWindow window(simulation);
  simulation.EnableSelfOrganization();
  EXPECT_FALSE(ChangeDemand(simulation, 0, 50, 10));
  simulation.RefreshModel();

  simulation.StartRun();
  for (int k = 0; k < 150; ++k) simulation.Tick(window);

  // The run stops at TickCount 99 as always; nothing else happens.
  EXPECT_EQ(simulation.TickCount, 100);
  EXPECT_FALSE(simulation.IsRunning());
  EXPECT_EQ(window.Calls, (std::vector<std::string>{"stop@99 stopped"}));
  EXPECT_EQ(random.GetState(), TRandom::InitialState);
}

TEST_F(SimulationTest, NewHoldsTheDefaultNetworkWithCurrentRoutes) {
  ASSERT_NE(Simulation.Network, nullptr);
  EXPECT_EQ(Network().NodeCount(), 6);
  EXPECT_EQ(Network().Links().size(), 6u);
  EXPECT_FALSE(Simulation.IsRunning());
  EXPECT_EQ(Simulation.TickCount, 0);
  // Routes are current at once, without any tick or repaint.
  const std::array<int, 6> fromNode1 = {0, 10, 60, 125, 75, 70};
  for (int j = 0; j < 6; ++j) EXPECT_EQ(Network().Delay()[0][j], fromNode1[j]) << "to index " << j;
  std::vector<int> links;
  // The route from node 1 to node 4, the pair with the delay of 125 above. Ids count from 1, while
  // positions in Links() count from 0.
  for (const TLink* link : Network().PathLinks()[0][3]) links.push_back(link->Id);
  EXPECT_EQ(links, (std::vector<int>{1, 2, 6, 5}));
  // The network draws from the program's generator: twelve draws for the six links.
  TRandom reference;
  for (int k = 0; k < 12; ++k) reference.Random(2);
  EXPECT_EQ(Random.GetState(), reference.GetState());
}

TEST_F(SimulationTest, SelfOrganizationSwitchesEveryFragment) {
  Simulation.EnableSelfOrganization();
  for (const auto& node : Network().Nodes()) {
    for (const auto& fragment : node->Fragments()) EXPECT_TRUE(fragment->SelfOrganizing);
  }
  Simulation.DisableSelfOrganization();
  for (const auto& node : Network().Nodes()) {
    for (const auto& fragment : node->Fragments()) EXPECT_FALSE(fragment->SelfOrganizing);
  }
}

TEST_F(SimulationTest, NodeDemandNeedsASelectedCluster) {
  // Nothing selected: nothing changes.
  EXPECT_FALSE(ChangeDemand(Simulation, 0, 60, 20));
  // Indices that name nothing count as none.
  Simulation.SelectedNodeIndex = 1;
  // Node 1 and fragment 2 exist, but cluster 7 is past the five clusters of that fragment. Below,
  // the cluster index becomes valid and the node index 8 is past the six nodes, so each refusal
  // comes from a different index.
  Simulation.SelectedFragmentIndex = 2;
  Simulation.SelectedClusterIndex = 7;
  EXPECT_FALSE(ChangeDemand(Simulation, 0, 60, 20));
  Simulation.SelectedNodeIndex = 8;
  Simulation.SelectedClusterIndex = 0;
  EXPECT_FALSE(ChangeDemand(Simulation, 0, 60, 20));
  for (const auto& node : Network().Nodes()) {
    for (const auto& fragment : node->Fragments()) EXPECT_EQ(fragment->AverageDemand, 0.0f);
  }
}

TEST_F(SimulationTest, NodeDemandSetsTheSelectedClusterAndSelectsIt) {
  Simulation.SelectedNodeIndex = 1;
  Simulation.SelectedFragmentIndex = 2;
  Simulation.SelectedClusterIndex = 3;
  TCluster& cluster = *FragmentAt(1, 2).Clusters()[3];

  ASSERT_TRUE(ChangeDemand(Simulation, 4, 60, 20));
  EXPECT_EQ(cluster.Demand()[4], 60);
  EXPECT_EQ(cluster.UpdateLevel()[4], 20);
  EXPECT_EQ(cluster.AverageDemand, 10);  // 60 / 6
  EXPECT_TRUE(cluster.Selected);
  EXPECT_EQ(cluster.SelectionColour, Simulation.SelectionColour);
  EXPECT_EQ(FragmentAt(1, 2).SelectedCluster, 3);
  // The fragment recomputed its statistics.
  EXPECT_FLOAT_EQ(FragmentAt(1, 2).NodeDemand()[4], 12.0f);  // 60 over five clusters

  // Pair 7 (node index 6) in a network of six nodes changes no demand but still recomputes
  // and selects.
  cluster.Deselect();
  // The cluster was deselected just before, so finding it selected afterwards proves that this
  // call did it. The answer is true even though no demand changed: it tells that a cluster was
  // selected, not that a value was stored.
  ASSERT_TRUE(ChangeDemand(Simulation, 6, 90, 90));
  EXPECT_EQ(cluster.Demand()[6], 0);
  EXPECT_EQ(cluster.Demand()[4], 60);
  EXPECT_TRUE(cluster.Selected);
}

// The period is 100 divided by the self-organization frequency, rounded down, and the index is
// TickCount divided by that period, also rounded down. With frequency 10 the period is 10, so tick
// 25 lies in cycle 2 and is not due, while tick 30 is a multiple of 10 and is.
TEST_F(SimulationTest, CyclePeriodAndIndex) {
  EXPECT_EQ(Simulation.CyclePeriod(), 10);
  Simulation.TickCount = 25;
  EXPECT_EQ(Simulation.CycleIndex(), 2);
  EXPECT_FALSE(Simulation.IsCycleDue());
  Simulation.TickCount = 30;
  EXPECT_TRUE(Simulation.IsCycleDue());

  Simulation.Frequencies[TFrequency::SelfOrganization] = 30;  // 100 / 30 = 3
  EXPECT_EQ(Simulation.CyclePeriod(), 3);
  EXPECT_EQ(Simulation.CycleIndex(), 10);

  Simulation.Frequencies[TFrequency::SelfOrganization] = 0;  // no cycle is ever due
  // A period of 0 stands for no cycles at all, so it must be caught before anything is divided by
  // it.
  EXPECT_EQ(Simulation.CyclePeriod(), 0);
  EXPECT_EQ(Simulation.CycleIndex(), 0);
  EXPECT_FALSE(Simulation.IsCycleDue());
  // Zero is a multiple of any period, so the first tick needs its own check that a frequency of 0
  // still makes nothing due.
  Simulation.TickCount = 0;
  EXPECT_FALSE(Simulation.IsCycleDue());
}

// Cycle numbers wrap at the size of the history: cycle 1003 writes entry 3, the place cycle 3 had
// used. ActivityEntry wraps its argument in the same way, so 3 and 2003 read the same entry.
TEST_F(SimulationTest, ActivityHistoryIsARingOfAThousandCycles) {
  Simulation.Frequencies[TFrequency::SelfOrganization] = 100;  // a cycle every tick
  Simulation.TickCount = 1003;
  EXPECT_EQ(Simulation.CycleIndex(), 1003);
  Simulation.CurrentActivity() = 42;
  EXPECT_EQ(Simulation.ActivityHistory[3], 42);
  EXPECT_EQ(Simulation.ActivityEntry(3), 42);
  EXPECT_EQ(Simulation.ActivityEntry(2003), 42);
}

TEST_F(SimulationTest, SelectionAccessorsNameOnlyExistingElements) {
  EXPECT_EQ(Simulation.SelectedNode(), nullptr);
  Simulation.SelectedNodeIndex = 5;
  Simulation.SelectedFragmentIndex = 4;
  Simulation.SelectedClusterIndex = 4;
  Simulation.SelectedLinkIndex = 5;
  EXPECT_EQ(Simulation.SelectedNode(), &NodeAt(5));
  EXPECT_EQ(Simulation.SelectedFragment(), &FragmentAt(5, 4));
  EXPECT_EQ(Simulation.SelectedCluster(), FragmentAt(5, 4).Clusters()[4].get());
  EXPECT_EQ(Simulation.SelectedLink(), Network().Links()[5].get());
  // Both indices are now one past the end. The cluster index is still 4, yet SelectedCluster
  // answers null, because a cluster is looked up within the selected fragment.
  Simulation.SelectedFragmentIndex = 5;
  Simulation.SelectedLinkIndex = 6;
  EXPECT_EQ(Simulation.SelectedFragment(), nullptr);
  EXPECT_EQ(Simulation.SelectedCluster(), nullptr);
  EXPECT_EQ(Simulation.SelectedLink(), nullptr);
  // Negative values other than -1 must count as no selection too.
  Simulation.SelectedNodeIndex = -2;
  EXPECT_EQ(Simulation.SelectedNode(), nullptr);
}

TEST_F(SimulationTest, ModelRefreshUpdatesLoadsRoutesAndTheSelectedFragment) {
  // Demand written behind the model's back: nothing is recomputed until the refresh.
  TFragment& fragment = FragmentAt(3, 0);  // on node 4
  for (const auto& cluster : fragment.Clusters()) cluster->SetDemand(0, 100);
  Simulation.RefreshModel();
  EXPECT_EQ(fragment.NodeDemand()[0], 0.0f) << "no selection: the fragment is not recomputed";

  Simulation.SelectedNodeIndex = 3;
  Simulation.SelectedFragmentIndex = 0;
  Simulation.RefreshModel();
  EXPECT_FLOAT_EQ(fragment.NodeDemand()[0], 100.0f);
  // Node 1's demand on node 4's fragment loads links 1, 2, 6 and 5 on its route.
  for (const int linkIndex : {0, 1, 5, 4}) {
    EXPECT_GT(Network().Links()[static_cast<std::size_t>(linkIndex)]->Utilization, 0.0f);
  }
  // Links 3 and 4 are off that route, and no other demand exists, so they must stay at exactly
  // zero.
  for (const int linkIndex : {2, 3}) {
    EXPECT_EQ(Network().Links()[static_cast<std::size_t>(linkIndex)]->Utilization, 0.0f);
  }
}

// Clear keeps the network object but empties it, so the pointer is not null while index 0 names no
// node. The refresh has to cope with this as well as with a missing network.
TEST_F(SimulationTest, ModelRefreshOfAnEmptyNetworkDoesNothing) {
  Network().Clear();
  Simulation.SelectedNodeIndex = 0;
  Simulation.SelectedFragmentIndex = 0;
  Simulation.RefreshModel();
  EXPECT_TRUE(Network().IsEmpty());
}
