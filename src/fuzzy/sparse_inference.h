#pragma once

#include <memory>
#include <vector>

#include "fuzzy/fuzzy_operators.h"

class TFuzzyController;
class TFuzzySet;

// A faster route to a controller's composed set, for the operator codes where it gives the very
// same set: truncation, a strong or weak alpha cut, and Zadeh or bounded-sum composition, with
// rules of weight 1 and alpha levels of 0 or more whose fired samples stay at most 1. The full
// route copies each rule's output term into a fired set and composes all 101 samples of every
// fired set; this one writes the first rule's fired samples and then combines only the samples
// where a later rule's fired set is not zero, in rule order. Under both compositions a sample
// in [0, 1] combined with a zero stays what it is, so the skipped steps change nothing; a
// bounded sum is taken in double precision only where that equals the extended-precision sum
// rounded once. The levels of each fired set follow from its term's smallest and largest
// sample. The rules' Result sets are left as they were.
class TSparseInference {
 public:
  // Whether the operators are ones this route handles.
  static bool Handles(const TFuzzyOperators& operators);

  // Composes the controller's rules into `composed` exactly as TFuzzyController::InferInto
  // would. False, and `composed` unchanged, when the codes, a rule or an output term are not
  // ones this route handles, or when there is no rule; the caller then takes the full route.
  bool InferInto(const TFuzzyController& controller, TFuzzySet& composed,
                 const TFuzzyOperators& operators);

  // Lets go of the terms worked out so far.
  void Forget() { Profiles.clear(); }

 private:
  // What the route needs to know of a rule's output term, worked out once per term.
  struct TTermProfile {
    std::shared_ptr<const TFuzzySet> Term;  // kept, so the address stays this term's
    int First = -1;                         // first and last sample that is not zero
    int Last = -1;
    double Smallest = 0.0;
    double Largest = 0.0;
    bool Suitable = false;  // no sample a negative zero or NaN
  };
  // Profiles by rule slot, refreshed when a rule's output term is another set; at least as
  // many as the controller has rules before ProfileOf is asked.
  std::vector<TTermProfile> Profiles;

  const TTermProfile& ProfileOf(int slot, const std::shared_ptr<const TFuzzySet>& term);
};
