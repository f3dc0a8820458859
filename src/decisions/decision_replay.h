#pragma once

#include <array>
#include <memory>

#include "decisions/decision_record.h"
#include "fuzzy/fuzzy_set.h"

// A recorded stage worked again: its composed set (for a plot), crisp result and firing
// degrees.
struct TStageReplay {
  std::unique_ptr<TFuzzySet> Composed;  // null when the stage inferred nothing
  double Output = 0.0;
  std::array<double, TStageRecord::RuleCount> Degrees{};
};

// Works stage 0, 1 or 2 of a recorded decision again on the inputs of `values`, with the
// record's variables, rule table and operators, on a controller and rules of its own: the
// model itself is never touched, and the result equals what the decision computed. A stage
// the record holds no variables for gives no composed set and NoValue.
TStageReplay ReplayStage(const TDecisionRecord& record, int stage, const TStageRecord& values);
