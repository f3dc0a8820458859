/*
 * Checks how ApplySimOptions carries options over to a simulation: its modes, operations and
 * frequencies, the settings it shares with its owner, and the selection. Each test starts from a
 * new default network, fills in a TSimOptions directly instead of parsing a command line, applies
 * it and reads the fields back. No tick is worked.
 */
#include <gtest/gtest.h>

#include "app/sim/sim_setup.h"
#include "decisions/fuzzy_decisions.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "simulation/simulation.h"

class SimSetupTest : public ::testing::Test {
 protected:
  void SetUp() override { Simulation.NewNetwork(); }

  // Members are built in the order they are declared, so Settings and Random must stay above the
  // Simulation that is built from them. What is applied to Simulation shows up in Settings.
  TSimulationSettings Settings;
  TRandom Random;
  TSimulation Simulation{Settings, Random, FuzzyDecisionModels()};
};

TEST_F(SimSetupTest, FrequenciesAreBoundByTheSelfOrganizationFrequency) {
  TSimOptions options;
  options.Frequencies = TFrequencies{{20, 50, 30, 5, 3, 0}};
  ApplySimOptions(options, Simulation);
  // The first value is the bound: 50 and 30 are cut to 20, while 5, 3 and 0 lie below it and stay.
  EXPECT_EQ(Simulation.Frequencies.Values, (std::array<int, 6>{20, 20, 20, 5, 3, 0}));
}

TEST_F(SimSetupTest, ThresholdsThenReplicationLevelThenLevels) {
  TSimOptions options;
  options.Thresholds = std::array<int, 5>{60, 40, 30, 20, 9};
  ApplySimOptions(options, Simulation);
  EXPECT_EQ(Settings.PartitioningThreshold, 60.0);
  EXPECT_EQ(Settings.MigrationThreshold, 40.0);
  EXPECT_EQ(Settings.CombiningThreshold, 30.0);
  // Replication threshold and level add up to 100, so setting either one moves the other:
  // threshold 20 gives level 80.
  EXPECT_EQ(Settings.ReplicationThreshold, 20.0);
  EXPECT_EQ(Settings.ReplicationLevel, 80);
  EXPECT_EQ(Settings.DestructionThreshold, 9.0);

  // The replication level, given as well, comes after the thresholds.
  options.ReplicationLevel = 30;
  options.UpdateRatio = 70;
  options.ReplicaSynchronization = 10;
  // The thresholds are still in options, so this call first sets level 80 again and then 30, which
  // moves the threshold to 70. In the other order 80 and 20 would remain.
  ApplySimOptions(options, Simulation);
  EXPECT_EQ(Settings.ReplicationLevel, 30);
  EXPECT_EQ(Settings.ReplicationThreshold, 70.0);
  EXPECT_EQ(Settings.UpdateRatio, 70);
  EXPECT_EQ(Settings.ReplicaSynchronization, 10);
}

TEST_F(SimSetupTest, ModesSelfOrganizationAndOperations) {
  TSimOptions options;
  options.SingleFragment = false;
  options.AutoDemands = true;
  options.SameClusterDemands = false;
  options.SelfOrganization = true;
  // An operation whose letter is missing is switched off, not left as it was.
  options.Operations = "mr";
  ApplySimOptions(options, Simulation);
  EXPECT_FALSE(Simulation.SingleFragment);
  EXPECT_TRUE(Simulation.AutoDemands);
  EXPECT_FALSE(Simulation.SameClusterDemands);
  EXPECT_TRUE(Settings.SelfOrganizationEnabled);
  for (const auto& node : Simulation.Network->Nodes()) {
    for (const auto& fragment : node->Fragments()) EXPECT_TRUE(fragment->SelfOrganizing);
  }
  EXPECT_FALSE(Simulation.PartitioningEnabled);
  EXPECT_TRUE(Simulation.MigrationEnabled);
  EXPECT_FALSE(Simulation.CombiningEnabled);
  EXPECT_TRUE(Simulation.ReplicationEnabled);
  EXPECT_FALSE(Simulation.DestructionEnabled);
  EXPECT_FALSE(Simulation.IsRunning());
}

TEST_F(SimSetupTest, SelectActsAsAClickOnTheFragment) {
  TSimOptions options;
  // The option names ids, while the simulation keeps indexes: node 3 is at index 2, and so is
  // fragment 32 on that node. An index of -1 means nothing is selected.
  options.Select = std::array<int, 2>{3, 32};
  ApplySimOptions(options, Simulation);
  TNetwork& network = *Simulation.Network;
  EXPECT_EQ(Simulation.SelectedNodeIndex, 2);
  EXPECT_EQ(Simulation.SelectedFragmentIndex, 2);
  EXPECT_EQ(Simulation.SelectedClusterIndex, -1);
  EXPECT_EQ(network.SelectedNode, 2);
  TNode& node = *network.Nodes()[2];
  EXPECT_TRUE(node.Selected);
  EXPECT_EQ(node.SelectionColour, Simulation.SelectionColour);
  EXPECT_EQ(node.SelectedFragment, 2);
  EXPECT_TRUE(node.Fragments()[2]->Selected);
  EXPECT_EQ(node.Fragments()[2]->SelectedCluster, -1);
}

TEST_F(SimSetupTest, SelectionThatNamesNothingChangesNothing) {
  TSimOptions options;
  // Set to show the order of work: if the modes were applied before the selection is checked, this
  // one would stay on after the exception.
  options.AutoDemands = true;
  for (const auto& select : {std::array<int, 2>{7, 70}, std::array<int, 2>{3, 35}}) {
    options.Select = select;
    EXPECT_THROW(ApplySimOptions(options, Simulation), TSimUsageError);
    EXPECT_FALSE(Simulation.AutoDemands);
    EXPECT_EQ(Simulation.SelectedNodeIndex, -1);
    EXPECT_EQ(Simulation.Network->SelectedNode, -1);
  }
}

TEST_F(SimSetupTest, SelectClearsTheWindowsLinkSelectionAsTheClickDoes) {
  // A start from a design may bring a selected link; the press of the click clears every index.
  Simulation.SelectedLinkIndex = 4;
  Simulation.SelectedClusterIndex = 2;
  Simulation.Network->Links()[4]->Select(Simulation.SelectionColour);
  TSimOptions options;
  options.Select = std::array<int, 2>{1, 12};
  ApplySimOptions(options, Simulation);
  // The link carries a flag of its own, so clearing the index alone would leave it marked as
  // selected.
  EXPECT_EQ(Simulation.SelectedLinkIndex, -1);
  EXPECT_EQ(Simulation.SelectedLink(), nullptr);
  EXPECT_FALSE(Simulation.Network->Links()[4]->Selected);
  EXPECT_EQ(Simulation.SelectedClusterIndex, -1);
  EXPECT_EQ(Simulation.SelectedNodeIndex, 0);
  EXPECT_EQ(Simulation.SelectedFragmentIndex, 2);
}
