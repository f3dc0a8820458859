/*
 * Builds a network from a recipe so that the same seed and recipe give the same result. The recipe
 * is checked first, then a private generator started from its seed supplies the nodes' figures,
 * the link pairs and the links' figures, in that order. Adding, dropping or moving a draw
 * therefore changes what existing seeds produce. NewGeneratedNetwork puts the result into a
 * simulation and refreshes it.
 */
#include "simulation/network_generator.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "simulation/simulation.h"

namespace {

// Serves both directions, TopologyName and ParseTopology, so a new topology needs a row here.
constexpr std::pair<TTopology, const char*> TopologyNames[] = {
    {TTopology::Line, "line"}, {TTopology::Ring, "ring"}, {TTopology::Star, "star"},
    {TTopology::Tree, "tree"}, {TTopology::Mesh, "mesh"}, {TTopology::Random, "random"},
};

// A power of two has a single bit set, which the mask clears: 8 & 7 is 0, but 6 & 5 is 4. Zero
// would pass the mask, hence the first test.
bool IsPowerOfTwo(int value) {
  return value > 0 && (value & (value - 1)) == 0;
}

// Rounds down: 8 goes through 4, 2 and 1 and gives 3. Values of 1 or less give 0.
int Log2(int value) {
  int exponent = 0;
  while (value > 1) {
    value /= 2;
    ++exponent;
  }
  return exponent;
}

// Answers an empty text for a good range. Both ends are held against the bounds before their order
// is looked at, so 30..10 within 1..50 is reported as empty, not as out of range.
std::string RangeProblem(const char* name, const TIntRange& range, int lo, int hi) {
  const std::string bounds = "(" + std::to_string(lo) + ".." + std::to_string(hi) + ")";
  if (range.Low < lo || range.Low > hi) {
    return std::string(name) + ": " + std::to_string(range.Low) + " is out of range " + bounds;
  }
  if (range.High < lo || range.High > hi) {
    return std::string(name) + ": " + std::to_string(range.High) + " is out of range " + bounds;
  }
  if (range.Low > range.High) {
    return std::string(name) + ": " + std::to_string(range.Low) + ".." +
           std::to_string(range.High) + " is empty";
  }
  return "";
}

// The generator's draws: the program's generator type on a state of its own.
class TDraws {
 public:
  explicit TDraws(std::uint64_t seed) { Random.SetState(SeedState(seed)); }
  // Both ends can come up: for 20..100 the draw is Random(81), 0 to 80, added to 20.
  int In(const TIntRange& range) { return range.Low + Random.Random(range.High - range.Low + 1); }
  // The draw lies in 0 to 99, so 0 percent is never true and 100 percent always is.
  bool Chance(int percent) { return Random.Random(100) < percent; }
  int Below(int n) { return Random.Random(n); }

 private:
  TRandom Random;
};

// The pairs of node indices to join, in the order the links are added.
std::vector<std::pair<int, int>> LinkPairs(const TNetworkRecipe& recipe, TDraws& draws) {
  const int n = recipe.Nodes;
  std::vector<std::pair<int, int>> pairs;
  switch (recipe.Topology) {
    case TTopology::Line:
    case TTopology::Ring:
      for (int i = 0; i + 1 < n; ++i) pairs.emplace_back(i, i + 1);
      // Two nodes make a line either way: a second link would only join them twice.
      if (recipe.Topology == TTopology::Ring && n > 2) pairs.emplace_back(n - 1, 0);
      break;
    case TTopology::Star:
      for (int i = 1; i < n; ++i) pairs.emplace_back(0, i);
      break;
    case TTopology::Mesh:
      for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) pairs.emplace_back(i, j);
      break;
    case TTopology::Tree:
    case TTopology::Random: {
      std::vector<std::vector<bool>> joined(n, std::vector<bool>(n, false));
      // Each node after the first joins one earlier node, node 3 for instance one of 0, 1 and 2.
      // That gives n - 1 links and leaves no node cut off.
      for (int i = 1; i < n; ++i) {
        const int parent = draws.Below(i);
        pairs.emplace_back(parent, i);
        joined[parent][i] = joined[i][parent] = true;
      }
      // A tree is finished here. The random topology adds links to that same tree, so it stays
      // connected even with a link probability of 0.
      if (recipe.Topology == TTopology::Tree) break;
      for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
          // Pairs the tree has joined are skipped without a draw, so no pair is linked twice.
          if (!joined[i][j] && draws.Chance(recipe.LinkProbability)) pairs.emplace_back(i, j);
        }
      }
      break;
    }
  }
  return pairs;
}

// Where node index i goes in the network view: the default network's two rows of three, or
// three rows when more than six nodes need them.
std::pair<int, int> GridPosition(int i, int n) {
  static constexpr int Columns[] = {35, 110, 185};
  static constexpr int TwoRows[] = {45, 125};
  static constexpr int ThreeRows[] = {32, 82, 132};
  // Rows fill from left to right: index 4 falls in row 1, column 1, which is (110, 125) with six
  // nodes and (110, 82) with nine. The tables end at index 8.
  const int row = i / 3;
  return {Columns[i % 3], n <= 6 ? TwoRows[row] : ThreeRows[row]};
}

// The last entry of a short list serves the remaining nodes: {4, 2} gives node 0 four fragments
// and every later node two. The empty list must be handled first, because size() - 1 would wrap
// around.
int FragmentsOf(const TNetworkRecipe& recipe, int i) {
  if (recipe.Fragments.empty()) return TNode::InitialFragments;
  const std::size_t k = std::min(static_cast<std::size_t>(i), recipe.Fragments.size() - 1);
  return recipe.Fragments[k];
}

// The node's fragments made up to `count`: the last ones removed, or more added as the node
// dialog's Add New Fragment adds them.
void SetFragmentCount(TNode& node, int count) {
  // The size is read again on every pass because each call changes it; at most one of the two
  // loops does any work.
  while (static_cast<int>(node.Fragments().size()) > count) {
    node.RemoveFragment(static_cast<int>(node.Fragments().size()) - 1, true);
  }
  while (static_cast<int>(node.Fragments().size()) < count) {
    node.AddFragment(std::make_unique<TFragment>(&node));
  }
}

}  // namespace

const char* TopologyName(TTopology topology) {
  for (const auto& [value, name] : TopologyNames) {
    if (value == topology) return name;
  }
  return "";
}

// The match is exact, including case, so "Ring" is refused.
TTopology ParseTopology(const std::string& text) {
  for (const auto& [value, name] : TopologyNames) {
    if (text == name) return value;
  }
  throw std::invalid_argument("'" + text +
                              "' is not a topology (line, ring, star, tree, mesh, random)");
}

// Answers the first problem found, or an empty text. GenerateNetwork depends on these checks: the
// node limit keeps GridPosition inside its tables, and ordered ranges keep the draws inside their
// bounds.
std::string TNetworkRecipe::Problem() const {
  if (Nodes < MinNodes || Nodes > MaxNodes) {
    return "nodes: " + std::to_string(Nodes) + " is out of range (2..9)";
  }
  if (LinkProbability < 0 || LinkProbability > 100) {
    return "link-probability: " + std::to_string(LinkProbability) + " is out of range (0..100)";
  }
  if (WanShare < 0 || WanShare > 100) {
    return "wan-share: " + std::to_string(WanShare) + " is out of range (0..100)";
  }
  const std::pair<const char*, std::pair<const TIntRange*, std::pair<int, int>>> ranges[] = {
      {"lan-delay", {&LanDelay, {1, 50}}},
      {"wan-delay", {&WanDelay, {1, 50}}},
      {"link-capacity", {&LinkCapacity, {20, 100}}},
      {"processors", {&Processors, {1, 65536}}},
      {"processor-capacity", {&ProcessorCapacity, {0, 100}}},
      {"storage-capacity", {&StorageCapacity, {0, 100}}},
  };
  for (const auto& [name, range] : ranges) {
    std::string problem = RangeProblem(name, *range.first, range.second.first, range.second.second);
    if (!problem.empty()) return problem;
  }
  // Only the two ends must be powers of two, since GenerateNetwork draws an exponent between their
  // logarithms.
  if (!IsPowerOfTwo(Processors.Low) || !IsPowerOfTwo(Processors.High)) {
    return "processors: " + std::to_string(Processors.Low) + ".." +
           std::to_string(Processors.High) + " are not both powers of two";
  }
  if (Fragments.size() > static_cast<std::size_t>(MaxNodes)) {
    return "fragments: " + std::to_string(Fragments.size()) + " entries for at most 9 nodes";
  }
  for (const int count : Fragments) {
    if (count < 0 || count > MaxFragmentsPerNode) {
      return "fragments: " + std::to_string(count) + " is out of range (0..10)";
    }
  }
  return "";
}

std::unique_ptr<TNetwork> GenerateNetwork(
    const TNetworkRecipe& recipe, const TSimulationSettings& settings, TRandom& random,
    std::shared_ptr<const TDecisionModelFactory> decisionModels, TRecomputation recomputation) {
  const std::string problem = recipe.Problem();
  if (!problem.empty()) throw std::invalid_argument(problem);

  TDraws draws(recipe.Seed);
  // A new link draws its type and delay from the network's generator; while the network is
  // built those draws come from a throwaway one and are replaced at once, so the program's
  // sequence stays where it was.
  TRandom linkDraws;
  auto network = std::make_unique<TNetwork>(settings, linkDraws, std::move(decisionModels),
                                            TNetwork::TContent::Empty, recomputation);

  for (int i = 0; i < recipe.Nodes; ++i) {
    const auto [x, y] = GridPosition(i, recipe.Nodes);
    TNode* node = network->AddNode(x, y);
    // Drawing the exponent keeps the processor count a power of two: 2..16 becomes exponents 1..4,
    // and the shift gives 2, 4, 8 or 16.
    const TIntRange exponents{Log2(recipe.Processors.Low), Log2(recipe.Processors.High)};
    node->SetProcessors(1 << draws.In(exponents));
    node->SetProcessorCapacity(draws.In(recipe.ProcessorCapacity));
    node->SetStorageCapacity(draws.In(recipe.StorageCapacity));
    node->UpdateCapacity();
    SetFragmentCount(*node, FragmentsOf(recipe, i));
  }
  // The pairs are node indices, so all nodes must exist by now. LinkPairs makes all its draws
  // before the first link makes its own.
  for (const auto& [a, b] : LinkPairs(recipe, draws)) {
    TLink* link = network->AddLink(network->NodeAt(a), network->NodeAt(b));
    // Drawn first because it decides which delay range applies.
    const bool wan = draws.Chance(recipe.WanShare);
    link->SetType(wan ? TLink::WAN : TLink::LAN);
    link->SetDelay(draws.In(wan ? recipe.WanDelay : recipe.LanDelay));
    link->SetCapacity(draws.In(recipe.LinkCapacity));
  }
  // A second pass over the nodes, because the links did not exist when the nodes were made.
  for (auto& node : network->Nodes()) {
    node->UpdateConnectivity();
    node->UpdateCapacity();
    node->UpdateUtilization();
  }
  // The network was built on linkDraws, which ends with this function, so it must be switched to
  // the caller's generator before it is returned. That generator has to outlive the network.
  network->RandomSource = &random;
  return network;
}

void NewGeneratedNetwork(TSimulation& simulation, const TNetworkRecipe& recipe) {
  // A bad recipe throws before the assignment, so the simulation then keeps its previous network.
  simulation.Network = GenerateNetwork(recipe, simulation.Settings, simulation.RandomSource,
                                       simulation.DecisionModels, simulation.Recomputation);
  simulation.RefreshModel();
}
