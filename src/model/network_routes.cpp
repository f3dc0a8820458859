#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "model/fragment.h"
#include "model/network.h"

void TNetwork::ComputeShortestPaths() {
  const int n = std::min(NodeCount(), MaxNodes);
  if (Incremental() && (Figures.RoutesCurrent() || Figures.RestoreRoutes())) {
    // The tables are those this computation would write; only its side effect on the nodes'
    // colours remains to be done.
    if (Figures.AnySelfLinkedNode()) MarkSelfLinkedNodes();
    return;
  }
  ComputeRoutes(n);
  Figures.RoutesComputed(Incremental());
}

void TNetwork::ComputeRoutes(int n) {
  SettleRoutes();
  const TDelays previousDelay = FDelay;
  // Reset.
  for (int i = 0; i < MaxNodes; ++i) {
    for (int j = 0; j < MaxNodes; ++j) {
      FDelay[i][j] = i == j ? 0 : Unreachable;
      FPathNodes[i][j].fill(-1);
    }
  }

  MarkSelfLinkedNodes();

  // Direct links; of parallel links the last one in Links sets the pair's delay.
  for (const auto& link : FLinks) {
    if (link->NodeA() == nullptr || link->NodeB() == nullptr) continue;
    const int a = NodeIndex(link->NodeA());
    const int b = NodeIndex(link->NodeB());
    if (a < 0 || b < 0 || a >= n || b >= n) continue;
    FDelay[a][b] = link->Delay();
    FDelay[b][a] = link->Delay();
  }

  // Floyd-Warshall relaxation; PathNodes[i][j][0] records the last relay that improved i->j.
  for (int k = 0; k < n; ++k) {
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const int through = FDelay[i][k] + FDelay[k][j];
        if (through < FDelay[i][j]) {
          FDelay[i][j] = through;
          FPathNodes[i][j][0] = k;
        }
      }
    }
  }

  if (std::memcmp(&previousDelay, &FDelay, sizeof(FDelay)) != 0) RoutingChanged();
  ExpandRoutes(n);
  FillPathLinks(n);
}

// A link whose ends are both this node, or neither, marks the node pure blue until its next
// utilization update.
void TNetwork::MarkSelfLinkedNodes() {
  for (auto& node : FNodes) {
    for (const TLink* link : node->Links()) {
      if (link->NodeA() == nullptr || link->NodeB() == nullptr) continue;
      const bool endA = link->NodeA() == node.get();
      const bool endB = link->NodeB() == node.get();
      if (endA != endB) continue;
      node->Colour = RGB(0, 0, 255);
    }
  }
}

// Expands the relay entries into routes in place. The chains read first entries that earlier
// pairs of this very loop have already rewritten, so the order (p outer, q inner, ascending) is
// part of the result.
void TNetwork::ExpandRoutes(int n) {
  // Scratch list: the backward chain grows toward the front, the forward chain toward the back.
  constexpr int Middle = MaxNodes;
  std::array<int, 2 * MaxNodes + 1> scratch{};
  for (int p = 0; p < n; ++p) {
    for (int q = 0; q < n; ++q) {
      int front = Middle;
      int back = Middle;
      // Every chain step moves strictly closer to the chain's end, so a chain visits at most n
      // nodes; the bound only guards against tables that break that rule (zero-delay links).
      int a = p;
      for (int steps = 0; FPathNodes[a][q][0] != -1 && steps < n; ++steps) {
        a = FPathNodes[a][q][0];
        scratch[back++] = a;
      }
      int b = q;
      for (int steps = 0; FPathNodes[p][b][0] != -1 && steps < n; ++steps) {
        b = FPathNodes[p][b][0];
        scratch[--front] = b;
      }
      // Repeated values go, the first occurrence of each stays.
      int length = 0;
      std::array<int, MaxNodes> route{};
      for (int s = front; s < back; ++s) {
        const int node = scratch[s];
        if (std::find(route.begin(), route.begin() + length, node) != route.begin() + length)
          continue;
        if (length < MaxNodes - 1) route[length++] = node;
      }
      for (int m = 0; m < length; ++m) FPathNodes[p][q][m] = route[m];
      FPathNodes[p][q][length] = -1;
    }
  }
}

void TNetwork::FillPathLinks(int n) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) FPathLinks[i][j].clear();
  // Both ends and at most MaxNodes entries between them.
  std::array<int, MaxNodes + 2> route{};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      std::size_t length = 0;
      route[length++] = i;
      for (int m = 0; m < MaxNodes && FPathNodes[i][j][m] != -1; ++m)
        route[length++] = FPathNodes[i][j][m];
      route[length++] = j;
      for (std::size_t s = 0; s + 1 < length; ++s) {
        const TNode* u = FNodes[route[s]].get();
        const TNode* v = FNodes[route[s + 1]].get();
        for (TLink* link : u->Links()) {
          if (link->NodeA() == v || link->NodeB() == v) {
            FPathLinks[i][j].push_back(link);
            break;
          }
        }
      }
    }
  }
}

void TNetwork::RestoreRoute(int i, int j, const std::array<int, MaxNodes>& nodes,
                            std::vector<TLink*> links) {
  if (i < 0 || j < 0 || i >= MaxNodes || j >= MaxNodes) return;
  SettleRoutes();
  FPathNodes[i][j] = nodes;
  FPathLinks[i][j] = std::move(links);
}

void TNetwork::RestoreDelay(int i, int j, int delay) {
  if (i < 0 || j < 0 || i >= MaxNodes || j >= MaxNodes) return;
  FDelay[i][j] = delay;
  RoutingChanged();
}

void TNetwork::UpdateLinkUtilizations() {
  // Whoever asks for the loads in a stretch of waiting statistics gets the stretch's end first.
  if (Figures.Deferring()) Figures.FinishDeferredStatistics();
  ComputeShortestPaths();
  const int n = std::min(NodeCount(), MaxNodes);
  const std::vector<float>* sums = Incremental() ? Figures.LinkLoadSums() : nullptr;
  if (sums == nullptr) {
    Figures.LinkLoadsSummedInFull();
    SumLinkLoads(n);
    for (auto& link : FLinks)
      link->SetUtilization(static_cast<float>(static_cast<long double>(link->Utilization) * 0.01));
    return;
  }
  // Only the final call of the full computation stands (its earlier calls' delays and colours
  // are all replaced), and it depends on the sum alone.
  for (std::size_t k = 0; k < FLinks.size(); ++k)
    FLinks[k]->SetUtilization(static_cast<float>(static_cast<long double>((*sums)[k]) * 0.01));
}

// The full computation: every link starts from zero and takes the load of every route over it.
void TNetwork::SumLinkLoads(int n) {
  for (auto& link : FLinks) link->SetUtilization(0);
  for (int h = 0; h < n; ++h) {
    for (const auto& fragment : FNodes[h]->Fragments()) {
      for (int r = 0; r < n; ++r) {
        if (r == h) continue;
        for (TLink* link : FPathLinks[r][h]) {
          const float load = static_cast<float>(static_cast<long double>(fragment->Size()) *
                                                fragment->NodeDemand()[r] * 0.01);
          const float add =
              link->Capacity() >= 1
                  ? static_cast<float>(static_cast<long double>(load) * 100 / link->Capacity())
                  : 0.0f;
          // Only the load sum matters here: the delays and colours SetUtilization would derive
          // on the way are all replaced by the final call, and nothing reads them before.
          link->Utilization = static_cast<float>(static_cast<long double>(link->Utilization) + add);
        }
      }
    }
  }
}
