/*
 * Holds the names of the fuzzy operators and looks up labels by number. An entry's position is its
 * code, so each list must keep the order of the constants in the header: "Mean^2" stands at
 * position 2, which is Aggregation::MeanSquare.
 */
#include "fuzzy/fuzzy_codes.h"

namespace {

// Aggregation and composition share their six codes.
const std::vector<TOperatorCode> CombinationCodes = {
    {"Zadeh", "zadeh"},       {"Mean", "mean"},       {"Mean^2", "mean-square"},
    {"Mean^.5", "mean-root"}, {"Product", "product"}, {"BoundSum", "bounded-sum"}};

}  // namespace

// Built on the first call and shared afterwards; both combination kinds get their own copy of
// CombinationCodes.
const std::array<TOperatorKind, OperatorKindCount>& OperatorKinds() {
  static const std::array<TOperatorKind, OperatorKindCount> kinds = {{
      {"aggregation", "an aggregation", CombinationCodes},
      {"correlation", "a correlation", {{"Truncate", "truncate"}, {"Scale", "scale"}}},
      {"alpha-cut", "an alpha cut", {{"Strong", "strong"}, {"Weak", "weak"}}},
      {"composition", "a composition", CombinationCodes},
      {"defuzzification",
       "a defuzzification",
       {{"Centroid", "centroid"},
        {"Maximum", "maximum-height"},
        {"NearEdge", "near-edge"},
        {"FarEdge", "far-edge"}}},
  }};
  return kinds;
}

// Kind 0 with code 2 gives "Mean^2"; kind 1 with code 2 gives an empty text, as correlation has
// two codes.
const char* OperatorLabel(int kind, int code) {
  if (kind < 0 || kind >= OperatorKindCount) return "";
  const std::vector<TOperatorCode>& codes = OperatorKinds()[static_cast<std::size_t>(kind)].Codes;
  return code >= 0 && code < static_cast<int>(codes.size())
             ? codes[static_cast<std::size_t>(code)].Label
             : "";
}
