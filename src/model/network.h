#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/derived_figures.h"
#include "model/fragment_decisions.h"
#include "model/link.h"
#include "model/node.h"
#include "model/recomputation.h"

class TRandom;
struct TSimulationSettings;

// The simulated distributed information system of one network window: at most nine nodes joined
// by links, the shortest-route tables between them and the histories the tick fills.
class TNetwork {
 public:
  static constexpr int MaxNodes = 9;
  static constexpr int Unreachable = 10000;

  // What a new network starts with.
  enum class TContent { DefaultNetwork, Empty };

  // Builds the six-node default network (its construction draws twelve times from `random`),
  // or an empty network with the initial fields when `content` is Empty. The network keeps
  // non-owning pointers to settings and random, which must outlive it, and shares the factory
  // that makes every new primary fragment's decision models (null: fragments without models).
  TNetwork(const TSimulationSettings& settings, TRandom& random,
           std::shared_ptr<const TDecisionModelFactory> decisionModels,
           TContent content = TContent::DefaultNetwork,
           TRecomputation recomputation = TRecomputation::Incremental);
  TNetwork(const TNetwork&) = delete;
  TNetwork& operator=(const TNetwork&) = delete;
  virtual ~TNetwork();

  // Program-wide settings and random source (not owned).
  const TSimulationSettings* Settings = nullptr;
  TRandom* RandomSource = nullptr;

  int SelectedNode = -1;
  int SelectedLink = -1;
  // Routing tables, indexed by node index (position in Nodes); rebuilt by ComputeShortestPaths.
  // The routes are read through PathNodes and PathLinks: the tables of a remembered route state
  // may wait aside until someone reads them (see TRouteMemo).
  using TNodeRoutes = std::array<std::array<std::array<int, MaxNodes>, MaxNodes>, MaxNodes>;
  using TLinkRoutes = std::array<std::array<std::vector<TLink*>, MaxNodes>, MaxNodes>;
  using TDelays = std::array<std::array<int, MaxNodes>, MaxNodes>;
  // The shortest delay from node index i to j.
  const TDelays& Delay() const { return FDelay; }
  // Changes whenever a delay in Delay (a route computation, a remembered route state brought
  // back, a design's delays restored) or the node list, and with it a node's index, may have
  // changed, so a figure found from delays and node indices can be kept while it stays.
  std::uint64_t RoutingStamp() const { return FRoutingStamp; }
  // Changes whenever a fragment of this network may have been placed on a node, or its copies or
  // its cluster count may have changed; the fragments report each of these
  // (FragmentPlacesChanged).
  std::uint64_t FragmentPlacesStamp() const { return FPlacesStamp; }
  void FragmentPlacesChanged() { ++FPlacesStamp; }
  const TNodeRoutes& PathNodes() const {
    SettleRoutes();
    return FPathNodes;
  }
  const TLinkRoutes& PathLinks() const {
    SettleRoutes();
    return FPathLinks;
  }
  // The route from node index i to j read back from a design, as it was saved.
  void RestoreRoute(int i, int j, const std::array<int, MaxNodes>& nodes,
                    std::vector<TLink*> links);
  // The shortest delay from node index i to j read back from a design, as it was saved.
  void RestoreDelay(int i, int j, int delay);
  // Which routing table the network view prints: 0 none, 1 delays, 2 nodes, 3 links.
  int PathInfoMode = 0;
  // The nodes and links in the order of their indices; AddNode, AddLink, RemoveNode, RemoveLink
  // and the Restore... members write them.
  const std::vector<std::unique_ptr<TNode>>& Nodes() const { return FNodes; }
  const std::vector<std::unique_ptr<TLink>>& Links() const { return FLinks; }
  std::vector<int> ResponseHistory;
  int FastestResponse = 100;
  int SlowestResponse = 0;
  std::vector<int> ResourceHistory;
  int MinimumUsage = 100;
  int MaximumUsage = 0;
  int NodeIdCounter = 0;
  int LinkIdCounter = 0;
  // Whether the caches are asked (incremental) or every figure is computed in full; a network
  // switched over is switched before its next recomputation.
  TRecomputation Recomputation() const { return FRecomputation; }
  void SetRecomputation(TRecomputation recomputation) { FRecomputation = recomputation; }
  bool Incremental() const { return FRecomputation == TRecomputation::Incremental; }

  // Creates a node at (x, y) with its five fragments and appends it. Offering the command only
  // while NodeIdCounter < MaxNodes is the caller's job; a network that already holds MaxNodes
  // nodes returns null and changes nothing.
  TNode* AddNode(int x, int y);
  // Creates a link between a and b and appends it; parallel links are allowed.
  TLink* AddLink(TNode* a, TNode* b);
  // Removes the node with its links; its fragments are destroyed one by one, so their copies on
  // other nodes stay a complete group. A missing index does nothing.
  void RemoveNode(int index);
  // Removes and destroys the link at index; a missing index does nothing.
  void RemoveLink(int index);
  // A node read back from a design: made in this network with no fragments and not yet in
  // Nodes; RestoreNode appends it once its saved state is in place. Nothing is recomputed.
  std::unique_ptr<TNode> MakeRestoredNode(int x, int y);
  void RestoreNode(std::unique_ptr<TNode> node);
  // The same for a link: made in this network with no ends and no draws, appended by RestoreLink.
  std::unique_ptr<TLink> MakeRestoredLink();
  void RestoreLink(std::unique_ptr<TLink> link);
  // The first node with the given id, or null.
  TNode* FindNode(int id) const;
  bool IsEmpty() const;
  // Discards all nodes, links and both histories; the id counters keep their values.
  void Clear();
  void DeselectAll();
  bool HasSelection() const;
  void SetSelectedNode(int index) { SelectedNode = index; }
  void SetSelectedLink(int index) { SelectedLink = index; }

  // Rebuilds Delay, PathNodes and PathLinks from the links' current delays.
  void ComputeShortestPaths();
  // ComputeShortestPaths, then every link's load from the demand routed over it.
  void UpdateLinkUtilizations();
  // What the tables and loads were last computed from; the model reports changed inputs there.
  TDerivedFigures& DerivedFigures() { return Figures; }
  // Lets the statistics of `primary` and its copies wait while their demands change, as long as
  // no link can reach half load (see TStatisticsDeferral); nothing in the full recomputation.
  void DeferStatisticsOf(const TFragment& primary) { Figures.DeferStatisticsOf(primary); }
  // Brings every waiting fragment and the link loads up to date.
  void FinishDeferredStatistics() { Figures.FinishDeferredStatistics(); }

  // The factory this network's fragments have their decision models made by, and one making.
  const std::shared_ptr<const TDecisionModelFactory>& DecisionModels() const {
    return FDecisionModels;
  }
  std::unique_ptr<TFragmentDecisions> MakeDecisions(TFragment& fragment) const {
    return FDecisionModels ? FDecisionModels->Make(fragment) : nullptr;
  }
  // Counts every making, replacing and release of a fragment's decision models in this network,
  // so an editor sees in one comparison whether the model it shows may have gone.
  std::uint64_t DecisionModelGeneration() const { return FDecisionModelGeneration; }
  // A fragment's decision models were made, replaced or released; returns the new generation.
  std::uint64_t DecisionModelsChanged() { return ++FDecisionModelGeneration; }

  // Position of a node in Nodes (its node index) or of a link in Links; -1 when absent.
  int NodeIndex(const TNode* node) const {
    // A node mostly stays where it was last found.
    if (node != nullptr) {
      const int hint = node->IndexHint;
      if (hint >= 0 && hint < static_cast<int>(FNodes.size()) && FNodes[hint].get() == node)
        return hint;
    }
    return SearchNodeIndex(node);
  }
  int LinkIndex(const TLink* link) const;
  int NodeCount() const { return static_cast<int>(Nodes().size()); }
  // The node at a node index, or null when there is none.
  TNode* NodeAt(int index) const {
    return index >= 0 && index < static_cast<int>(FNodes.size()) ? FNodes[index].get() : nullptr;
  }

 private:
  friend class TRouteMemo;
  // Puts remembered tables that wait aside in place.
  void SettleRoutes() const {
    if (Figures.RoutesAside()) const_cast<TDerivedFigures&>(Figures).SettleRoutes();
  }
  int SearchNodeIndex(const TNode* node) const;
  void BuildDefaultNetwork();
  void DestroyAll();
  void ComputeRoutes(int n);
  void MarkSelfLinkedNodes();
  void ExpandRoutes(int n);
  void FillPathLinks(int n);
  void SumLinkLoads(int n);

  // Delay or the node list was or may have been written.
  void RoutingChanged() { ++FRoutingStamp; }

  TRecomputation FRecomputation = TRecomputation::Incremental;
  std::vector<std::unique_ptr<TNode>> FNodes;
  std::vector<std::unique_ptr<TLink>> FLinks;
  TDelays FDelay{};
  std::uint64_t FRoutingStamp = 1;
  std::uint64_t FPlacesStamp = 1;
  TNodeRoutes FPathNodes{};
  TLinkRoutes FPathLinks{};
  TDerivedFigures Figures{*this};
  std::shared_ptr<const TDecisionModelFactory> FDecisionModels;
  std::uint64_t FDecisionModelGeneration = 0;
};
