#pragma once

#include <array>

#include "model/colour.h"

class TFragment;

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

  std::array<int, MaxNodes> Demand{};
  std::array<int, MaxNodes> UpdateLevel{};
  int UpdatePercent = 0;
  int Id = 0;
  int X = 0;
  int Y = 0;
  int Size = 0;
  int Radius = 0;
  int AverageDemand = 0;
  TColour Colour = RGB(255, 255, 255);
  bool Selected = false;
  TColour SelectionColour = RGB(255, 255, 255);
  TFragment* Fragment = nullptr;  // not owned

  // Sets Size and Radius, then recomputes the fragment's size.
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
    bool Matches(const TCluster& cluster, int n) const;
  };
  TDemandMemo Memo;
};
