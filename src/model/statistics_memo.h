#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/colour.h"

class TCluster;
class TFragment;
class TNetwork;

// What a fragment's figures were last computed from. A computation whose inputs are the same
// as last time writes the same figures, so the incremental recomputation skips it; the full one
// never asks and forgets what was remembered.
class TFragmentMemo {
 public:
  static constexpr int MaxNodes = 9;

  // The demand figures (per-node demands and updates, their averages and ratios) and the demand
  // entries follow from the node count, the nodes' ids and every cluster's demand and update
  // level, and from the update ratios the last computation left; node i's figures from the
  // clusters' entries i alone. Returns the nodes (one bit each) whose figures need computing,
  // all of them when the count of nodes or clusters or a node id changed, and records the
  // current inputs. Within a stretch of demand writes (`stretch`, see TDemandWrites; 0: none)
  // the node ids and the clusters' places are compared at the first call only.
  static constexpr unsigned AllNodes = (1u << MaxNodes) - 1;
  unsigned ChangedDemandNodes(const TFragment& fragment, int n, std::uint64_t stretch);
  // Whether ChangedDemandNodes would find no change and record nothing new: no entry was written
  // since it last ran, in the same stretch of demand writes, for as many nodes and clusters.
  bool DemandUnchanged(int n, std::size_t clusters, const TNetwork* network,
                       std::uint64_t stretch) const {
    return WrittenNodes == 0 && DemandValid && stretch != 0 && stretch == CheckedStretch &&
           network == CheckedNetwork && n == DemandNodeCount && clusters == ClusterEntries.size();
  }
  // The clusters report each write of their entries of a node (-1: of every node); only the
  // entries of the nodes written since the last ChangedDemandNodes are compared.
  void EntriesWritten(int node) {
    WrittenNodes |= node >= 0 && node < MaxNodes ? 1u << node : AllNodes;
  }

  // The response times and the fragment's colour follow from these.
  struct TResponseInputs {
    int Nodes = 0;
    int Holder = -1;
    int Synchronization = 0;
    bool Replicated = false;
    std::array<int, MaxNodes> Delays{};
    std::array<float, MaxNodes> Demand{};
    std::array<float, MaxNodes> UpdateRatio{};
    bool operator==(const TResponseInputs&) const = default;
  };
  bool SameResponseInputs(const TResponseInputs& inputs) const {
    return ResponseValid && inputs == Response;
  }
  void RememberResponseInputs(const TResponseInputs& inputs, TColour colour) {
    Response = inputs;
    ResponseColour = colour;
    ResponseValid = true;
  }
  // The colour the response times gave.
  TColour ResponseColour = 0;

  // Demand was last moved to the nearest copies of n nodes. While the nodes, the nearest copies
  // and the cluster counts of the fragment and its copies are as they were then (`sameMoves`),
  // demand to move can only be in entries written since (MoveDemandToNearestCopies leaves none
  // behind). Returns the nodes whose entries need looking at.
  unsigned NodesToMove(int n, bool sameMoves) {
    const unsigned all = (1u << n) - 1;
    const unsigned nodes = MovesValid && sameMoves && n == MovedNodes ? WrittenNodes & all : all;
    MovedNodes = n;
    MovesValid = true;
    return nodes;
  }
  // A statistics computation that moved no demand: written entries are no longer tracked for it.
  void ForgetMoves() { MovesValid = false; }

  void Forget() {
    DemandValid = false;
    ResponseValid = false;
    MovesValid = false;
  }

  // Whether the fragment's response times and node utilization wait for the end of a stretch.
  bool Waiting = false;

 private:
  bool DemandValid = false;
  int DemandNodeCount = 0;
  std::array<int, MaxNodes> NodeIds{};
  // Per cluster: its demand entries, then its update levels; and which cluster it was.
  std::vector<std::array<int, 2 * MaxNodes>> ClusterEntries;
  std::vector<const TCluster*> EntryClusters;
  // The stretch of demand writes of which network the ids and places were last compared in.
  const TNetwork* CheckedNetwork = nullptr;
  std::uint64_t CheckedStretch = 0;
  unsigned WrittenNodes = AllNodes;
  bool MovesValid = false;
  int MovedNodes = 0;
  bool ResponseValid = false;
  TResponseInputs Response;
};
