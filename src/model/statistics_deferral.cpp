#include "model/statistics_deferral.h"

#include <algorithm>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/link_load_memo.h"
#include "model/network.h"
#include "model/node.h"
#include "model/route_memo.h"

namespace {

// The largest per-node demand any of the fragment's clusters can reach in the stretch: demand
// changes clamp to 100, and moves between copies carry existing values.
int LargestDemand(const TFragment& fragment, int n) {
  int largest = 100;
  for (const auto& cluster : fragment.Clusters())
    for (int i = 0; i < n; ++i) largest = std::max(largest, cluster->Demand()[i]);
  return largest;
}

}  // namespace

bool TStatisticsDeferral::AddGroup(const TFragment& primary, std::vector<double>& bounds) const {
  const int n = Network.NodeCount();
  int demand = LargestDemand(primary, n);
  for (const TFragment* copy : primary.Replicas())
    demand = std::max(demand, LargestDemand(*copy, n));
  Loads.AddLargestTerms(Network.NodeIndex(primary.Node()), primary.Size(), demand, bounds);
  for (const TFragment* copy : primary.Replicas())
    Loads.AddLargestTerms(Network.NodeIndex(copy->Node()), copy->Size(), demand, bounds);
  return Loads.StaysBelowHalfLoad(Network, bounds);
}

// A stretch starts only from a network whose tables, loads and delays are exactly those the full
// recomputation would give now, with every delay the unloaded one.
bool TStatisticsDeferral::Start() {
  if (!Network.Incremental() || !Routes.Matches(Network)) return false;
  if (!Loads.Current(Network, {Routes.StructureEpoch(), Routes.Generation()})) return false;
  for (const auto& link : Network.Links())
    if (link->Delay() != static_cast<int>(static_cast<long double>(link->BaseDelay())))
      return false;
  Bounds.assign(Network.Links().size(), 0.0);
  return true;
}

void TStatisticsDeferral::TakeIn(const TFragment& primary) {
  if (Deferring) {
    GroupBounds = Bounds;
    if (AddGroup(primary, GroupBounds)) {
      Bounds.swap(GroupBounds);
      return;
    }
    Finish();
  }
  if (!Start()) return;
  Deferring = AddGroup(primary, Bounds);
}

void TStatisticsDeferral::Add(TFragment& fragment) {
  Waiting.push_back(&fragment);
}

void TStatisticsDeferral::Remove(const TFragment& fragment) {
  Waiting.erase(std::remove(Waiting.begin(), Waiting.end(), &fragment), Waiting.end());
}

bool TStatisticsDeferral::KeepsLinksBelowHalfLoad(const TFragment& taker, const TFragment& giver) {
  if (Deferring || taker.Node() != giver.Node() || !Start()) return false;
  const int n = Network.NodeCount();
  const int demand = std::max(LargestDemand(taker, n), LargestDemand(giver, n));
  int sizes = 0;
  for (const TFragment* fragment : {&taker, &giver})
    for (const auto& cluster : fragment->Clusters()) sizes += cluster->Size();
  // The taker grows to the size of both, the giver only shrinks; each term is at most its
  // fragment's size at the largest demand, on top of the loads as they stand.
  const int holder = Network.NodeIndex(taker.Node());
  Loads.AddLargestTerms(holder, sizes / 10, demand, Bounds);
  Loads.AddLargestTerms(holder, giver.Size(), demand, Bounds);
  return Loads.StaysBelowHalfLoad(Network, Bounds);
}

void TStatisticsDeferral::Finish() {
  if (!Deferring) return;
  Deferring = false;
  if (Waiting.empty()) return;
  for (TFragment* fragment : Waiting) fragment->FinishDeferredStatistics();
  Waiting.clear();
  Network.UpdateLinkUtilizations();
}
