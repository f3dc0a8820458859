#include "model/statistics_memo.h"

#include <algorithm>
#include <cstring>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"

unsigned TFragmentMemo::ChangedDemandNodes(const TFragment& fragment, int n) {
  const TNetwork* network = fragment.Network();
  bool all = !DemandValid || n != DemandNodeCount ||
             fragment.Clusters.size() != ClusterEntries.size() || network == nullptr;
  for (int i = 0; i < n; ++i) {
    const int id = network != nullptr ? network->Nodes[static_cast<std::size_t>(i)]->Id : 0;
    if (id != NodeIds[i]) all = true;
    NodeIds[i] = id;
  }
  DemandValid = true;
  DemandNodeCount = n;
  ClusterEntries.resize(fragment.Clusters.size());
  unsigned changed = 0;
  for (std::size_t k = 0; k < ClusterEntries.size(); ++k) {
    const TCluster& cluster = *fragment.Clusters[k];
    std::array<int, 2 * MaxNodes>& entries = ClusterEntries[k];
    // Mostly nothing changed: whole arrays compare fastest.
    if (std::memcmp(entries.data(), cluster.Demand().data(), sizeof(cluster.Demand())) == 0 &&
        std::memcmp(entries.data() + MaxNodes, cluster.UpdateLevel().data(),
                    sizeof(cluster.UpdateLevel())) == 0)
      continue;
    unsigned differs = 0;
    for (int i = 0; i < n; ++i)
      differs |= static_cast<unsigned>(((entries[i] ^ cluster.Demand()[i]) |
                                        (entries[MaxNodes + i] ^ cluster.UpdateLevel()[i])) != 0)
                 << i;
    if (differs == 0) continue;
    changed |= differs;
    std::copy(cluster.Demand().begin(), cluster.Demand().end(), entries.begin());
    std::copy(cluster.UpdateLevel().begin(), cluster.UpdateLevel().end(),
              entries.begin() + MaxNodes);
  }
  return all ? AllNodes : changed;
}

bool TNodeUtilizationMemo::Same(const TNode& node) const {
  // A zero capacity keeps the utilization it had, whatever that was: such a node is always
  // computed in full.
  if (!Valid || node.StorageCapacity <= 0 || node.ProcessorCapacity <= 0) return false;
  if (node.StorageCapacity != StorageCapacity || node.ProcessorCapacity != ProcessorCapacity)
    return false;
  if (node.Fragments().size() != Entries.size()) return false;
  for (std::size_t k = 0; k < Entries.size(); ++k) {
    const TFragment& fragment = *node.Fragments()[k];
    if (fragment.Size != Entries[k].Size) return false;
    if (std::memcmp(&fragment.AverageDemand, &Entries[k].AverageDemand, sizeof(float)) != 0)
      return false;
  }
  return true;
}

void TNodeUtilizationMemo::Remember(const TNode& node) {
  StorageCapacity = node.StorageCapacity;
  ProcessorCapacity = node.ProcessorCapacity;
  Entries.clear();
  for (const auto& fragment : node.Fragments())
    Entries.push_back({fragment->Size, fragment->AverageDemand});
  Colour = node.Colour;
  Valid = true;
}
