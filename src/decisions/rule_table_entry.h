#pragma once

// One rule of a decision model's 3 x 3 rule table: the output term it concludes and the alpha
// level and weight of the rule built from it.
struct TRuleTableEntry {
  int OutputTerm = 0;  // index of a term of the stage's output variable
  double Alpha = 0.0;
  double Weight = 1.0;
  bool operator==(const TRuleTableEntry&) const = default;
};
