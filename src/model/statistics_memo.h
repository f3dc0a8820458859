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
  // The statistics of a fragment that moves no demand wait in `network`'s stretch of demand
  // writes `stretch`, computed just now, in that stretch, from the entries as they are: until an
  // entry is written or they stop waiting, computing them again in that stretch changes nothing.
  void StatisticsWaitUnchanged(const TNetwork* network, std::uint64_t stretch) {
    if (stretch != 0 && stretch == CheckedStretch && network == CheckedNetwork &&
        WrittenNodes == 0 && DemandValid)
      QuietStretch = stretch;
  }
  bool StatisticsWaitUnchangedIn(const TNetwork* network, std::uint64_t stretch) const {
    return QuietStretch != 0 && QuietStretch == stretch && network == CheckedNetwork;
  }
  // The node count the demand figures were last computed for.
  int DemandNodes() const { return DemandNodeCount; }
  // The clusters report each write of their entries of a node (-1: of every node); only the
  // entries of the nodes written since the last ChangedDemandNodes are compared.
  void EntriesWritten(int node) {
    WrittenNodes |= node >= 0 && node < MaxNodes ? 1u << node : AllNodes;
    QuietStretch = 0;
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
  // Whether the inputs are those remembered: node count n, holder h, the synchronization level,
  // whether the fragment has copies, and per node i < n the delay from i to h (0 without a
  // holder), the demand and the update ratio (the inputs past n are zero in both).
  bool SameResponseInputs(int n, int h, int synchronization, bool replicated,
                          const std::array<std::array<int, MaxNodes>, MaxNodes>& delays,
                          const std::array<float, MaxNodes>& demand,
                          const std::array<float, MaxNodes>& updateRatio) const {
    if (!ResponseValid || Response.Nodes != n || Response.Holder != h ||
        Response.Synchronization != synchronization || Response.Replicated != replicated)
      return false;
    for (int i = 0; i < n; ++i)
      if (Response.Delays[i] != (h >= 0 ? delays[i][h] : 0) || !(Response.Demand[i] == demand[i]) ||
          !(Response.UpdateRatio[i] == updateRatio[i]))
        return false;
    return true;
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
    QuietStretch = 0;
    ResponseValid = false;
    MovesValid = false;
  }

  // Whether the fragment's response times and node utilization wait for the end of a stretch.
  bool Waiting() const { return FWaiting; }
  void SetWaiting(bool waiting) {
    FWaiting = waiting;
    if (!waiting) QuietStretch = 0;
  }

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
  // The stretch in which the statistics wait unchanged (0: none).
  std::uint64_t QuietStretch = 0;
  bool FWaiting = false;
  unsigned WrittenNodes = AllNodes;
  bool MovesValid = false;
  int MovedNodes = 0;
  bool ResponseValid = false;
  TResponseInputs Response;
};
