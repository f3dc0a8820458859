#include <gtest/gtest.h>

#include <string>

#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "session.h"
#include "simulation/network_generator.h"

namespace {

// Runs two programs side by side: the samples and the random generator must agree after every
// tick, and every saved detail after every tenth tick and at the end.
void ExpectSameRun(TDesignSession& original, TDesignSession& reopened, int ticks) {
  for (int tick = 1; tick <= ticks; ++tick) {
    original.Run(1);
    reopened.Run(1);
    ASSERT_EQ(reopened.Network().ResponseHistory, original.Network().ResponseHistory)
        << "the runs part at tick " << tick;
    ASSERT_EQ(reopened.Network().ResourceHistory, original.Network().ResourceHistory)
        << "the runs part at tick " << tick;
    ASSERT_EQ(reopened.Random.GetState(), original.Random.GetState())
        << "the runs part at tick " << tick;
    if (tick % 10 == 0 || tick == ticks) {
      ASSERT_EQ(FirstDifference(original.Text(), reopened.Text()), "")
          << "the runs part at tick " << tick;
    }
  }
}

TEST(DesignRoundTrip, DefaultNetworkOpensAsSavedAndRunsOnTickForTick) {
  auto original = TDesignSession::New();
  const std::string saved = original->Text();
  auto reopened = TDesignSession::Open(saved);
  EXPECT_EQ(FirstDifference(saved, reopened->Text()), "");
  EXPECT_EQ(reopened->Random.GetState(), original->Random.GetState());
  EXPECT_FALSE(reopened->Simulation->IsRunning());

  for (auto* session : {original.get(), reopened.get()}) {
    session->Simulation->AutoDemands = true;
    session->Simulation->SingleFragment = false;
  }
  ExpectSameRun(*original, *reopened, 40);
}

// A generated network of every topology, saved as it is made, opens as saved and runs on as the
// original does; the desktop program opens designs through the same reader.
TEST(DesignRoundTrip, GeneratedNetworksOpenAsSavedAndRunOnTickForTick) {
  for (const char* topology : {"line", "ring", "star", "tree", "mesh", "random"}) {
    SCOPED_TRACE(topology);
    auto original = std::make_unique<TDesignSession>();
    TNetworkRecipe recipe;
    recipe.Topology = ParseTopology(topology);
    recipe.Nodes = 9;
    recipe.LinkCapacity = {20, 100};
    recipe.Processors = {1, 64};
    recipe.ProcessorCapacity = {30, 100};
    recipe.Fragments = {3, 0, 10, 5};
    NewGeneratedNetwork(*original->Simulation, recipe);
    const std::string saved = original->Text();
    auto reopened = TDesignSession::Open(saved);
    EXPECT_EQ(FirstDifference(saved, reopened->Text()), "");
    for (auto* session : {original.get(), reopened.get()}) {
      session->Simulation->AutoDemands = true;
      session->Simulation->SingleFragment = false;
      session->EnableSelfOrganization();
    }
    ExpectSameRun(*original, *reopened, 30);
  }
}

// Replicas, removed nodes and links, an added node, different cluster demands, a selected
// fragment and self-organization with every operation: saved in the middle of a long run,
// opened in a fresh program and run on, the design goes on exactly as the original.
TEST(DesignRoundTrip, LongSelfOrganizingRunContinuesTickForTick) {
  auto original = TDesignSession::New();
  TSimulation& simulation = *original->Simulation;
  simulation.AutoDemands = true;
  simulation.SingleFragment = false;
  simulation.SameClusterDemands = false;
  original->Settings.SetReplicationLevel(55);
  original->Settings.ReplicaSynchronization = 70;
  original->EnableSelfOrganization();
  // Narrow links load up, grow slower and steer later routes around them.
  for (auto& link : original->Network().Links()) link->SetCapacity(20);
  original->Run(40);

  TNetwork& network = original->Network();
  network.Nodes()[1]->Fragments()[0]->Replicate(network.Nodes()[4].get());
  network.Nodes()[1]->Fragments()[0]->Replicate(network.Nodes()[5].get());
  network.Nodes()[3]->Fragments()[2]->Replicate(network.Nodes()[1].get());
  network.RemoveNode(0);
  network.RemoveLink(2);
  network.AddNode(100, 100);
  network.AddLink(network.Nodes()[5].get(), network.Nodes()[1].get());
  for (auto& link : network.Links()) link->SetCapacity(20);
  // Heavy demand from every node, as if set on the track bars.
  for (auto& node : network.Nodes()) {
    for (auto& fragment : node->Fragments()) {
      for (auto& cluster : fragment->Clusters()) {
        for (int i = 0; i < TCluster::MaxNodes; ++i) cluster->SetDemand(i, 90, 40);
        cluster->UpdateDemand();
      }
    }
  }
  // Decision models edited as in the model editors.
  TFragment* primary = nullptr;
  for (const auto& fragment : network.Nodes()[2]->Fragments()) {
    if (!fragment->IsReplica && primary == nullptr) primary = fragment.get();
  }
  ASSERT_NE(primary, nullptr);
  TFragment& edited = *primary;
  MigrationModel(edited)->SetCentre(TMigrationCentre::LocalLoad, 60);
  MigrationModel(edited)->SetOutputTerm(3, 4, 4);
  MigrationModel(edited)->SetA4(0.52);
  ReplicationModel(edited)->SetCentre(TReplicationCentre::UpdateLevel, 40);
  ReplicationModel(edited)->SetOutputTerm(1, 0, 2);
  ReplicationModel(edited)->SetA4(1.2);
  simulation.RefreshModel();
  network.Nodes()[1]->Select(simulation.SelectionColour);
  network.Nodes()[1]->Fragments()[1]->Select(simulation.SelectionColour);
  simulation.SelectedNodeIndex = 1;
  simulation.SelectedFragmentIndex = 1;
  original->Run(20);

  // The run has done what the test is about.
  int replicas = 0;
  for (const auto& node : network.Nodes()) {
    for (const auto& fragment : node->Fragments()) replicas += fragment->IsReplica ? 1 : 0;
  }
  ASSERT_GT(replicas, 0);
  ASSERT_GT(simulation.ActivityHistory[3], 0) << "the cycle at tick 30 migrated or replicated";

  const std::string saved = original->Text();
  auto reopened = TDesignSession::Open(saved);
  ASSERT_EQ(FirstDifference(saved, reopened->Text()), "");
  ExpectSameRun(*original, *reopened, 30);
}

TEST(DesignRoundTrip, WindowWithoutNetworkKeepsItsClock) {
  TDesignSession original;
  original.Simulation->Frequencies[TFrequency::SelfOrganization] = 20;
  original.Run(7);
  const std::string saved = original.Text();
  auto reopened = TDesignSession::Open(saved);
  EXPECT_EQ(reopened->Simulation->Network, nullptr);
  EXPECT_EQ(reopened->Simulation->TickCount, 7);
  EXPECT_EQ(FirstDifference(saved, reopened->Text()), "");
}

}  // namespace
