/*
 * Turns decision records into CSV text whose rows line up with the header column by column.
 * DecisionCsvRows calls RowOf once per entry, or once with null when there are none, and
 * TDecisionCsv streams the result after its constructor has written the header. RowOf fills a TRow
 * strictly from left to right and writes empty cells where a value does not apply. A column added
 * or moved in RowOf therefore needs the same change in DecisionCsvHeader.
 */
#include "simulation/decision_csv.h"

#include <ostream>

#include "fuzzy/no_value.h"
#include "simulation/metric_value.h"

namespace {

// Position k names the rule whose degree is Degrees[k]; the header takes its column names from
// this order.
constexpr const char* RuleNames[TStageRecord::RuleCount] = {"ll", "lm", "lh", "ml", "mm",
                                                            "mh", "hl", "hm", "hh"};

// A number as decided with; empty for a stage that inferred nothing.
std::string Number(double value) {
  return value == NoValue ? std::string() : TMetricValue::Double(value).Text();
}

// Cells are joined without quoting, so a text holding a comma or a line break would shift the
// columns after it.
class TRow {
 public:
  void Add(const std::string& text) {
    if (!First) Text += ',';
    Text += text;
    First = false;
  }
  void Add(int value) { Add(std::to_string(value)); }
  void Empty(int count = 1) {
    for (int i = 0; i < count; ++i) Add(std::string());
  }
  void Stage(const TStageRecord& stage) {
    Add(Number(stage.First));
    Add(Number(stage.Second));
    Add(Number(stage.Output));
  }
  // A null stage still writes one empty cell per rule, which keeps the row at full width.
  void Degrees(const TStageRecord* stage) {
    for (int k = 0; k < TStageRecord::RuleCount; ++k) {
      if (stage != nullptr)
        Add(Number(stage->Degrees[k]));
      else
        Add(std::string());
    }
  }
  std::string Finish() { return Text + '\n'; }

 private:
  std::string Text;
  // Text alone cannot tell whether a cell was written: after an empty first cell it is still
  // empty, yet the next cell needs its comma.
  bool First = true;
};

// One row: `entry` is null for the row of a decision without entries.
std::string RowOf(const TDecisionRecord& record, const TEntryRecord* entry) {
  const bool migration = record.Kind == TDecisionKind::Migration;
  const bool candidate = entry != nullptr && entry->Candidate;
  const bool scored = candidate && entry->Check == TCandidateCheck::Scored;
  TRow row;
  row.Add(record.Tick);
  row.Add(migration ? "migration" : "replication");
  row.Add(record.NodeId);
  row.Add(record.FragmentId);
  if (entry != nullptr)
    row.Add(entry->NodeId);
  else
    row.Empty();
  // Three cases: "none" without an entry, "weak" for an entry that is no candidate, otherwise the
  // name of the candidate's check.
  row.Add(entry == nullptr ? "none" : !candidate ? "weak" : CandidateCheckName(entry->Check));
  if (entry != nullptr)
    row.Stage(entry->Attraction);
  else
    row.Empty(3);
  // Replication's stage 2 belongs to the decision, migration's to each candidate.
  const TStageRecord* second = !migration  ? &record.SharedSecond
                               : candidate ? &entry->Second
                                           : nullptr;
  // For replication this is never null, so even a "none" row carries the shared stage 2 values
  // and, further on, their degrees.
  if (second != nullptr)
    row.Stage(*second);
  else
    row.Empty(3);
  if (candidate) {
    row.Add(Number(entry->Force.Output));
    row.Add(Number(entry->Stage4Input));
    row.Add(Number(entry->Recommendation));
  } else {
    row.Empty(3);
  }
  if (scored) {
    row.Add(Number(entry->ScoreInput));
    row.Add(Number(entry->Score));
  } else {
    row.Empty(2);
  }
  row.Add(Number(record.Threshold));
  if (entry != nullptr) {
    row.Add(candidate && entry->Chosen ? 1 : 0);
    row.Add(candidate && entry->Done ? 1 : 0);
  } else {
    row.Empty(2);
  }
  if (migration) {
    row.Add(record.Target);
    row.Add(record.PreviousTarget);
  } else {
    row.Empty(2);
  }
  // The degrees follow in stage order 1, 2, 3, matching the header's outer loop.
  row.Degrees(entry != nullptr ? &entry->Attraction : nullptr);
  row.Degrees(second);
  row.Degrees(candidate ? &entry->Force : nullptr);
  return row.Finish();
}

}  // namespace

const char* CandidateCheckName(TCandidateCheck check) {
  switch (check) {
    case TCandidateCheck::NotChecked:
      return "not_checked";
    case TCandidateCheck::Scored:
      return "scored";
    case TCandidateCheck::Missing:
      return "missing";
    case TCandidateCheck::OwnNode:
      return "own_node";
    case TCandidateCheck::Loaded:
      return "loaded";
    case TCandidateCheck::NoRoom:
      return "no_room";
  }
  // Reached only by a value outside the enumerators handled above.
  return "not_checked";
}

std::string DecisionCsvHeader() {
  std::string header =
      "tick,decision,node,fragment,candidate,status,stage1_first,stage1_second,stage1_output,"
      "stage2_first,stage2_second,stage2_output,stage3_output,stage4_input,stage4_output,"
      "score_input,score,threshold,chosen,done,target,previous_target";
  // Appends "stage1_ll" through "stage3_hh", each with its leading comma, after the 22 columns
  // named above.
  for (int stage = 1; stage <= 3; ++stage)
    for (const char* rule : RuleNames) header += ",stage" + std::to_string(stage) + "_" + rule;
  return header;
}

std::string DecisionCsvRows(const TDecisionRecord& record) {
  if (record.Entries.empty()) return RowOf(record, nullptr);
  std::string rows;
  for (const TEntryRecord& entry : record.Entries) rows += RowOf(record, &entry);
  return rows;
}

// Only a reference to the stream is kept, so the stream must outlive this sink.
TDecisionCsv::TDecisionCsv(std::ostream& out) : Out(out) {
  Out << DecisionCsvHeader() << '\n';
}

void TDecisionCsv::Decided(const TDecisionRecord& record) {
  Out << DecisionCsvRows(record);
}
