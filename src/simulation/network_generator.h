#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/recomputation.h"

class TDecisionModelFactory;
class TNetwork;
class TRandom;
class TSimulation;
struct TSimulationSettings;

// The shape of a generated network's links.
//   line    1-2-3-...-n
//   ring    a line whose ends are joined as well
//   star    node 1 joined to every other node
//   tree    every node after the first joined to one earlier node, drawn at random
//   mesh    every pair of nodes joined
//   random  a random tree, so every node is reachable, and every other pair joined with the
//           link probability
enum class TTopology { Line, Ring, Star, Tree, Mesh, Random };

// "line", "ring", "star", "tree", "mesh", "random".
const char* TopologyName(TTopology topology);
// Throws std::invalid_argument naming the text when it names no topology.
TTopology ParseTopology(const std::string& text);

// Whole numbers Low..High, both included; every value equally likely.
struct TIntRange {
  int Low = 0;
  int High = 0;
  bool operator==(const TIntRange&) const = default;
};

// Everything a generated network depends on. The same recipe gives the same network, byte for
// byte, whatever else the program draws: the generator has its own random sequence, started
// from Seed.
struct TNetworkRecipe {
  static constexpr int MinNodes = 2;
  static constexpr int MaxNodes = 9;
  static constexpr int MaxFragmentsPerNode = 10;

  TTopology Topology = TTopology::Ring;
  int Nodes = 6;
  // Percent: for random, the chance of each pair beyond the tree; for every topology, the
  // chance that a link is a WAN link.
  int LinkProbability = 50;
  int WanShare = 50;
  // Link delays and capacities as the link dialog sets them (delays 1..50, capacities 20..100).
  TIntRange LanDelay{1, 9};
  TIntRange WanDelay{10, 49};
  TIntRange LinkCapacity{100, 100};
  // Node figures as the node dialog sets them: processors a power of two drawn between the
  // two (both powers of two, 1..65536), capacities 0..100.
  TIntRange Processors{1, 1};
  TIntRange ProcessorCapacity{100, 100};
  TIntRange StorageCapacity{100, 100};
  // Fragments per node, in node order (0..10 each; a shorter list repeats its last entry);
  // empty for the five every new node starts with.
  std::vector<int> Fragments;
  std::uint64_t Seed = 1;

  // The first thing wrong with the recipe as one line that starts with the field's name as
  // the runner's options spell it ("nodes: 12 is out of range (2..9)"), or an empty text.
  std::string Problem() const;
};

// A network built from the recipe, the way a user builds one: nodes added in a grid like the
// default network's, links added between them and given their type, delay and capacity, as the
// node and link dialogs do. The network keeps `settings` and `random` as the program's (they
// must outlive it) and has its fragments' decision models made by `decisionModels`; building it
// draws nothing from `random`. Throws std::invalid_argument with
// Problem() for a recipe that has one.
std::unique_ptr<TNetwork> GenerateNetwork(
    const TNetworkRecipe& recipe, const TSimulationSettings& settings, TRandom& random,
    std::shared_ptr<const TDecisionModelFactory> decisionModels,
    TRecomputation recomputation = TRecomputation::Incremental);

// The New command with a generated network in place of the default one: the simulation's
// network becomes the generated network and the model refresh runs.
void NewGeneratedNetwork(TSimulation& simulation, const TNetworkRecipe& recipe);
