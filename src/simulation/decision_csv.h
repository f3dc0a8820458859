#pragma once

#include <iosfwd>
#include <string>

#include "simulation/decision_sink.h"

// The decisions of a run as CSV: a header line, then for every decision one row per demand
// entry of another node (a candidate or not), in entry order, or a single row with status
// "none" when the fragment saw no demand of another node. The columns are DecisionCsvHeader();
// what each holds is documented with the runner's --decisions option (src/app/README.md).
// Numbers are the shortest decimals that read back as the values decided with; a value that
// does not apply to the row is empty.
std::string DecisionCsvHeader();
// The rows of one decision, each ending in a line break.
std::string DecisionCsvRows(const TDecisionRecord& record);
// The name of a check in the status column ("scored", "loaded", ...).
const char* CandidateCheckName(TCandidateCheck check);

// A sink that writes each decision's rows as it sees them; the header is written at once.
class TDecisionCsv : public TDecisionSink {
 public:
  explicit TDecisionCsv(std::ostream& out);
  void Decided(const TDecisionRecord& record) override;

 private:
  std::ostream& Out;
};
