/*
 * Keeps one slot per decision kind under each fragment id, so a new decision replaces the previous
 * one of its kind and leaves the other kind alone.
 */
#include "simulation/last_decisions.h"

#include <set>

#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"

void TLastDecisions::Decided(const TDecisionRecord& record) {
  TFragmentDecisions& decisions = ById[record.FragmentId];
  (record.Kind == TDecisionKind::Migration ? decisions.Migration : decisions.Replication) = record;
}

const TDecisionRecord* TLastDecisions::Last(int fragmentId, TDecisionKind kind) const {
  const auto found = ById.find(fragmentId);
  if (found == ById.end()) return nullptr;
  const std::optional<TDecisionRecord>& record =
      kind == TDecisionKind::Migration ? found->second.Migration : found->second.Replication;
  // The pointer leads into the stored entry: the next decision of that kind overwrites it, and
  // Clear or ForgetGone can end its life.
  return record ? &*record : nullptr;
}

void TLastDecisions::ForgetGone(const TNetwork& network) {
  if (ById.empty()) return;
  std::set<int> present;
  for (const auto& node : network.Nodes())
    for (const auto& fragment : node->Fragments()) present.insert(fragment->Id);
  std::erase_if(ById, [&](const auto& item) { return !present.contains(item.first); });
}
