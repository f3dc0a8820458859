/*
 * Puts a recorded decision into words, numbers and pictures for the decision view. The functions
 * keep no state: each works from the record, stage or value it is given. Every number passes
 * through one formatter, so sentences, stage lines and grid labels round alike. The outcome
 * sentence is chosen by testing what was done first, then what was chosen, and last why nothing
 * was. The painting functions set their own fonts, pens and brushes as they go.
 */
#include "ui/decisions/decision_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fuzzy/no_value.h"
#include "ui/editors/stage_plot.h"
#include "ui/toolkit/named_colours.h"

namespace {

// The stages form a chain: the outputs of the first two are the inputs of the third, whose output
// is the first input of the fourth. A renamed quantity must change in each place it appears.
constexpr TStageNames MigrationNames[4] = {
    {"Remote Demand", "Local Demand", "Remote Attraction"},
    {"Local Load", "Remote Load", "Local Repulsion"},
    {"Remote Attraction", "Local Repulsion", "Migration Force"},
    {"Migration Force", "Mobility", "Migration Recommendation"},
};
constexpr TStageNames ReplicationNames[4] = {
    {"Remote Demand", "Local Demand", "Attraction Force"},
    {"Update Level", "Availability", "Dampening Force"},
    {"Attraction Force", "Dampening Force", "Replication Force"},
    {"Replication Force", "Link Delay", "Replication Recommendation"},
};

// Joins ids with commas and a final "and": 3, 5, 7 becomes "nodes 3, 5 and 7", a single 3 becomes
// "node 3". Callers pass at least one id.
std::string NodeList(const std::vector<int>& ids) {
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += i + 1 == ids.size() ? " and " : ", ";
    text += std::to_string(ids[i]);
  }
  return (ids.size() == 1 ? "node " : "nodes ") + text;
}

// Why nothing was chosen, from what the candidates show.
std::string ReasonForNothing(const TDecisionRecord& record, const char* compared) {
  // The tests follow the order in which entries drop out: no entries, none that became a
  // candidate, none that was scored. Only when some candidate has a score can the threshold be the
  // reason.
  if (record.Entries.empty()) return "no other node demands it";
  const std::vector<const TEntryRecord*> candidates = record.Candidates();
  if (candidates.empty()) return "no node attracts it enough (attraction below 33)";
  const bool scored = std::any_of(candidates.begin(), candidates.end(), [](const auto* entry) {
    return entry->Check == TCandidateCheck::Scored;
  });
  if (!scored) return "every candidate node is too loaded or too small";
  return std::string("no ") + compared + " reached the threshold " + ViewNumber(record.Threshold);
}

}  // namespace

TStageNames StageNamesOf(TDecisionKind kind, int stage) {
  // An index outside 0..3 takes the nearest stage instead of reading past the table.
  const int s = std::clamp(stage, 0, 3);
  return kind == TDecisionKind::Migration ? MigrationNames[s] : ReplicationNames[s];
}

std::string ViewNumber(double value) {
  if (value == NoValue || !std::isfinite(value)) return "-";
  char text[64];
  // Two decimals are always printed, so the zeros stripped below end at the point at the latest:
  // 100 goes from "100.00" to "100." to "100", and 2.50 becomes "2.5".
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string shown = text;
  // Trailing zeros and a bare point say nothing.
  while (!shown.empty() && shown.back() == '0') shown.pop_back();
  if (!shown.empty() && shown.back() == '.') shown.pop_back();
  // A small negative value such as -0.001 prints as "-0.00" and is stripped to "-0"; the sign is
  // dropped here.
  return shown == "-0" ? "0" : shown;
}

std::string DecisionTitle(const TDecisionRecord& record) {
  return std::string(record.Kind == TDecisionKind::Migration ? "Migration" : "Replication") +
         " decision of fragment " + std::to_string(record.FragmentId) + " on node " +
         std::to_string(record.NodeId) + " at tick " + std::to_string(record.Tick);
}

std::string DecisionOutcome(const TDecisionRecord& record) {
  if (record.Kind == TDecisionKind::Migration) {
    if (record.MigratedTo != -1) {
      // The target counts as kept when it equals the previous one and no entry was chosen this
      // time. If an entry was chosen, the decision picked the node anew, even if it is the same
      // node.
      const bool kept = record.Target == record.PreviousTarget &&
                        std::none_of(record.Entries.begin(), record.Entries.end(),
                                     [](const TEntryRecord& entry) { return entry.Chosen; });
      return "Migrated to node " + std::to_string(record.MigratedTo) +
             (kept ? ", the target kept from an earlier decision." : ".");
    }
    if (record.Target != -1)
      return "Chose node " + std::to_string(record.Target) + ", which no longer exists.";
    return "Stayed: " + ReasonForNothing(record, "recommendation") + ".";
  }
  if (!record.ReplicatedTo.empty()) {
    std::string text = "Copies made on " + NodeList(record.ReplicatedTo) + ".";
    // Three targets and two copies made means one chosen node was passed over, which the extra
    // sentence accounts for.
    if (record.ReplicatedTo.size() < record.Targets.size())
      text += " The other chosen nodes hold a copy already.";
    return text;
  }
  if (!record.Targets.empty())
    return "Chose " + NodeList(record.Targets) + ", which already hold a copy.";
  return "No copy: " + ReasonForNothing(record, "score") + ".";
}

std::string EntryCheckText(const TEntryRecord& entry) {
  // This comes before the switch because an entry that never became a candidate is described by
  // its attraction, whatever Check holds.
  if (!entry.Candidate) return "attraction below 33";
  switch (entry.Check) {
    case TCandidateCheck::Scored:
      return "scored";
    case TCandidateCheck::Loaded:
      return "too loaded";
    case TCandidateCheck::NoRoom:
      return "too small";
    case TCandidateCheck::Missing:
      return "node gone";
    case TCandidateCheck::OwnNode:
      return "own node";
    case TCandidateCheck::NotChecked:
      break;
  }
  return "not checked";
}

std::string StageValuesText(TDecisionKind kind, int stage, const TStageRecord& values) {
  const TStageNames names = StageNamesOf(kind, stage);
  return std::string(names.First) + " " + ViewNumber(values.First) + ", " + names.Second + " " +
         ViewNumber(values.Second) + " -> " + names.Output + " " + ViewNumber(values.Output);
}

// One pass finds all the fallbacks. Without a chosen candidate, scores of 40, 60 and 60 give index
// 1, because only a strictly higher score replaces the best so far.
int FirstShownEntry(const TDecisionRecord& record) {
  if (record.Entries.empty()) return -1;
  int best = -1;
  int first = -1;
  for (int i = 0; i < static_cast<int>(record.Entries.size()); ++i) {
    const TEntryRecord& entry = record.Entries[static_cast<std::size_t>(i)];
    if (!entry.Candidate) continue;
    if (entry.Chosen) return i;
    if (first < 0) first = i;
    if (entry.Check == TCandidateCheck::Scored &&
        (best < 0 || entry.Score > record.Entries[static_cast<std::size_t>(best)].Score))
      best = i;
  }
  if (best >= 0) return best;
  // Index 0 exists here, since an empty record has already returned -1.
  return first >= 0 ? first : 0;
}

TColour DegreeColour(double degree) {
  // The finite test must come first: clamp would let a NaN through, and converting that to int is
  // undefined. A degree of 0.5 gives green 255 - 45 = 210 and blue 255 - 127 = 128.
  const double d = std::isfinite(degree) ? std::clamp(degree, 0.0, 1.0) : 0.0;
  // White to orange: red stays full, green falls to 165, blue to 0.
  const int green = 255 - static_cast<int>(90 * d);
  const int blue = 255 - static_cast<int>(255 * d);
  return RGB(255, green, blue);
}

void PaintFiringDegrees(Canvas& canvas,
                        const std::array<double, TStageRecord::RuleCount>& degrees) {
  static const char* const terms[3] = {"L", "M", "H"};
  canvas.SetFont(TFontSpec{"Arial", 7, clBlack, false, false});
  canvas.SetBrush(clWhite, TBrushStyle::Clear);
  for (int t = 0; t < 3; ++t) {
    canvas.SetFont(TFontSpec{"Arial", 7, clTeal, false, false});
    // Each pass writes one term twice, above column t and beside row t, centred on the cell.
    const int x = DegreeGridLeft + t * DegreeCellWidth;
    canvas.TextOut(x + (DegreeCellWidth - canvas.TextWidth(terms[t])) / 2, 0, terms[t]);
    canvas.SetFont(TFontSpec{"Arial", 7, clGreen, false, false});
    const int y = DegreeGridTop + t * DegreeCellHeight;
    canvas.TextOut(2, y + (DegreeCellHeight - canvas.TextHeight(terms[t])) / 2, terms[t]);
  }
  canvas.SetFont(TFontSpec{"Arial", 7, clBlack, false, false});
  for (int k = 0; k < TStageRecord::RuleCount; ++k) {
    // Rule k lies in row k / 3 and column k % 3. Rule 5 is row 1, column 2, so Medium for the
    // first input and High for the second, with its corner at x = 14 + 60 = 74 and y = 14 + 16 =
    // 30.
    const int x = DegreeGridLeft + (k % 3) * DegreeCellWidth;
    const int y = DegreeGridTop + (k / 3) * DegreeCellHeight;
    canvas.SetPen(clGray);
    canvas.SetBrush(DegreeColour(degrees[static_cast<std::size_t>(k)]));
    // The extra pixel makes neighbours overlap by one, so they share a border: the first cell ends
    // at 45 and the next starts at 44.
    canvas.Rectangle(x, y, x + DegreeCellWidth + 1, y + DegreeCellHeight + 1);
    // With a clear brush the label leaves the cell's fill visible behind it.
    canvas.SetBrush(clWhite, TBrushStyle::Clear);
    const std::string text = ViewNumber(degrees[static_cast<std::size_t>(k)]);
    canvas.TextOut(x + (DegreeCellWidth - canvas.TextWidth(text)) / 2,
                   y + (DegreeCellHeight - canvas.TextHeight(text)) / 2, text);
  }
}

void PaintRecommendationPlot(Canvas& canvas, double a4, double input) {
  // The curve goes first so that the red marker lies on top of it.
  PaintPowerLaw(canvas, a4);
  canvas.SetPen(clRed);
  // The input is placed on a scale from 0 to 100.
  const int x = MarkerX(input, 0.0, 100.0);
  canvas.MoveTo(x, 0);
  canvas.LineTo(x, 100);
}
