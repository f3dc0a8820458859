/*
 * Finds the nodes whose demand figures must be computed again by comparing each cluster's demand
 * and update level with copies kept from the previous call. Node ids and cluster pointers first
 * decide whether those copies can be compared at all; after that only nodes reported through
 * EntriesWritten are looked at. Each call stores the present inputs as it goes, so a caller that
 * drops the returned mask loses those changes.
 */
#include "model/statistics_memo.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"

unsigned TFragmentMemo::ChangedDemandNodes(const TFragment& fragment, int n,
                                           std::uint64_t stretch) {
  const TNetwork* network = fragment.Network();
  const std::size_t clusters = fragment.Clusters().size();
  bool all = !DemandValid || n != DemandNodeCount || clusters != ClusterEntries.size() ||
             network == nullptr;
  // Inside the stretch the ids and places were compared in, they are as they were then.
  if (all || stretch == 0 || stretch != CheckedStretch || network != CheckedNetwork) {
    // No early exit: NodeIds must hold all n current ids for the next comparison, even once a
    // mismatch is found.
    for (int i = 0; i < n; ++i) {
      const int id = network != nullptr ? network->Nodes()[static_cast<std::size_t>(i)]->Id : 0;
      if (id != NodeIds[i]) all = true;
      NodeIds[i] = id;
    }
    // The entries are remembered by position: another cluster in a position counts as a change.
    for (std::size_t k = 0; k < clusters && !all; ++k)
      all = fragment.Clusters()[k].get() != EntryClusters[k];
    CheckedNetwork = network;
    CheckedStretch = stretch;
  }
  DemandValid = true;
  DemandNodeCount = n;
  // With n = 3 the mask is 0b111, so marks for nodes past the count are dropped. NodesToMove reads
  // the same bits and sees only later writes once they are cleared.
  const unsigned written = WrittenNodes & ((1u << n) - 1);
  WrittenNodes = 0;
  if (all) {
    ClusterEntries.resize(clusters);
    EntryClusters.resize(clusters);
    for (std::size_t k = 0; k < clusters; ++k) {
      const TCluster& cluster = *fragment.Clusters()[k];
      std::copy(cluster.Demand().begin(), cluster.Demand().end(), ClusterEntries[k].begin());
      std::copy(cluster.UpdateLevel().begin(), cluster.UpdateLevel().end(),
                ClusterEntries[k].begin() + MaxNodes);
      EntryClusters[k] = &cluster;
    }
    return AllNodes;
  }
  // Entries no cluster wrote are as remembered.
  unsigned changed = 0;
  if (written == 0) return 0;
  for (std::size_t k = 0; k < clusters; ++k) {
    const TCluster& cluster = *fragment.Clusters()[k];
    std::array<int, 2 * MaxNodes>& entries = ClusterEntries[k];
    // Visits set bits from the lowest: 0b110 gives node 1, then 0b100 gives node 2.
    for (unsigned nodes = written; nodes != 0; nodes &= nodes - 1) {
      const int i = std::countr_zero(nodes);
      const int demand = cluster.Demand()[i];
      const int level = cluster.UpdateLevel()[i];
      if (entries[i] == demand && entries[MaxNodes + i] == level) continue;
      changed |= 1u << i;
      entries[i] = demand;
      entries[MaxNodes + i] = level;
    }
  }
  return changed;
}
