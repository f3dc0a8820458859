// Moving a fragment's clusters all at once and destroying it, as combining does, against the
// reference of moving them one at a time with RemoveCluster(0) and AddCluster: the two must
// leave the same model in every field, with either kind of recomputation.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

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
#include "simulation/simulation.h"

namespace {

struct TProgram {
  TSimulationSettings Settings;
  TRandom Random;
  std::unique_ptr<TSimulation> Simulation;

  TProgram(const std::string& design, TRecomputation recomputation) {
    TLoadedDesign loaded = TDesignReader::FromText(design, Settings, Random, FuzzyDecisionModels());
    loaded.ApplyProgramState(Settings, Random);
    loaded.Simulation->Network->SetRecomputation(recomputation);
    loaded.Simulation->Recomputation = recomputation;
    Simulation = std::move(loaded.Simulation);
  }
  TFragment& Fragment(std::size_t node, std::size_t index) {
    return *Simulation->Network->Nodes()[node]->Fragments()[index];
  }
};

// A default network in multi-fragment mode after some ticks of generated, per-cluster demands:
// fragments of different sizes and demand patterns. With narrow links the loads change delays
// and routes after every cluster that moves.
std::string StartingDesign(unsigned seed, int ticks, bool narrowLinks) {
  TSimulationSettings settings;
  TRandom random;
  random.SetState(seed);
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.NewNetwork();
  simulation.SingleFragment = false;
  simulation.AutoDemands = true;
  simulation.SameClusterDemands = false;
  if (narrowLinks)
    for (const auto& link : simulation.Network->Links()) link->SetCapacity(3);
  simulation.StartRun();
  for (int t = 0; t < ticks; ++t) simulation.Tick();
  return TDesignWriter::ToText(simulation);
}

TEST(TakeClusters, LeavesTheModelThatMovingOneClusterAtATimeLeaves) {
  std::mt19937 choice(7);
  int compared = 0;
  for (unsigned seed = 1; seed <= 24; ++seed) {
    const std::string design = StartingDesign(seed, static_cast<int>(seed % 5) + 1, seed > 12);
    for (const TRecomputation recomputation : {TRecomputation::Incremental, TRecomputation::Full}) {
      TProgram reference(design, recomputation);
      TProgram fast(design, recomputation);
      const TNetwork& network = *reference.Simulation->Network;
      const std::size_t node = choice() % network.Nodes().size();
      const std::size_t count = network.Nodes()[node]->Fragments().size();
      if (count < 2) continue;
      const std::size_t to = choice() % count;
      const std::size_t from = (to + 1 + choice() % (count - 1)) % count;
      // A selected cluster on either side: the front one of the fragment given up, or any.
      const int selectFrom = static_cast<int>(choice() % 3) - 1;
      for (TProgram* program : {&reference, &fast}) {
        TFragment& giver = program->Fragment(node, from);
        if (selectFrom >= 0 && !giver.Clusters().empty()) {
          const auto k = static_cast<std::size_t>(selectFrom) % giver.Clusters().size();
          giver.Clusters()[k]->Select(0x123456);
        }
        TFragment& taker = program->Fragment(node, to);
        if (!taker.Clusters().empty()) {
          taker.Clusters().back()->Select(0x654321);
        }
      }
      TFragment& giver = reference.Fragment(node, from);
      TFragment& taker = reference.Fragment(node, to);
      while (!giver.Clusters().empty()) taker.AddCluster(giver.RemoveCluster(0));
      fast.Fragment(node, to).TakeClustersOf(fast.Fragment(node, from));
      // Combining destroys the fragment it took the clusters from.
      for (TProgram* program : {&reference, &fast}) {
        program->Simulation->Network->Nodes()[node]->RemoveFragment(static_cast<int>(from), true);
      }
      const std::string expected = DumpModel(*reference.Simulation);
      const std::string actual = DumpModel(*fast.Simulation);
      std::size_t at = 0;
      while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
      const std::size_t shown = at > 200 ? at - 200 : 0;
      EXPECT_EQ(at, expected.size())
          << "seed " << seed << ", node " << node << ", fragment " << from << " into " << to
          << ":\nexpected " << expected.substr(shown, 300) << "\nactual   "
          << actual.substr(shown, 300);
      ++compared;
    }
  }
  EXPECT_GT(compared, 24);
}

}  // namespace
