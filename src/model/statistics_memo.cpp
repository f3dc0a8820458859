#include "model/statistics_memo.h"

#include <cstring>

#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"

void TFragmentMemo::CollectDemandInputs(const TFragment& fragment, int n,
                                        std::vector<int>& into) const {
  into.clear();
  into.push_back(n);
  into.push_back(static_cast<int>(fragment.Clusters.size()));
  const TNetwork* network = fragment.Network();
  for (int i = 0; i < n; ++i) into.push_back(network != nullptr ? network->NodeAt(i)->Id : 0);
  for (const auto& cluster : fragment.Clusters) {
    into.insert(into.end(), cluster->Demand.begin(), cluster->Demand.begin() + n);
    into.insert(into.end(), cluster->UpdateLevel.begin(), cluster->UpdateLevel.begin() + n);
  }
}

bool TFragmentMemo::SameDemandInputs(const TFragment& fragment, int n) const {
  if (!DemandValid) return false;
  CollectDemandInputs(fragment, n, Scratch);
  return Scratch == DemandInputs;
}

void TFragmentMemo::RememberDemandInputs(const TFragment& fragment, int n) {
  CollectDemandInputs(fragment, n, DemandInputs);
  DemandValid = true;
}

bool TNodeUtilizationMemo::Same(const TNode& node) const {
  // A zero capacity keeps the utilization it had, whatever that was: such a node is always
  // computed in full.
  if (!Valid || node.StorageCapacity <= 0 || node.ProcessorCapacity <= 0) return false;
  if (node.StorageCapacity != StorageCapacity || node.ProcessorCapacity != ProcessorCapacity)
    return false;
  if (node.Fragments.size() != Entries.size()) return false;
  for (std::size_t k = 0; k < Entries.size(); ++k) {
    const TFragment& fragment = *node.Fragments[k];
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
  for (const auto& fragment : node.Fragments)
    Entries.push_back({fragment->Size, fragment->AverageDemand});
  Colour = node.Colour;
  Valid = true;
}
