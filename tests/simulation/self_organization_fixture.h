#pragma once

#include <memory>
#include <vector>

#include "simulation/self_organization.h"
#include "simulation/simulation_fixture.h"

// A window with the default network in which only the fragments a test names organize
// themselves, with helpers to shape their demand.
class SelfOrganizationTest : public SimulationTest {
 protected:
  void SetUp() override {
    SimulationTest::SetUp();
    Settings.SelfOrganizationEnabled = true;
    Simulation.SingleFragment = false;
  }

  TNode& Node(int id) { return *Network().FindNode(id); }
  int Index(int id) { return Network().NodeIndex(Network().FindNode(id)); }

  // The fragment with the given id on the node with the given id, or null.
  TFragment* Find(int nodeId, int fragmentId) {
    for (const auto& fragment : Node(nodeId).Fragments())
      if (fragment->Id == fragmentId) return fragment.get();
    return nullptr;
  }
  TFragment& Fragment(int nodeId, int fragmentId) { return *Find(nodeId, fragmentId); }

  // Sets the demand of the node with id `from` on the given clusters (all when empty).
  void SetDemand(TFragment& fragment, int from, int demand, std::vector<int> clusters = {}) {
    if (clusters.empty())
      for (std::size_t k = 0; k < fragment.Clusters().size(); ++k)
        clusters.push_back(static_cast<int>(k));
    for (int k : clusters) {
      TCluster& cluster = *fragment.Clusters()[static_cast<std::size_t>(k)];
      cluster.SetDemand(static_cast<std::size_t>(Index(from)), demand);
      cluster.UpdateDemand();
    }
  }

  void EnableAll() {
    Simulation.PartitioningEnabled = true;
    Simulation.MigrationEnabled = true;
    Simulation.CombiningEnabled = true;
    Simulation.ReplicationEnabled = true;
    Simulation.DestructionEnabled = true;
  }

  // Runs one cycle as the tick with the given TickCount would.
  void CycleAt(int tick) {
    Simulation.TickCount = tick;
    Simulation.RefreshModel();
    Simulation.SelfOrganizationCycle();
  }

  int FragmentCount() {
    int total = 0;
    for (const auto& node : Network().Nodes()) total += static_cast<int>(node->Fragments().size());
    return total;
  }
};
