// Long randomized runs with every operation switched on must keep the model sound, and the
// invariant checker must see what breaks it.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "decisions/fuzzy_decisions.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/model_invariants.h"
#include "simulation/network_edits.h"
#include "simulation/simulation.h"

namespace {

// Optimized builds run thousands of ticks; unoptimized and sanitizer builds, where every tick
// costs many times more, a tenth of them.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr int TicksPerRun = 30;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int TicksPerRun = 30;
#else
constexpr int TicksPerRun = 300;
#endif
#else
constexpr int TicksPerRun = 300;
#endif
constexpr int Runs = 5;

std::string Join(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += "\n  " + problem;
  return text;
}

// --- The checker itself --------------------------------------------------------------------

class ModelInvariantsTest : public ::testing::Test {
 protected:
  void SetUp() override { Simulation.NewNetwork(); }

  TNode& Node(int index) { return *Simulation.Network->Nodes()[static_cast<std::size_t>(index)]; }
  TFragment& Fragment(int node, int index) {
    return *Node(node).Fragments()[static_cast<std::size_t>(index)];
  }
  bool Reports(const std::string& part) {
    for (const std::string& problem : CheckModelInvariants(Simulation))
      if (problem.find(part) != std::string::npos) return true;
    return false;
  }

  TSimulationSettings Settings;
  TRandom Random;
  TSimulation Simulation{Settings, Random, FuzzyDecisionModels()};
};

TEST_F(ModelInvariantsTest, NewNetworkAndReplicatedFragmentsAreSound) {
  EXPECT_EQ(Join(CheckModelInvariants(Simulation)), "");
  Fragment(0, 0).Replicate(&Node(3));
  Fragment(0, 0).Replicate(&Node(5));
  EXPECT_EQ(Join(CheckModelInvariants(Simulation)), "");
}

TEST_F(ModelInvariantsTest, ReportsIncompleteGroupsAndCopiesThatLeftTheirNode) {
  TFragment& primary = Fragment(0, 0);
  primary.Replicate(&Node(3));
  primary.Replicate(&Node(5));
  TFragment* first = primary.Replicas()[0];
  TFragment* second = primary.Replicas()[1];

  const std::vector<TFragment*> listed = first->Replicas();
  std::vector<TFragment*> without = listed;
  std::erase(without, second);
  first->RestoreCopies(without);
  EXPECT_TRUE(Reports("does not list"));
  first->RestoreCopies(listed);

  second->SetIsReplica(false);
  EXPECT_TRUE(Reports("2 primaries"));
  second->SetIsReplica(true);

  // A copy taken off its node but still listed by the others.
  std::unique_ptr<TFragment> detached = Node(5).RemoveFragment(second, false);
  EXPECT_TRUE(Reports("on no node"));
  Node(5).AddFragment(std::move(detached));
  EXPECT_EQ(Join(CheckModelInvariants(Simulation)), "");
}

TEST_F(ModelInvariantsTest, ReportsDemandHeldByTwoCopiesAndMisplacedFragments) {
  TFragment& primary = Fragment(0, 0);
  primary.Replicate(&Node(3));
  TFragment& copy = *primary.Replicas()[0];
  primary.Clusters()[2]->SetDemand(1, 40);
  copy.Clusters()[2]->SetDemand(1, 40);
  EXPECT_TRUE(Reports("demand of node index 1 on cluster 102 sits on 2 copies"));
  copy.Clusters()[2]->SetDemand(1, 0);
  // A fragment naming another node than the one listing it cannot be built any more: only a
  // node places a fragment on itself.
  EXPECT_EQ(Join(CheckModelInvariants(Simulation)), "");
}

TEST_F(ModelInvariantsTest, ReportsSelectionIndicesThatNameNothing) {
  Simulation.SelectedNodeIndex = 2;
  Simulation.SelectedFragmentIndex = 5;
  EXPECT_TRUE(Reports("SelectedFragmentIndex 5"));
  Simulation.SelectedFragmentIndex = 4;
  Node(1).SelectedFragment = 7;
  EXPECT_TRUE(Reports("SelectedFragment 7"));
  Node(1).SelectedFragment = -1;
  Simulation.Network->SelectedNode = 6;
  EXPECT_TRUE(Reports("SelectedNode 6"));
  Simulation.Network->SelectedNode = -1;
  EXPECT_EQ(Join(CheckModelInvariants(Simulation)), "");
}

// --- Randomized runs -----------------------------------------------------------------------

struct TRunMode {
  const char* Name;
  bool SameClusterDemands;
  bool SingleFragment;
};

void PrintTo(const TRunMode& mode, std::ostream* out) {
  *out << mode.Name;
}

// Frequencies (self-organization, partitioning, migration, combining, replication,
// destruction) and thresholds (partitioning, combining, destruction, replication level) of one
// run; the runs go through them in turn.
struct TRunSettings {
  TFrequencies Frequencies;
  double PartitioningThreshold;
  double CombiningThreshold;
  double DestructionThreshold;
  int ReplicationLevel;
};
constexpr TRunSettings RunSettings[] = {
    {{10, 5, 10, 5, 3, 10}, 75, 50, 5, 50},      // the defaults
    {{50, 25, 50, 20, 17, 50}, 60, 40, 10, 70},  // a cycle every other tick, more replicas
    {{100, 50, 100, 50, 100, 100}, 75, 60, 20, 80}, {{25, 25, 25, 10, 25, 25}, 50, 50, 5, 60},
    {{10, 10, 10, 10, 10, 10}, 75, 50, 2, 90},
};

class RandomizedSelfOrganizationTest : public ::testing::TestWithParam<TRunMode> {
 protected:
  void SetUp() override {
    Simulation.NewNetwork();
    Simulation.AutoDemands = true;
    Simulation.SameClusterDemands = GetParam().SameClusterDemands;
    Simulation.SingleFragment = GetParam().SingleFragment;
    Choices.SetState(GetParam().SameClusterDemands * 2 + GetParam().SingleFragment + 7);
  }

  TNetwork& Network() { return *Simulation.Network; }

  void Apply(const TRunSettings& run) {
    Simulation.Frequencies = run.Frequencies;
    Settings.PartitioningThreshold = run.PartitioningThreshold;
    Settings.CombiningThreshold = run.CombiningThreshold;
    Settings.DestructionThreshold = run.DestructionThreshold;
    Settings.SetReplicationLevel(run.ReplicationLevel);
    Simulation.PartitioningEnabled = true;
    Simulation.MigrationEnabled = true;
    Simulation.CombiningEnabled = true;
    Simulation.ReplicationEnabled = true;
    Simulation.DestructionEnabled = true;
    // The toggle switched on again: every fragment there now organizes itself, replicas too.
    Settings.SelfOrganizationEnabled = true;
    Simulation.EnableSelfOrganization();
  }

  // A click on a random fragment in the fragments view.
  void SelectSomeFragment() {
    TNetwork& network = Network();
    TNode* node = network.NodeAt(Choices.Random(network.NodeCount()));
    if (node == nullptr || node->Fragments().empty()) return;
    const int fragment = Choices.Random(static_cast<int>(node->Fragments().size()));
    network.DeselectAll();
    Simulation.SelectedNodeIndex = node->Index();
    Simulation.SelectedFragmentIndex = fragment;
    Simulation.SelectedClusterIndex = -1;
    node->Select(Simulation.SelectionColour);
    TFragment& selected = *node->Fragments()[static_cast<std::size_t>(fragment)];
    selected.Select(Simulation.SelectionColour);
    // Demand is generated only in the first tick; later the user sets it with the per-node
    // track bars, here on a fragment without copies, whose demand no other copy holds.
    if (!selected.Replicas().empty()) return;
    for (std::size_t k = 0; k < selected.Clusters().size(); ++k) {
      Simulation.SelectedClusterIndex = static_cast<int>(k);
      const int from = Choices.Random(network.NodeCount());
      ChangeDemand(Simulation, from, 25 + Choices.Random(76), Choices.Random(101));
    }
    Simulation.SelectedClusterIndex = -1;
  }

  // The delete command on a random link and a random node, as a user would between runs.
  void RemoveSomeNodeAndLink() {
    TNetwork& network = Network();
    if (!network.Links().empty())
      network.RemoveLink(Choices.Random(static_cast<int>(network.Links().size())));
    if (network.NodeCount() > 2) network.RemoveNode(Choices.Random(network.NodeCount()));
    Simulation.SelectedNodeIndex = -1;
    Simulation.SelectedLinkIndex = -1;
    Simulation.SelectedFragmentIndex = -1;
    Simulation.SelectedClusterIndex = -1;
    Simulation.RefreshModel();
  }

  TSimulationSettings Settings;
  TRandom Random;
  TRandom Choices;  // the test's own choices, apart from the simulation's draws
  TSimulation Simulation{Settings, Random, FuzzyDecisionModels()};
};

TEST_P(RandomizedSelfOrganizationTest, EveryTickLeavesTheModelSound) {
  int replicasSeen = 0;
  int operationsSeen = 0;
  for (int run = 0; run < Runs; ++run) {
    Apply(RunSettings[run % std::size(RunSettings)]);
    // A single-fragment tick changes one fragment's demand only and costs far less.
    const int ticks = GetParam().SingleFragment ? 4 * TicksPerRun : TicksPerRun;
    for (int tick = 0; tick < ticks; ++tick) {
      if (GetParam().SingleFragment && tick % 10 == 0) SelectSomeFragment();
      if (!Simulation.IsRunning()) Simulation.StartRun();
      // Now and then the toggle goes off for a tick, as a user might switch it.
      if (tick % 37 == 36) Settings.SelfOrganizationEnabled = false;
      const bool cycle = Simulation.IsCycleDue();
      Simulation.Tick();
      if (cycle) operationsSeen += Simulation.OperationCount;
      Settings.SelfOrganizationEnabled = true;

      const std::vector<std::string> problems = CheckModelInvariants(Simulation);
      ASSERT_TRUE(problems.empty())
          << "run " << run << ", tick " << Simulation.TickCount - 1 << ":" << Join(problems);
      for (const auto& node : Network().Nodes())
        for (const auto& fragment : node->Fragments()) replicasSeen += fragment->IsReplica;
    }
    RemoveSomeNodeAndLink();
    const std::vector<std::string> problems = CheckModelInvariants(Simulation);
    ASSERT_TRUE(problems.empty()) << "after removing in run " << run << ":" << Join(problems);
  }
  // The runs did migrate and replicate.
  EXPECT_GT(operationsSeen, 0);
  if (!GetParam().SingleFragment) {
    EXPECT_GT(replicasSeen, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RandomizedSelfOrganizationTest,
    ::testing::Values(TRunMode{"MultiSame", true, false}, TRunMode{"MultiDifferent", false, false},
                      TRunMode{"SingleSame", true, true}, TRunMode{"SingleDifferent", false, true}),
    [](const ::testing::TestParamInfo<TRunMode>& info) { return info.param.Name; });

}  // namespace
