/*
 * Builds networks from recipes and checks their shape, their drawn figures, their repeatability
 * and the refusal of bad recipes. Most tests go through a helper that generates a network and
 * updates its link utilizations before anything is read from it; links are then compared as
 * unordered id pairs, and reachability is read from the network's delay matrix. The recipe's seed
 * decides what is drawn, while the random source handed in is attached to the network without
 * being advanced. The last test goes through the simulation instead and compares two ways of
 * recomputing over 150 ticks.
 */
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "decisions/fuzzy_decisions.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/network_generator.h"
#include "simulation/simulation.h"

namespace {

// The links as pairs of node ids, smaller id first.
std::set<std::pair<int, int>> Pairs(const TNetwork& network) {
  // A set hides two links between the same nodes, so callers compare its size with the number of
  // links as well.
  std::set<std::pair<int, int>> pairs;
  for (const auto& link : network.Links()) {
    const int a = link->NodeA()->Id;
    const int b = link->NodeB()->Id;
    pairs.insert({std::min(a, b), std::max(a, b)});
  }
  return pairs;
}

// Relies on the all-pairs delay matrix instead of walking the links: a single entry at or above
// Unreachable means that some node cannot be reached from another. The matrix has to be current
// when this is called.
bool Connected(const TNetwork& network) {
  const std::size_t n = network.Nodes().size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (network.Delay()[i][j] >= TNetwork::Unreachable) return false;
    }
  }
  return true;
}

// The returned network keeps a pointer to the random source, so the caller's TRandom has to
// outlive it.
std::unique_ptr<TNetwork> Generate(const TNetworkRecipe& recipe, TSimulationSettings& settings,
                                   TRandom& random) {
  auto network = GenerateNetwork(recipe, settings, random, FuzzyDecisionModels());
  network->UpdateLinkUtilizations();
  return network;
}

}  // namespace

// The expected links fix the numbering too: node ids start at 1, a line or ring follows the ids,
// and the centre of a star is node 1.
TEST(NetworkGenerator, EachTopologyJoinsTheNodesItNames) {
  TSimulationSettings settings;
  TRandom random;
  struct TCase {
    TTopology Topology;
    int Nodes;
    std::set<std::pair<int, int>> Links;
  };
  // A ring of 4 closes with the pair 1-4. In a ring of 2 the closing link would join 1 and 2
  // again, so a single link is expected.
  const std::vector<TCase> cases = {
      {TTopology::Line, 4, {{1, 2}, {2, 3}, {3, 4}}},
      {TTopology::Ring, 4, {{1, 2}, {2, 3}, {3, 4}, {1, 4}}},
      {TTopology::Ring, 2, {{1, 2}}},
      {TTopology::Star, 5, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}},
      {TTopology::Mesh, 3, {{1, 2}, {1, 3}, {2, 3}}},
  };
  for (const TCase& c : cases) {
    TNetworkRecipe recipe;
    recipe.Topology = c.Topology;
    recipe.Nodes = c.Nodes;
    const auto network = Generate(recipe, settings, random);
    EXPECT_EQ(network->NodeCount(), c.Nodes) << TopologyName(c.Topology);
    EXPECT_EQ(Pairs(*network), c.Links) << TopologyName(c.Topology);
    // The sets above would be equal even if a pair were joined twice; the raw count rules that
    // out.
    EXPECT_EQ(network->Links().size(), c.Links.size());
  }
}

TEST(NetworkGenerator, TreesAndRandomNetworksReachEveryNode) {
  TSimulationSettings settings;
  TRandom random;
  for (const TTopology topology : {TTopology::Tree, TTopology::Random}) {
    // 0 and 100 are the ends where the link count of a random network is known exactly. At 30 the
    // count depends on the seed, so just connectedness and the absence of double links are
    // checked.
    for (const int probability : {0, 30, 100}) {
      for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        TNetworkRecipe recipe;
        recipe.Topology = topology;
        // Runs through every permitted size from 2 to 9: seed 8 gives 2 nodes and seed 7 gives 9.
        recipe.Nodes = 2 + static_cast<int>(seed % 8);
        recipe.LinkProbability = probability;
        recipe.Seed = seed;
        const auto network = Generate(recipe, settings, random);
        const int n = recipe.Nodes;
        const std::size_t links = network->Links().size();
        EXPECT_TRUE(Connected(*network)) << TopologyName(topology) << " seed " << seed;
        EXPECT_EQ(Pairs(*network).size(), links) << "no pair is joined twice";
        // The fewest links that connect n nodes are n - 1. A random network with probability 0
        // still has to be connected, so it comes down to a tree, as the tree topology does at any
        // probability.
        if (topology == TTopology::Tree || probability == 0) {
          EXPECT_EQ(links, static_cast<std::size_t>(n - 1));
        } else if (probability == 100) {
          // Every pair is joined once: 9 nodes give 9 * 8 / 2 = 36 links.
          EXPECT_EQ(links, static_cast<std::size_t>(n * (n - 1) / 2));
        }
      }
    }
  }
}

TEST(NetworkGenerator, DrawsFiguresFromTheRangesAndLeavesTheProgramsSequenceAlone) {
  TSimulationSettings settings;
  TRandom random;
  // A recognizable state, compared again after generation to show that no number was drawn from
  // this source.
  random.SetState(12345);
  TNetworkRecipe recipe;
  recipe.Topology = TTopology::Mesh;
  // Nine nodes in a mesh give 36 links, enough for both link types to turn up at a WAN share of
  // 40.
  recipe.Nodes = 9;
  recipe.WanShare = 40;
  // The LAN and WAN ranges do not overlap, so a delay drawn from the wrong one fails the bounds
  // below.
  recipe.LanDelay = {3, 5};
  recipe.WanDelay = {20, 30};
  recipe.LinkCapacity = {40, 60};
  recipe.Processors = {2, 16};
  recipe.ProcessorCapacity = {10, 20};
  // Equal ends leave one possible value, which is why the storage check further down is an
  // equality.
  recipe.StorageCapacity = {70, 70};
  // One entry per node in order, and the last entry holds for the nodes after it: node 1 gets 0,
  // node 2 gets 10 and nodes 3 to 9 get 2.
  recipe.Fragments = {0, 10, 2};
  const auto network = Generate(recipe, settings, random);
  EXPECT_EQ(random.GetState(), 12345u);
  EXPECT_EQ(network->RandomSource, &random);

  std::set<int> types;
  for (const auto& link : network->Links()) {
    types.insert(link->Type);
    const TIntRange& delays = link->Type == TLink::WAN ? recipe.WanDelay : recipe.LanDelay;
    EXPECT_GE(link->BaseDelayValue(), delays.Low);
    EXPECT_LE(link->BaseDelayValue(), delays.High);
    EXPECT_GE(link->Capacity(), 40);
    EXPECT_LE(link->Capacity(), 60);
  }
  EXPECT_EQ(types, (std::set<int>{TLink::LAN, TLink::WAN}));
  for (int i = 0; i < 9; ++i) {
    const TNode& node = *network->Nodes()[static_cast<std::size_t>(i)];
    // Processor counts are powers of two within the range, not any number from 2 to 16.
    EXPECT_TRUE(node.Processors == 2 || node.Processors == 4 || node.Processors == 8 ||
                node.Processors == 16)
        << node.Processors;
    EXPECT_GE(node.ProcessorCapacity(), 10);
    EXPECT_LE(node.ProcessorCapacity(), 20);
    EXPECT_EQ(node.StorageCapacity(), 70);
    // Ten is the most the ids allow: node 2 uses 20 to 29, and 30 already belongs to node 3.
    const std::size_t fragments = i == 0 ? 0 : i == 1 ? 10 : 2;
    ASSERT_EQ(node.Fragments().size(), fragments) << "node " << node.Id;
    // Ids as the node dialog gives them: the node id times ten plus 0..9.
    for (std::size_t k = 0; k < fragments; ++k) {
      EXPECT_EQ(node.Fragments()[k]->Id, node.Id * 10 + static_cast<int>(k));
    }
  }
}

TEST(NetworkGenerator, TheSameRecipeGivesTheSameNetworkAndTheSeedAnother) {
  TSimulationSettings settings;
  TRandom random;
  // Flattens a network into text, with both node ids, type and delay for each link, so that one
  // string comparison covers the links, their order and their figures. The calls share one random
  // source, so equal texts also show that earlier generations leave no trace in later ones.
  const auto describe = [&](std::uint64_t seed) {
    TNetworkRecipe recipe;
    recipe.Topology = TTopology::Random;
    recipe.Nodes = 8;
    recipe.Seed = seed;
    const auto network = Generate(recipe, settings, random);
    std::string text;
    for (const auto& link : network->Links()) {
      text += std::to_string(link->NodeA()->Id) + "-" + std::to_string(link->NodeB()->Id) + ":" +
              std::to_string(link->Type) + "/" + std::to_string(link->Delay()) + " ";
    }
    return text;
  };
  EXPECT_EQ(describe(7), describe(7));
  EXPECT_NE(describe(7), describe(8));
}

// Each case spoils one field of a default recipe, which is itself valid as checked after the loop,
// so the reported problem can come from that field alone.
TEST(NetworkGenerator, RefusesRecipesOutOfRangeNamingTheField) {
  struct TCase {
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*Change)(TNetworkRecipe&);
    const char* Problem;
  };
  const TCase cases[] = {
      {[](TNetworkRecipe& r) { r.Nodes = 1; }, "nodes: 1 is out of range (2..9)"},
      {[](TNetworkRecipe& r) { r.Nodes = 10; }, "nodes: 10 is out of range (2..9)"},
      {[](TNetworkRecipe& r) { r.LinkProbability = 101; },
       "link-probability: 101 is out of range (0..100)"},
      {[](TNetworkRecipe& r) { r.WanShare = -1; }, "wan-share: -1 is out of range (0..100)"},
      {[](TNetworkRecipe& r) {
         r.LanDelay = {0, 3};
       },
       "lan-delay: 0 is out of range (1..50)"},
      {[](TNetworkRecipe& r) {
         // The low end lies above the high end, which is reported as an empty range and not as a
         // value out of range.
         r.WanDelay = {30, 20};
       },
       "wan-delay: 30..20 is empty"},
      {[](TNetworkRecipe& r) {
         r.LinkCapacity = {10, 50};
       },
       "link-capacity: 10 is out of range (20..100)"},
      {[](TNetworkRecipe& r) {
         // 1 is a power of two and 6 is not; one bad end is enough to refuse the pair.
         r.Processors = {1, 6};
       },
       "processors: 1..6 are not both powers of two"},
      {[](TNetworkRecipe& r) {
         r.StorageCapacity = {0, 101};
       },
       "storage-capacity: 101 is out of range (0..100)"},
      {[](TNetworkRecipe& r) {
         r.Fragments = {5, 11};
       },
       "fragments: 11 is out of range (0..10)"},
  };
  TSimulationSettings settings;
  TRandom random;
  for (const TCase& c : cases) {
    TNetworkRecipe recipe;
    c.Change(recipe);
    // Problem() describes the fault without throwing, while GenerateNetwork turns a bad recipe
    // into an exception.
    EXPECT_EQ(recipe.Problem(), c.Problem);
    EXPECT_THROW(GenerateNetwork(recipe, settings, random, FuzzyDecisionModels()),
                 std::invalid_argument);
  }
  EXPECT_EQ(TNetworkRecipe().Problem(), "");
  EXPECT_THROW(ParseTopology("hexagon"), std::invalid_argument);
  // Names and topologies convert both ways without loss.
  for (const char* name : {"line", "ring", "star", "tree", "mesh", "random"}) {
    EXPECT_STREQ(TopologyName(ParseTopology(name)), name);
  }
}

// The New command with a generated network: the routing tables are current before the first
// tick, and both recomputations agree on a run over it.
TEST(NetworkGenerator, NewGeneratedNetworkRunsLikeAnyOther) {
  // Settings, random source and simulation are created anew for each call, so the two runs start
  // alike and differ in the recomputation mode alone.
  const auto run = [](TRecomputation recomputation) {
    TSimulationSettings settings;
    TRandom random;
    TSimulation simulation(settings, random, FuzzyDecisionModels());
    simulation.Recomputation = recomputation;
    TNetworkRecipe recipe;
    recipe.Topology = TTopology::Star;
    recipe.Nodes = 7;
    NewGeneratedNetwork(simulation, recipe);
    // Indices 1 and 2 are nodes 2 and 3, two leaves of the star. They meet only through node 1, so
    // a finite delay here shows that routes over several links have been worked out.
    EXPECT_LT(simulation.Network->Delay()[1][2], TNetwork::Unreachable);
    simulation.AutoDemands = true;
    simulation.SingleFragment = false;
    settings.SelfOrganizationEnabled = true;
    simulation.EnableSelfOrganization();
    simulation.MigrationEnabled = simulation.ReplicationEnabled = true;
    for (int k = 0; k < 150; ++k) {
      simulation.StartRun();
      simulation.Tick();
    }
    // Returns a copy of the history, since the network goes away with the simulation at the end of
    // the call.
    return simulation.Network->ResponseHistory;
  };
  EXPECT_EQ(run(TRecomputation::Incremental), run(TRecomputation::Full));
}
