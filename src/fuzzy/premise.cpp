/*
 * Converts a crisp value to percent of its variable's range and reads the set's membership at that
 * point.
 */
#include "fuzzy/premise.h"

#include <algorithm>
#include <utility>

#include "fuzzy/fuzzy_variable.h"

TPremise::TPremise(const TFuzzySet* set, double input) {
  if (set) Set = std::make_shared<const TFuzzySet>(*set);
  SetInput(input);
}

TPremise::TPremise(std::shared_ptr<const TFuzzySet> set, double input) : Set(std::move(set)) {
  SetInput(input);
}

void TPremise::SetInput(double value) {
  if (!Set || !Set->Variable) return;
  const long double minimum = Set->Variable->Minimum;
  const long double maximum = Set->Variable->Maximum;
  // With a range of 20 to 60, an input of 30 is stored as 25, and 70 is clamped to 60 and stored
  // as 100.
  const long double clamped = std::clamp(static_cast<long double>(value), minimum, maximum);
  // Extended precision keeps whole-number inputs such as 29 or 57 on their own sample.
  Input = static_cast<double>((clamped - minimum) / (maximum - minimum) * 100);
}

double TPremise::Degree() const {
  return Set ? Set->Membership(Input) : 0.0;
}
