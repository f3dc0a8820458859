#pragma once

#include <map>
#include <optional>

#include "simulation/decision_sink.h"

class TNetwork;

// Keeps the last migration and the last replication decision of every fragment, by fragment id
// (a replica shares its primary's id, and so its decisions), for a window that shows why a
// fragment did what it did.
class TLastDecisions : public TDecisionSink {
 public:
  void Decided(const TDecisionRecord& record) override;

  // The last decision of that kind of the fragment with that id, or null.
  const TDecisionRecord* Last(int fragmentId, TDecisionKind kind) const;
  // Forgets the decisions of every fragment id no fragment of the network carries any more, so
  // the store stays as large as the network.
  void ForgetGone(const TNetwork& network);
  void Clear() { ById.clear(); }
  std::size_t Size() const { return ById.size(); }

 private:
  struct TFragmentDecisions {
    std::optional<TDecisionRecord> Migration;
    std::optional<TDecisionRecord> Replication;
  };
  std::map<int, TFragmentDecisions> ById;
};
