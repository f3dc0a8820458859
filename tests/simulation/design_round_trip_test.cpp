#include <gtest/gtest.h>

#include <string>

#include "design_session.h"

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

// Replicas, removed nodes and links, an added node, different cluster demands, a selected
// fragment and self-organization with every operation: saved in the middle of a long run,
// opened in a fresh program and run on, the design goes on exactly as the original.
TEST(DesignRoundTrip, LongSelfOrganizingRunContinuesTickForTick) {
  auto original = TDesignSession::New();
  TSimulation& simulation = *original->Simulation;
  simulation.AutoDemands = true;
  simulation.SingleFragment = false;
  simulation.SameClusterDemands = false;
  original->Settings.SetReplicationLevel(80);
  original->Settings.ReplicaSynchronization = 70;
  original->EnableSelfOrganization();
  // Narrow links load up, grow slower and steer later routes around them.
  for (auto& link : original->Network().Links) link->SetCapacity(20);
  original->Run(100);

  TNetwork& network = original->Network();
  original->AddReplica(*network.Nodes[1]->Fragments[0], *network.Nodes[4]);
  original->AddReplica(*network.Nodes[1]->Fragments[0], *network.Nodes[5]);
  original->AddReplica(*network.Nodes[3]->Fragments[2], *network.Nodes[1]);
  network.RemoveNode(0);
  network.RemoveLink(2);
  network.AddNode(100, 100);
  network.AddLink(network.Nodes[5].get(), network.Nodes[1].get());
  for (auto& link : network.Links) link->SetCapacity(20);
  // Heavy demand from every node, as if set on the track bars.
  for (auto& node : network.Nodes) {
    for (auto& fragment : node->Fragments) {
      for (auto& cluster : fragment->Clusters) {
        cluster->Demand.fill(90);
        cluster->UpdateLevel.fill(40);
        cluster->UpdateDemand();
      }
    }
  }
  simulation.RefreshModel();
  network.Nodes[1]->Select(simulation.SelectionColour);
  network.Nodes[1]->Fragments[1]->Select(simulation.SelectionColour);
  simulation.SelectedNodeIndex = 1;
  simulation.SelectedFragmentIndex = 1;
  original->Run(60);

  const std::string saved = original->Text();
  auto reopened = TDesignSession::Open(saved);
  ASSERT_EQ(FirstDifference(saved, reopened->Text()), "");
  ExpectSameRun(*original, *reopened, 40);
}

TEST(DesignRoundTrip, WindowWithoutNetworkKeepsItsClock) {
  TDesignSession original;
  original.Simulation->SelfOrganizationFrequency = 20;
  original.Run(7);
  const std::string saved = original.Text();
  auto reopened = TDesignSession::Open(saved);
  EXPECT_EQ(reopened->Simulation->Network, nullptr);
  EXPECT_EQ(reopened->Simulation->TickCount, 7);
  EXPECT_EQ(FirstDifference(saved, reopened->Text()), "");
}

}  // namespace
