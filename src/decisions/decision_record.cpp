/*
 * Empties a decision record for reuse and gives a view of its candidates and of the variables
 * behind a stage.
 */
#include "decisions/decision_record.h"

// Tick, NodeId, FragmentId and the model's parameters are left as they were; BeginRecord replaces
// the parameters right after this call.
void TDecisionRecord::Reset(TDecisionKind kind) {
  Kind = kind;
  Entries.clear();
  LocalDemand = 0.0;
  SharedSecond = {};
  Threshold = 0.0;
  PreviousTarget = -1;
  Target = -1;
  Targets.clear();
  MigratedTo = -1;
  ReplicatedTo.clear();
  Complete = false;
}

// The pointers lead into Entries, so they hold only until it grows or is cleared.
std::vector<const TEntryRecord*> TDecisionRecord::Candidates() const {
  std::vector<const TEntryRecord*> candidates;
  for (const TEntryRecord& entry : Entries)
    if (entry.Candidate) candidates.push_back(&entry);
  return candidates;
}

std::array<const TVariable*, 3> TDecisionRecord::StageVariables(int stage) const {
  switch (stage) {
    case 0:
      return {Variables[0].get(), Variables[1].get(), Variables[2].get()};
    case 1:
      return {Variables[3].get(), Variables[4].get(), Variables[5].get()};
    case 2:
      // The force stage takes the outputs of stages 0 and 1, slots 2 and 5, as its inputs.
      return {Variables[2].get(), Variables[5].get(), Variables[6].get()};
    default:
      return {nullptr, nullptr, nullptr};
  }
}
