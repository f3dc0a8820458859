#pragma once

#include <array>
#include <string>

#include "decisions/decision_record.h"
#include "ui/toolkit/canvas.h"

// What the decision view draws and writes about one recorded decision: the names of each
// stage's inputs and output, the texts that say what the decision saw and did, the firing
// degrees of a stage's rules as a 3 x 3 grid, and the fourth stage's power law with the
// candidate's input marked. The stage plots themselves are the model editors' (stage_plot.h).

struct TStageNames {
  const char* First;
  const char* Second;
  const char* Output;
};
// Stage 0..3 of a model, as the editors name them.
TStageNames StageNamesOf(TDecisionKind kind, int stage);

// "Migration decision of fragment 11 on node 1 at tick 120".
std::string DecisionTitle(const TDecisionRecord& record);
// What came of it and why, in one sentence: "Migrated to node 4.", "Stayed: no recommendation
// reached the threshold 50.", "Copies made on nodes 3, 5.", ...
std::string DecisionOutcome(const TDecisionRecord& record);
// A candidate's check, as the view's table shows it ("scored", "too loaded", ...); an entry
// that did not become a candidate reads "attraction below 33".
std::string EntryCheckText(const TEntryRecord& entry);
// "Remote Demand 80, Local Demand 20 -> Remote Attraction 72" for stage 0..2.
std::string StageValuesText(TDecisionKind kind, int stage, const TStageRecord& values);
// A value as the view shows it: at most two decimals, "-" for a stage that inferred nothing.
std::string ViewNumber(double value);

// The entry whose chain the view shows first: the first chosen candidate, else the candidate
// of the highest score, else the first candidate, else the first entry; -1 without entries.
int FirstShownEntry(const TDecisionRecord& record);

// Firing degrees as a 3 x 3 grid of cells (rows: the first input's Low, Medium, High; columns:
// the second input's), each filled from white to orange by its degree and labelled with it
// to two decimals; the row and column terms stand on the left and on top.
inline constexpr int DegreeCellWidth = 30;
inline constexpr int DegreeCellHeight = 16;
inline constexpr int DegreeGridLeft = 14;  // room for the row terms
inline constexpr int DegreeGridTop = 14;   // room for the column terms
void PaintFiringDegrees(Canvas& canvas, const std::array<double, TStageRecord::RuleCount>& degrees);
// The fill of a cell of degree d (0..1, clamped).
TColour DegreeColour(double degree);

// The fourth stage: the power law of exponent a4 in black as in the editors, and a red marker
// at the candidate's input.
void PaintRecommendationPlot(Canvas& canvas, double a4, double input);
