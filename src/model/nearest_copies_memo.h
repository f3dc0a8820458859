#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class TFragment;
class TNode;

// Each node index's nearest copy of a fragment as last found, and what it was found from: the
// node count, the network's delays and node list (by their stamp, TNetwork::RoutingStamp), the
// fragment's node and every copy of the fragment in list order with each one's node. While all
// of these are as they were, the search finds the same copies, so the incremental recomputation
// asks here first; the full one always searches. It also keeps the cluster counts demand was last
// moved with (see TFragmentMemo::NodesToMove).
class TNearestCopiesMemo {
 public:
  static constexpr int MaxNodes = 9;
  using TNearest = std::array<TFragment*, MaxNodes>;

  // The copies remembered for a fragment on `node` with `copies`, whose nodes `nodeOf` names, in
  // a network of n nodes at `stamp`; null when anything they were found from may have changed.
  template <typename TNodeOf>
  const TNearest* Find(std::uint64_t stamp, int n, const TNode* node,
                       const std::vector<TFragment*>& copies, TNodeOf nodeOf) const {
    if (stamp != Stamp || n != Nodes || node != Node || copies.size() != Copies.size())
      return nullptr;
    for (std::size_t k = 0; k < copies.size(); ++k)
      if (copies[k] != Copies[k].Copy || nodeOf(copies[k]) != Copies[k].Node) return nullptr;
    return &Nearest;
  }
  // Records what a search from these inputs just found.
  template <typename TNodeOf>
  void Remember(std::uint64_t stamp, int n, const TNode* node,
                const std::vector<TFragment*>& copies, TNodeOf nodeOf, const TNearest& nearest) {
    Stamp = stamp;
    Nodes = n;
    Node = node;
    Copies.clear();
    for (const TFragment* copy : copies) Copies.push_back({copy, nodeOf(copy), 0});
    Nearest = nearest;
    Moved = false;
  }
  void Forget() {
    Stamp = 0;
    Moved = false;
  }

  // Right after Find or Remember, as demand is moved to the copies remembered now: whether it was
  // last moved to them too, while the fragment held `clusters` clusters and each copy as many as
  // `clustersOf` counts now. Records the counts.
  template <typename TClustersOf>
  bool MovedAgain(std::size_t clusters, const std::vector<TFragment*>& copies,
                  TClustersOf clustersOf) {
    bool same = Moved && clusters == MovedClusters;
    for (std::size_t k = 0; k < copies.size(); ++k) {
      const std::size_t count = clustersOf(copies[k]);
      if (count == Copies[k].Clusters) continue;
      Copies[k].Clusters = count;
      same = false;
    }
    MovedClusters = clusters;
    Moved = true;
    return same;
  }

 private:
  struct TCopy {
    const TFragment* Copy;
    const TNode* Node;
    // Its cluster count when demand was last moved.
    std::size_t Clusters;
  };
  // 0: nothing remembered (a network's stamps start at 1).
  std::uint64_t Stamp = 0;
  int Nodes = 0;
  const TNode* Node = nullptr;
  std::vector<TCopy> Copies;
  TNearest Nearest{};
  bool Moved = false;
  std::size_t MovedClusters = 0;
};
