#pragma once

#include <array>
#include <cstddef>

#include "model/colour.h"

class TFragment;

// Only a fragment puts a cluster in itself (TFragment::AddCluster and the like), so a cluster's
// fragment and the fragment's list of clusters never disagree.
class TClusterPlacement {
  friend class TFragment;
  TClusterPlacement() = default;
};

// The grain of data that partitioning and combining move between fragments. It records, per
// node index, how much that node demands it and which share of that demand is updates.
class TCluster {
 public:
  static constexpr int MaxNodes = 9;
  static constexpr int DefaultSize = 100;

  // A new cluster of `fragment` (not yet in its Clusters: TFragment::AddCluster does that).
  explicit TCluster(TFragment* fragment);
  // A copy of `cluster` that still names the original's fragment; the fragment copy
  // constructor points it at the new fragment.
  TCluster(const TCluster& cluster);
  TCluster& operator=(const TCluster&) = delete;
  virtual ~TCluster();

  // How much each node demands this cluster, and which share of that demand is updates (both
  // 0..100 as the model makes them). The figures below and the fragment's statistics follow
  // from them: whoever changes them calls UpdateDemand once the changes are made.
  const std::array<int, MaxNodes>& Demand() const { return FDemand; }
  const std::array<int, MaxNodes>& UpdateLevel() const { return FUpdateLevel; }
  void SetDemand(int node, int demand);
  void SetUpdateLevel(int node, int level);
  void SetDemand(int node, int demand, int updateLevel) {
    SetDemand(node, demand);
    SetUpdateLevel(node, updateLevel);
  }
  // Gives node's demand and update level to `target` (the same cluster in another copy) and keeps
  // none of it.
  void HandDemandTo(TCluster& target, int node);
  // The saved demands and update levels of a cluster read back from a design.
  void RestoreDemand(const std::array<int, MaxNodes>& demand,
                     const std::array<int, MaxNodes>& updateLevel);

  int UpdatePercent = 0;
  int Id = 0;
  int X = 0;
  int Y = 0;
  int Radius = 0;
  int AverageDemand = 0;
  TColour Colour = RGB(255, 255, 255);
  bool Selected = false;
  TColour SelectionColour = RGB(255, 255, 255);
  // The fragment holding this cluster (not owned); only a fragment puts a cluster in itself.
  TFragment* Fragment() const { return FFragment; }
  void PlaceIn(TFragment* fragment, TClusterPlacement) { FFragment = fragment; }

  // The cluster's size; SetSize sets it and Radius, then recomputes the fragment's size.
  int Size() const { return FSize; }
  void SetSize(int size);
  // Recomputes AverageDemand, UpdatePercent and Colour, then the fragment's statistics.
  // Whoever changes Demand or UpdateLevel calls it.
  void UpdateDemand();
  void SetPosition(int x, int y) {
    X = x;
    Y = y;
  }
  void Select(TColour colour);
  void Deselect();
  // This cluster's position in its fragment's Clusters, or -1.
  int Index() const;

 private:
  TFragment* FFragment = nullptr;
  int FSize = 0;
  std::array<int, MaxNodes> FDemand{};
  std::array<int, MaxNodes> FUpdateLevel{};

  // Tells the fragment that node's entries (-1: every entry) may have changed.
  void EntriesWritten(int node);
  // Number of nodes of the network the cluster's fragment lives in (0 without one).
  int NodeCount() const;
  void ComputeDemandFigures(int n);

  // What the figures were last computed from, and what they came to.
  struct TDemandMemo {
    bool Valid = false;
    int Nodes = 0;
    std::array<int, MaxNodes> Demand{};
    std::array<int, MaxNodes> UpdateLevel{};
    int AverageDemand = 0;
    int UpdatePercent = 0;
    TColour Colour = 0;
    // Whether an entry was written since the figures were last taken from here or recorded.
    bool EntriesWritten = true;
    bool Matches(const TCluster& cluster, int n) const;
  };
  TDemandMemo Memo;
};
