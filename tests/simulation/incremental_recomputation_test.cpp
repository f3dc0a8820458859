// The incremental recomputation against the full one: two programs, one per kind, take the same
// long random sequences of user actions and ticks, and after every step their models must agree
// in every field.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../bench/loaded_network.h"
#include "decisions/fuzzy_decisions.h"
#include "design/loaded.h"
#include "design/reader.h"
#include "design/writer.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/model_dump.h"
#include "simulation/network_edits.h"
#include "simulation/selection.h"
#include "simulation/simulation.h"

namespace {

// One program: its settings, its random source and one network window's simulation.
struct TProgram {
  explicit TProgram(TRecomputation recomputation) : Recomputation(recomputation) {
    Simulation->Recomputation = recomputation;
    Simulation->NewNetwork();
  }

  TNetwork& Network() { return *Simulation->Network; }

  TRecomputation Recomputation;
  TSimulationSettings Settings;
  TRandom Random;
  std::unique_ptr<TSimulation> Simulation =
      std::make_unique<TSimulation>(Settings, Random, FuzzyDecisionModels());
};

// The user's actions, chosen at random and carried out on both programs alike.
class TRandomSession {
 public:
  TRandomSession(unsigned seed, bool autoDemands, bool sameClusterDemands, bool singleFragment)
      : Choice(seed) {
    Each([&](TProgram& program) {
      TSimulation& simulation = *program.Simulation;
      simulation.AutoDemands = autoDemands;
      simulation.SameClusterDemands = sameClusterDemands;
      simulation.SingleFragment = singleFragment;
      simulation.PartitioningEnabled = simulation.MigrationEnabled = true;
      simulation.CombiningEnabled = simulation.ReplicationEnabled = true;
      simulation.DestructionEnabled = true;
      program.Settings.SelfOrganizationEnabled = true;
      simulation.EnableSelfOrganization();
      simulation.StartRun();
    });
  }

  // One step; returns its name for the failure message.
  std::string Step() {
    const int kind = Pick(100);
    if (kind < 55) return Tick();
    if (kind < 62) return EditDemand();
    if (kind < 68) return Drop();
    if (kind < 72) return AddNode();
    if (kind < 76) return AddLink();
    if (kind < 78) return RemoveNode();
    if (kind < 80) return RemoveLink();
    if (kind < 84) return EditLink();
    if (kind < 87) return EditNode();
    if (kind < 90) return EditLevels();
    if (kind < 94) return ToggleModes();
    if (kind < 97) return ToggleSelfOrganization();
    return SaveAndOpen();
  }

  // Grows both networks to nine nodes, each new one joined to the previous node and to the first,
  // and lets every node demand every cluster 60 with update level 50, past the seeding tick (the
  // nine-node network of the benchmarks): links run above half load, so their delays follow
  // their loads and the routes alternate between a few states while the demands change.
  void Overload() {
    Each([](TProgram& program) {
      MakeLoadedNetwork(program.Network(), 9);
      program.Simulation->TickCount = 1;
      program.Simulation->RefreshModel();
    });
  }

  // Mostly ticks and demand edits, with the edits that change loads and routes: the network
  // stays overloaded.
  std::string OverloadedStep() {
    const int kind = Pick(100);
    if (kind < 70) return Tick();
    if (kind < 80) return EditDemand();
    if (kind < 86) return EditLink();
    if (kind < 91) return Drop();
    if (kind < 94) return ToggleSelfOrganization();
    if (kind < 96) return ToggleModes();
    if (kind < 98) return RemoveLink();
    return SaveAndOpen();
  }

  std::string ToggleSelfOrganization() {
    Each([&](TProgram& program) {
      TSimulation& simulation = *program.Simulation;
      program.Settings.SelfOrganizationEnabled = !program.Settings.SelfOrganizationEnabled;
      if (program.Settings.SelfOrganizationEnabled)
        simulation.EnableSelfOrganization();
      else
        simulation.DisableSelfOrganization();
    });
    return "self-organization toggle";
  }

  // Whether a link of the full program's network runs slower than unloaded.
  bool AnyLinkSlowed() {
    for (const auto& link : Full.Network().Links())
      if (link->Delay() != link->BaseDelayValue()) return true;
    return false;
  }

  void ExpectSameModels(const std::string& step, int number) {
    const std::string full = DumpModel(*Full.Simulation);
    const std::string incremental = DumpModel(*Incremental.Simulation);
    if (full == incremental) return;
    std::size_t at = 0;
    while (at < full.size() && at < incremental.size() && full[at] == incremental[at]) ++at;
    const std::size_t from = at > 200 ? at - 200 : 0;
    ADD_FAILURE() << "after step " << number << " (" << step
                  << ") the models differ:\nfull:        " << full.substr(from, 300)
                  << "\nincremental: " << incremental.substr(from, 300);
    Failed = true;
  }

  bool Failed = false;

 private:
  template <typename F>
  void Each(F action) {
    action(Full);
    action(Incremental);
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Choice); }
  int NodeCount() { return Full.Network().NodeCount(); }

  std::string Tick() {
    Each([](TProgram& program) {
      if (!program.Simulation->IsRunning()) program.Simulation->StartRun();
      program.Simulation->Tick();
    });
    return "tick";
  }

  // A click on a fragment and one of its clusters, then a move of a per-node track bar.
  std::string EditDemand() {
    if (NodeCount() == 0) return "no demand edit";
    const int node = Pick(NodeCount());
    const auto fragments = static_cast<int>(Full.Network().Nodes()[node]->Fragments().size());
    if (fragments == 0) return "no demand edit";
    const int fragment = Pick(fragments);
    const auto clusters =
        static_cast<int>(Full.Network().Nodes()[node]->Fragments()[fragment]->Clusters().size());
    const int cluster = clusters > 0 ? Pick(clusters) : -1;
    const int slot = Pick(9);
    const int demand = Pick(3) == 0 ? 0 : Pick(101);
    const int update = Pick(101);
    Each([&](TProgram& program) {
      TSimulation& simulation = *program.Simulation;
      SelectFragment(simulation, node, fragment);
      if (cluster >= 0) {
        PointAtCluster(simulation, *simulation.SelectedFragment(), cluster);
        MarkSelectedCluster(simulation);
      }
      if (ChangeDemand(simulation, slot, demand, update)) simulation.RefreshModel();
    });
    return "demand edit";
  }

  // A fragment dragged onto another node: a migration, or with the right button a replication.
  std::string Drop() {
    if (NodeCount() < 2) return "no drop";
    const int from = Pick(NodeCount());
    const int to = Pick(NodeCount());
    const auto fragments = static_cast<int>(Full.Network().Nodes()[from]->Fragments().size());
    if (fragments == 0) return "no drop";
    const int fragment = Pick(fragments);
    const bool replicate = Pick(2) == 0;
    Each([&](TProgram& program) {
      TNetwork& network = program.Network();
      TFragment& dragged = *network.Nodes()[from]->Fragments()[fragment];
      if (replicate)
        dragged.Replicate(network.Nodes()[to].get());
      else
        dragged.Migrate(network.Nodes()[to].get());
      program.Simulation->RefreshModel();
    });
    return replicate ? "replicating drop" : "migrating drop";
  }

  std::string AddNode() {
    if (Full.Network().NodeIdCounter >= TNetwork::MaxNodes) return "no node added";
    const int x = 20 + Pick(500);
    const int y = 20 + Pick(300);
    Each([&](TProgram& program) {
      program.Network().AddNode(x, y);
      program.Simulation->RefreshModel();
    });
    return "node added";
  }

  std::string AddLink() {
    if (NodeCount() < 2) return "no link added";
    const int a = Pick(NodeCount());
    const int b = (a + 1 + Pick(NodeCount() - 1)) % NodeCount();
    Each([&](TProgram& program) {
      TNetwork& network = program.Network();
      network.AddLink(network.Nodes()[a].get(), network.Nodes()[b].get());
      program.Simulation->RefreshModel();
    });
    return "link added";
  }

  std::string RemoveNode() {
    if (NodeCount() < 3) return "no node removed";
    const int index = Pick(NodeCount());
    Each([&](TProgram& program) {
      program.Simulation->SelectedNodeIndex = program.Simulation->SelectedFragmentIndex = -1;
      program.Simulation->SelectedClusterIndex = program.Simulation->SelectedLinkIndex = -1;
      program.Network().RemoveNode(index);
      program.Simulation->RefreshModel();
    });
    return "node removed";
  }

  std::string RemoveLink() {
    const auto links = static_cast<int>(Full.Network().Links().size());
    if (links == 0) return "no link removed";
    const int index = Pick(links);
    Each([&](TProgram& program) {
      program.Simulation->SelectedLinkIndex = -1;
      program.Network().RemoveLink(index);
      program.Simulation->RefreshModel();
    });
    return "link removed";
  }

  // OK in the link dialog: type, delay and bandwidth.
  std::string EditLink() {
    const auto links = static_cast<int>(Full.Network().Links().size());
    if (links == 0) return "no link edit";
    const int index = Pick(links);
    const int type = Pick(2);
    const int delay = 1 + Pick(99);
    const int capacity = Pick(4) == 0 ? Pick(3) : 1 + Pick(100);
    const bool select = Pick(2) == 0;
    Each([&](TProgram& program) {
      TLink& link = *program.Network().Links()[index];
      if (select) link.Select(program.Simulation->SelectionColour);
      link.SetType(type);
      link.SetDelay(delay);
      link.SetCapacity(capacity);
      program.Simulation->RefreshModel();
    });
    return "link edit";
  }

  // OK in the node dialog: processors and both capacities.
  std::string EditNode() {
    if (NodeCount() == 0) return "no node edit";
    const int index = Pick(NodeCount());
    const int processors = 1 << Pick(11);
    const int storage = Pick(5) == 0 ? 0 : Pick(101);
    const int processor = Pick(5) == 0 ? 0 : Pick(101);
    Each([&](TProgram& program) {
      TNode& node = *program.Network().Nodes()[index];
      node.SetProcessors(processors);
      node.SetStorageCapacity(storage);
      node.SetProcessorCapacity(processor);
      node.UpdateCapacity();
      program.Simulation->RefreshModel();
    });
    return "node edit";
  }

  // The three global track bars and the thresholds dialog.
  std::string EditLevels() {
    const int replication = Pick(101);
    const int update = Pick(101);
    const int synchronization = Pick(101);
    const double combining = Pick(101);
    const double destruction = Pick(30);
    Each([&](TProgram& program) {
      program.Settings.SetReplicationLevel(replication);
      program.Settings.UpdateRatio = update;
      program.Settings.ReplicaSynchronization = synchronization;
      program.Settings.CombiningThreshold = combining;
      program.Settings.DestructionThreshold = destruction;
    });
    return "levels";
  }

  std::string ToggleModes() {
    const int which = Pick(3);
    Each([&](TProgram& program) {
      TSimulation& simulation = *program.Simulation;
      if (which == 0) simulation.AutoDemands = !simulation.AutoDemands;
      if (which == 1) simulation.SameClusterDemands = !simulation.SameClusterDemands;
      if (which == 2) simulation.SingleFragment = !simulation.SingleFragment;
    });
    return "mode toggle";
  }

  // Save, then open the saved design in place of the window.
  std::string SaveAndOpen() {
    Each([](TProgram& program) {
      const std::string text = TDesignWriter::ToText(*program.Simulation);
      TLoadedDesign loaded =
          TDesignReader::FromText(text, program.Settings, program.Random, FuzzyDecisionModels());
      loaded.ApplyProgramState(program.Settings, program.Random);
      loaded.Simulation->Network->SetRecomputation(program.Recomputation);
      loaded.Simulation->Recomputation = program.Recomputation;
      program.Simulation = std::move(loaded.Simulation);
      program.Simulation->StartRun();
    });
    return "save and open";
  }

  std::mt19937 Choice;
  TProgram Full{TRecomputation::Full};
  TProgram Incremental{TRecomputation::Incremental};
};

// Steps per session; the sanitizers make the full recomputation about fifty times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int SessionSteps = 60;
#else
constexpr int SessionSteps = 250;
#endif

struct TSessionCase {
  unsigned Seed;
  bool AutoDemands;
  bool SameClusterDemands;
  bool SingleFragment;
};

class IncrementalRecomputationTest : public ::testing::TestWithParam<TSessionCase> {};

TEST_P(IncrementalRecomputationTest, AgreesWithFullRecomputationAfterEveryStep) {
  const TSessionCase& session = GetParam();
  TRandomSession run(session.Seed, session.AutoDemands, session.SameClusterDemands,
                     session.SingleFragment);
  run.ExpectSameModels("start", 0);
  for (int step = 1; step <= SessionSteps && !run.Failed; ++step)
    run.ExpectSameModels(run.Step(), step);
}

// The four demand modes, each in multi- and single-fragment mode.
INSTANTIATE_TEST_SUITE_P(
    DemandModes, IncrementalRecomputationTest,
    ::testing::Values(TSessionCase{1, true, true, false}, TSessionCase{2, true, false, false},
                      TSessionCase{3, false, true, false}, TSessionCase{4, false, false, false},
                      TSessionCase{5, true, false, true}, TSessionCase{6, true, true, true}));

// Nine nodes with every cluster demanded by every node, with and without self-organization: the
// loads keep the link delays, and with them the routes, changing back and forth, so the memory
// of earlier route states and of their link loads is used and checked at every step.
#if defined(__SANITIZE_ADDRESS__)
constexpr int OverloadedSteps = 8;
#else
constexpr int OverloadedSteps = 40;
#endif

struct TOverloadedCase {
  unsigned Seed;
  bool SelfOrganization;
  bool SameClusterDemands;
};

class OverloadedRecomputationTest : public ::testing::TestWithParam<TOverloadedCase> {};

TEST_P(OverloadedRecomputationTest, AgreesWithFullRecomputationAfterEveryStep) {
  const TOverloadedCase& session = GetParam();
  TRandomSession run(session.Seed, true, session.SameClusterDemands, false);
  if (!session.SelfOrganization) run.ToggleSelfOrganization();
  run.Overload();
  ASSERT_TRUE(run.AnyLinkSlowed()) << "the network is not overloaded";
  run.ExpectSameModels("overloaded start", 0);
  for (int step = 1; step <= OverloadedSteps && !run.Failed; ++step)
    run.ExpectSameModels(run.OverloadedStep(), step);
}

INSTANTIATE_TEST_SUITE_P(RoutesAlternate, OverloadedRecomputationTest,
                         ::testing::Values(TOverloadedCase{11, false, false},
                                           TOverloadedCase{12, true, false},
                                           TOverloadedCase{13, false, true},
                                           TOverloadedCase{14, true, true}));

// Ticks compare the ids of the nodes and the places of the clusters once per fragment and tick;
// what changes between ticks, also by a writer no memo hears of, reaches the next tick's figures.
// Manual demands write no entry after the seeding tick, so only that comparison can notice.
TEST(DemandWritesTest, WhatChangesBetweenTicksReachesTheNextTick) {
  TProgram full(TRecomputation::Full);
  TProgram incremental(TRecomputation::Incremental);
  const auto each = [&](const auto& action) {
    for (TProgram* program : {&full, &incremental}) action(*program);
  };
  each([](TProgram& program) {
    program.Simulation->AutoDemands = false;
    program.Simulation->SingleFragment = false;
    program.Simulation->StartRun();
    program.Simulation->Tick();
    program.Simulation->Tick();
  });
  const auto tickAndCompare = [&](const std::string& change) {
    each([](TProgram& program) { program.Simulation->Tick(); });
    EXPECT_EQ(DumpModel(*incremental.Simulation), DumpModel(*full.Simulation)) << change;
  };
  ASSERT_FALSE(full.Network().Nodes()[0]->Fragments()[0]->DemandEntries.empty());
  each([](TProgram& program) { program.Network().Nodes()[0]->Id = 7; });
  tickAndCompare("a node id written in place");
  // As a design read back restores them: other clusters, as many, in the same places.
  each([](TProgram& program) {
    TFragment& fragment = *program.Network().Nodes()[1]->Fragments()[0];
    std::vector<std::unique_ptr<TCluster>> restored;
    for (const auto& cluster : fragment.Clusters()) {
      restored.push_back(std::make_unique<TCluster>(nullptr));
      std::array<int, TCluster::MaxNodes> demand = cluster->Demand();
      demand[2] = 90;
      restored.back()->RestoreDemand(demand, cluster->UpdateLevel());
    }
    fragment.ClearClusters();
    for (auto& cluster : restored) fragment.RestoreCluster(std::move(cluster));
  });
  tickAndCompare("the clusters restored in place");
}

// Routes that flip between two states leave the route tables of a state brought back where they
// are until someone reads them. Reads between single demand changes, after any number of flips
// nobody looked at, see the tables and delays the full computation writes.
std::vector<int> RouteLinkIds(const TNetwork& network, int i, int j) {
  std::vector<int> ids;
  for (const TLink* link : network.PathLinks()[i][j]) ids.push_back(link->Id);
  return ids;
}

TEST(RouteTablesAsideTest, ReadsBetweenDemandChangesSeeTheFullComputationsTables) {
  TProgram full(TRecomputation::Full);
  TProgram incremental(TRecomputation::Incremental);
  for (TProgram* program : {&full, &incremental}) {
    MakeLoadedNetwork(program->Network(), 9);
    program->Simulation->TickCount = 1;
    program->Simulation->RefreshModel();
  }
  std::mt19937 choice(23);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(choice);
  };
  int stepsAside = 0;
  for (int step = 0; step < 300; ++step) {
    const std::size_t node = pick(full.Network().Nodes().size());
    const std::size_t fragment = pick(full.Network().Nodes()[node]->Fragments().size());
    const std::size_t cluster =
        pick(full.Network().Nodes()[node]->Fragments()[fragment]->Clusters().size());
    const int slot = static_cast<int>(pick(9));
    const int demand = static_cast<int>(pick(101));
    for (TProgram* program : {&full, &incremental}) {
      TCluster& changed =
          *program->Network().Nodes()[node]->Fragments()[fragment]->Clusters()[cluster];
      changed.SetDemand(slot, demand);
      changed.UpdateDemand();
    }
    if (incremental.Network().DerivedFigures().RoutesAside()) ++stepsAside;
    if (step % 3 == 2) continue;
    const TNetwork& expected = full.Network();
    const TNetwork& actual = incremental.Network();
    const int n = expected.NodeCount();
    // Either table may be the first read after a flip.
    const auto compareNodes = [&] {
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
          ASSERT_EQ(actual.PathNodes()[i][j], expected.PathNodes()[i][j]) << "step " << step;
    };
    const auto compareLinks = [&] {
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
          ASSERT_EQ(RouteLinkIds(actual, i, j), RouteLinkIds(expected, i, j)) << "step " << step;
    };
    if (step % 2 == 0) {
      compareNodes();
      compareLinks();
    } else {
      compareLinks();
      compareNodes();
    }
    ASSERT_FALSE(HasFailure());
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        ASSERT_EQ(actual.Delay()[i][j], expected.Delay()[i][j]) << "step " << step;
    for (std::size_t k = 0; k < expected.Links().size(); ++k)
      ASSERT_EQ(actual.Links()[k]->Delay(), expected.Links()[k]->Delay()) << "step " << step;
  }
  EXPECT_GT(stepsAside, 0) << "no demand change left route tables aside";
}

}  // namespace
