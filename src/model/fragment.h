#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/cluster.h"
#include "model/colour.h"
#include "model/demand_entry.h"
#include "model/fragment_decisions.h"
#include "model/nearest_copies_memo.h"
#include "model/network.h"
#include "model/node.h"
#include "model/statistics_memo.h"

class TNode;
class TNetwork;

// Only a node places a fragment on itself (TNode::AddFragment and TNode::RestoreFragment), so a
// fragment's node and the node's list of fragments never disagree.
class TFragmentPlacement {
  friend class TNode;
  TFragmentPlacement() = default;
};

// A unit of data stored on one node, made of clusters. A fragment is either the primary copy
// or a replica; all copies of one fragment list each other in Replicas.
class TFragment {
 public:
  static constexpr int MaxNodes = 9;
  static constexpr int InitialClusters = 5;

  // A new primary fragment on `node` with five clusters. It does not attach itself to the node
  // (the caller calls TNode::AddFragment).
  explicit TFragment(TNode* node);
  // The body of a new copy of `primary`: same clusters, id, position and demand figures, linked
  // with every copy in primary's Replicas (Replicate links it with primary itself). A copy has
  // no decision models.
  TFragment(const TFragment& primary);
  TFragment& operator=(const TFragment&) = delete;
  // Unlinks the fragment from its copies: a destroyed primary hands the primary role to its
  // first copy, a destroyed replica hands its cluster demands to its first copy. The caller
  // takes the fragment off its node first.
  virtual ~TFragment();

  int ClusterCounter = 0;
  int SplitCounter = 0;
  float AverageDemand = 0;
  float AverageUpdate = 0;
  float UpdateRatio = 0;
  std::array<float, MaxNodes> NodeUpdate{};
  std::array<float, MaxNodes> NodeUpdateRatio{};
  std::array<float, MaxNodes> NodeDemandSum{};
  std::array<float, MaxNodes> NodeUpdateSum{};
  std::array<float, MaxNodes> NodeResponseTime{};
  float AverageResponseTime = 0;
  int Id = 0;
  int OffsetX = 0;  // fragments-view position relative to the node's box
  int OffsetY = 0;
  int Radius = 0;
  TColour Colour = RGB(255, 255, 255);
  bool Selected = false;
  TColour SelectionColour = RGB(255, 255, 255);
  int SelectedCluster = -1;
  bool IsReplica = false;
  bool SelfOrganizing = false;
  // The node storing this copy (not owned).
  TNode* Node() const { return FNode; }
  void PlaceOn(TNode* node, TFragmentPlacement) {
    PlacesChanged();
    FNode = node;
    NearestMemo.Forget();
    PlacesChanged();
  }

  // The decision models a primary copy owns (null in a replica). A primary made on a node of a
  // network has them made by the network's factory.
  TFragmentDecisions* Decisions() const { return FDecisions.get(); }
  // Gives the fragment other decision models (null: none), as a saved design asks; its network
  // counts the change.
  void ReplaceDecisions(std::unique_ptr<TFragmentDecisions> decisions);
  // The network's decision-model generation (TNetwork::DecisionModelGeneration) right after this
  // fragment's models were made or replaced: it tells them from later ones at the same address.
  std::uint64_t DecisionsStamp() const { return FDecisionsStamp; }

  // The clusters in clusters-view order; AddCluster, RemoveCluster, TakeClustersOf, the data
  // operations and the Restore... members write them.
  const std::vector<std::unique_ptr<TCluster>>& Clusters() const { return FClusters; }
  // A cluster's demand or update level of node index `node` (-1: of every node) was written; its
  // cluster reports every write.
  void DemandEntriesWritten(int node) { Memo.EntriesWritten(node); }
  // Every other copy of this fragment (not owned). Replication, the copy constructor and the
  // destructor keep the lists of a group in step.
  const std::vector<TFragment*>& Replicas() const { return FReplicas; }
  // The copies a saved design lists for this fragment, every one of them already on its node.
  void RestoreCopies(std::vector<TFragment*> copies) {
    FReplicas = std::move(copies);
    PlacesChanged();
  }
  std::vector<TDemandEntry> DemandEntries;
  // The size (a tenth of the clusters' sizes, set by UpdateSize) and each node's demand on this
  // copy (set by the statistics): the link loads are computed from them, so only the fragment
  // writes them.
  int Size() const { return FSize; }
  const std::array<float, MaxNodes>& NodeDemand() const { return FNodeDemand; }
  // The per-node demands of a fragment read back from a design, as they were saved.
  void RestoreNodeDemand(const std::array<float, MaxNodes>& demand) { FNodeDemand = demand; }

  // Destroys every cluster and recomputes nothing: a design read back replaces them.
  void ClearClusters() {
    FClusters.clear();
    PlacesChanged();
  }
  // Appends a cluster read back from a design as it was saved: no new place in the view and no
  // recomputation.
  void RestoreCluster(std::unique_ptr<TCluster> cluster);
  // Takes ownership of c and puts it into the next clusters-view slot; null does nothing.
  void AddCluster(std::unique_ptr<TCluster> cluster);
  // Takes the cluster at index out and hands it to the caller (null for a missing index); its
  // Fragment is null until AddCluster attaches it again.
  std::unique_ptr<TCluster> RemoveCluster(int index);
  // Combining's move: every cluster of `from`, in their order, to the end of this fragment.
  // Once `from` is destroyed, as combining does next, the model is the one RemoveCluster(0) and
  // AddCluster, one cluster at a time, leave (until then `from` keeps update ratios of its own
  // figures that the one-at-a-time way would have taken from the clusters on their way out).
  // Between the moves only what the link loads read (sizes and per-node demands) is brought up
  // to date, from running sums, so a merge costs time linear in the clusters moved.
  void TakeClustersOf(TFragment& from);
  int UpdateSize();
  // Full recomputation: demand to the nearest copy, per-node figures, demand entries, response
  // times, the node's utilization and all link loads. Returns trunc(AverageDemand).
  int UpdateStatistics() {
    if (!StatisticsWaitUnchanged()) return RecomputeStatistics();
    // A fragment that moves no demand forgets where it last moved it, as the computation does.
    Memo.ForgetMoves();
    return static_cast<int>(AverageDemand);
  }
  // Whether UpdateStatistics has nothing to compute: the statistics wait for the end of a
  // stretch (see TStatisticsDeferral), were computed in this stretch of demand writes (see
  // TDemandWrites) from the entries as they are, and the fragment moves no demand.
  bool StatisticsWaitUnchanged() {
    if (FNode == nullptr) return false;
    TNetwork* network = FNode->Network();
    if (network == nullptr || !network->Incremental()) return false;
    TDerivedFigures& figures = network->DerivedFigures();
    return figures.Deferring() &&
           Memo.StatisticsWaitUnchangedIn(network, figures.DemandWritesStretch());
  }
  // The node count the demand figures were last computed for.
  int DemandNodes() const { return Memo.DemandNodes(); }
  void BuildDemandEntries();
  void UpdateResponseTimes();
  // The rest of UpdateStatistics for a fragment whose statistics waited (TStatisticsDeferral):
  // the response times and the node's utilization; the network computes the link loads.
  void FinishDeferredStatistics();
  // The copy (this fragment or one of Replicas) with the smallest delay to `node`; of equal
  // delays the first in the order this fragment, then Replicas.
  TFragment* NearestCopy(const TNode* node) {
    // What the incremental recomputation remembers answers here, without a call.
    if (const TNetwork* network = Network(); network != nullptr && network->Incremental()) {
      const int n = std::min(network->NodeCount(), MaxNodes);
      const int j = network->NodeIndex(node);
      const auto* remembered = NearestMemo.Find(NearestCopiesKey(*network, n));
      if (remembered != nullptr && j >= 0 && j < n) return (*remembered)[j];
    }
    return SearchNearestCopy(node);
  }
  float SizeFactor() const;
  float ReplicationDegree() const;

  // Position in the fragments view: the node's box origin plus the offsets.
  int GetX() const;
  int GetY() const;
  void SetPosition(int x, int y);

  void Select(TColour colour);
  void Deselect();
  void DeselectClusters();
  void SetId(int id) { Id = id; }
  void SetIsReplica(bool isReplica) { IsReplica = isReplica; }
  void SetSelfOrganizing(bool selfOrganizing) { SelfOrganizing = selfOrganizing; }

  // --- Data operations (defined in fragment_operations.cpp) -------------------------------
  // Partitioning: the clusters whose demand pattern differs from the first cluster's move, in
  // their order, to a new fragment on this node, which is then split the same way, until a
  // pass moves nothing. The new fragments take their ids from this fragment's SplitCounter.
  void Partition();
  // Moves this fragment to `node`; nothing for a null node or the node it is on.
  void Migrate(TNode* node);
  // Combining: merges this fragment into the first compatible fragment of its node, and the
  // merged fragment on into the next compatible one, and so on. Returns the fragment at the end
  // of that chain, which now holds this fragment's clusters and id, when this fragment was
  // merged away (it is destroyed then and the caller must not touch it again), else null.
  TFragment* Combine();
  // Puts a new replica of this fragment on `node` and returns it; nothing (null) when the node
  // already stores a fragment with this fragment's id. The copy takes over the demand of the
  // nodes it is nearest to, so no (cluster, node) demand is ever held by two copies.
  TFragment* Replicate(TNode* node);
  // The first half of Replicate: the new replica on `node`, linked with every copy of the group,
  // still holding all of this fragment's demand, its figures as this fragment's until something
  // recomputes them. Null when the node already stores a fragment with this fragment's id.
  TFragment* AttachCopy(TNode* node);
  // Replica destruction: removes and destroys every copy whose average demand is below the
  // destruction threshold.
  void DestroyUnusedCopies();
  // The partitioning test: no node's demand on the two clusters differs by the scaled
  // partitioning threshold or more. `a` is the first cluster of the fragment being split.
  static bool IsSimilarTo(const TCluster* a, const TCluster* b);
  // The combining test: no node's demand on the two fragments differs by the scaled combining
  // threshold or more. `a` is the candidate, `b` the fragment being merged.
  static bool CanCombineWith(const TFragment* a, const TFragment* b);
  // ----------------------------------------------------------------------------------------

  // The network this fragment's node belongs to, or null.
  TNetwork* Network() const { return FNode != nullptr ? FNode->Network() : nullptr; }
  // Number of nodes of that network (0 without one).
  int NodeCount() const {
    const TNetwork* network = Network();
    return network != nullptr ? std::min(network->NodeCount(), MaxNodes) : 0;
  }
  // This fragment's position in its node's Fragments, or -1.
  int Index() const;
  // Whether this fragment belongs to a network that recomputes incrementally.
  bool Incremental() const {
    const TNetwork* network = Network();
    return network != nullptr && network->Incremental();
  }

 private:
  int RecomputeStatistics();
  void SplitDemandWith(TFragment& copy);
  void MoveDemandToNearestCopies();
  // NearestCopy for each of the first n node indices, remembered in the incremental recomputation.
  const std::array<TFragment*, MaxNodes>& NearestCopies(const TNetwork& network, int n);
  TFragment* SearchNearestCopy(const TNode* node);
  static TNearestCopiesMemo::TKey NearestCopiesKey(const TNetwork& network, int n) {
    return {network.RoutingStamp(), network.FragmentPlacesStamp(), n};
  }
  // This fragment's node, copies or cluster count changed (see TNetwork::FragmentPlacesStamp).
  void PlacesChanged() const {
    if (TNetwork* network = Network()) network->FragmentPlacesChanged();
  }
  const std::array<TFragment*, MaxNodes>& SearchNearestCopies(const TNetwork& network, int n);
  // The searches themselves.
  TFragment* FindNearestCopy(const TNetwork& network, const TNode* node);
  void FindNearestCopies(const TNetwork& network, int n, std::array<TFragment*, MaxNodes>& nearest);
  void HandDemandToFirstCopy();
  void ComputeDemandFigures(int n, unsigned nodes);
  struct TClusterTotals;
  void ShowTotalsToLinkLoads(const TClusterTotals& totals, int n);
  void ReportDemandChanges(TNetwork& network,
                           const std::array<float, MaxNodes>& previousDemand) const;
  void ComputeResponseTimes(const TNetwork* network, int holder, int n);
  int HolderIndex(const TNetwork* network, int n) const;

  int FSize = 0;
  std::array<float, MaxNodes> FNodeDemand{};
  TNode* FNode = nullptr;
  std::vector<std::unique_ptr<TCluster>> FClusters;
  std::vector<TFragment*> FReplicas;
  TFragmentMemo Memo;
  TNearestCopiesMemo NearestMemo;
  std::array<TFragment*, MaxNodes> FoundNearest{};
  std::unique_ptr<TFragmentDecisions> FDecisions;
  std::uint64_t FDecisionsStamp = 0;
};
