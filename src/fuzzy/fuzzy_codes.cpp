#include "fuzzy/fuzzy_codes.h"

namespace {

const char* LabelOf(const char* const* labels, int count, int code) {
  return code >= 0 && code < count ? labels[code] : "";
}

const char* const CombinationLabels[] = {"Zadeh",   "Mean",    "Mean^2",
                                         "Mean^.5", "Product", "BoundSum"};

}  // namespace

const char* AggregationLabel(int code) {
  return LabelOf(CombinationLabels, 6, code);
}

const char* CorrelationLabel(int code) {
  static const char* const labels[] = {"Truncate", "Scale"};
  return LabelOf(labels, 2, code);
}

const char* AlphaCutLabel(int code) {
  static const char* const labels[] = {"Strong", "Weak"};
  return LabelOf(labels, 2, code);
}

const char* CompositionLabel(int code) {
  return LabelOf(CombinationLabels, 6, code);
}

const char* DefuzzificationLabel(int code) {
  static const char* const labels[] = {"Centroid", "Maximum", "NearEdge", "FarEdge"};
  return LabelOf(labels, 4, code);
}
