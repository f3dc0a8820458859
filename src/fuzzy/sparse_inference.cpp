#include "fuzzy/sparse_inference.h"

#include <array>
#include <cmath>

#include "fuzzy/composition.h"
#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_controller.h"
#include "fuzzy/fuzzy_rule.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/no_value.h"

namespace {

constexpr int LastIndex = TFuzzySet::SampleCount - 1;

using TSamples = std::array<double, TFuzzySet::SampleCount>;

// A fired sample: the term's sample truncated at the degree, then zero unless it passes the
// alpha cut (strong: above alpha; weak: not below it). A rule's firing, for one sample.
template <bool Strong>
inline double Fired(double sample, double degree, double alpha) {
  const double truncated = sample > degree ? degree : sample;
  const bool kept = Strong ? truncated > alpha : !(truncated < alpha);
  return kept ? truncated : 0.0;
}

// Samples in [0, 1] whose bounded sum needs no extended precision: 0, or at least 2^-10. The
// exact sum of two of them is a multiple of 2^-62 below 4, which extended precision holds
// exactly, so the double sum is that sum rounded once, as the extended route rounds it, and the
// bound test gives the same result on either.
constexpr double ExactFrom = 0x1p-10;

inline double BoundedSumInDouble(double a, double b) {
  const double sum = a + b;
  return sum <= 1 ? sum : 1.0;
}

// What the composition needs of one rule: its term's samples and support, degree and alpha.
struct TFiringView {
  const TSamples* Term;
  int First;
  int Last;
  double Degree;
  double Alpha;
};

// Zadeh composition of one rule's fired samples over its term's support: max(c, 0) is c for
// every composed sample c in [0, 1], so the other samples keep their values.
template <bool Strong>
void ComposeZadeh(TSamples& composed, const TFiringView& firing) {
  const TSamples& term = *firing.Term;
  for (int i = firing.First; i <= firing.Last; ++i)
    composed[i] =
        composition::Zadeh(composed[i], Fired<Strong>(term[i], firing.Degree, firing.Alpha));
}

// Bounded-sum composition of one rule's fired samples over its term's support: c + 0 is c for
// every composed sample c in [0, 1]. In double precision where both operands sum exactly, in
// extended precision elsewhere.
template <bool Strong>
void ComposeBoundedSum(TSamples& composed, const TFiringView& firing) {
  const TSamples& term = *firing.Term;
  for (int i = firing.First; i <= firing.Last; ++i) {
    const double fired = Fired<Strong>(term[i], firing.Degree, firing.Alpha);
    if (fired == 0) continue;
    // Both operands sum exactly when the composed sample is 0 (the sum is the fired sample) or
    // when neither is below 2^-10.
    const double sample = composed[i];
    composed[i] = sample == 0 || (sample < fired ? sample : fired) >= ExactFrom
                      ? BoundedSumInDouble(sample, fired)
                      : composition::BoundedSum(sample, fired);
  }
}

// The first rule's fired samples into `composed`, all 101 of them.
template <bool Strong>
void WriteFired(TSamples& composed, const TSamples& term, double degree, double alpha) {
  for (int i = 0; i <= LastIndex; ++i) composed[i] = Fired<Strong>(term[i], degree, alpha);
}

template <bool Strong>
void ComposeLater(TSamples& composed, const TFiringView& firing, int composition) {
  if (composition == Composition::Zadeh)
    ComposeZadeh<Strong>(composed, firing);
  else
    ComposeBoundedSum<Strong>(composed, firing);
}

}  // namespace

bool TSparseInference::Handles(const TFuzzyOperators& operators) {
  const int alphaCut = operators.AlphaCut;
  const int composition = operators.Composition;
  return operators.Correlation == Correlation::Truncate &&
         (alphaCut == AlphaCut::Strong || alphaCut == AlphaCut::Weak) &&
         (composition == Composition::Zadeh || composition == Composition::BoundedSum);
}

const TSparseInference::TTermProfile& TSparseInference::ProfileOf(
    int slot, const std::shared_ptr<const TFuzzySet>& term) {
  TTermProfile& profile = Profiles[slot];
  if (profile.Term == term) return profile;
  profile = TTermProfile{term};
  profile.Suitable = true;
  profile.Smallest = term->Samples[0];
  profile.Largest = term->Samples[0];
  for (int i = 0; i <= LastIndex; ++i) {
    const double sample = term->Samples[i];
    // A negative sample is always cut (alpha levels are 0 or more), a negative zero might not.
    if (std::isnan(sample) || (sample == 0 && std::signbit(sample))) profile.Suitable = false;
    if (sample != 0) {
      if (profile.First < 0) profile.First = i;
      profile.Last = i;
    }
    if (sample < profile.Smallest) profile.Smallest = sample;
    if (sample > profile.Largest) profile.Largest = sample;
  }
  return profile;
}

bool TSparseInference::InferInto(const TFuzzyController& controller, TFuzzySet& composed,
                                 const TFuzzyOperators& operators) {
  if (!Handles(operators)) return false;
  const int aggregation = operators.Aggregation;
  const int composition = operators.Composition;
  const bool strong = operators.AlphaCut == AlphaCut::Strong;

  struct TFiring {
    const TTermProfile* Profile;
    double Degree;
    double Alpha;
  };
  int ruleCount = 0;
  while (ruleCount < TFuzzyController::RuleCapacity && controller.Rules[ruleCount]) ++ruleCount;
  // Sized before any profile is taken, so the profiles stay where the firings point.
  if (static_cast<int>(Profiles.size()) < ruleCount) Profiles.resize(ruleCount);
  std::array<TFiring, TFuzzyController::RuleCapacity> firings;
  int count = 0;
  for (; count < ruleCount; ++count) {
    const TFuzzyRule& rule = *controller.Rules[count];
    const TPremise* consequent = rule.Consequent ? rule.Consequent->Premise.get() : nullptr;
    if (!rule.Predicate || !consequent || !consequent->Set) return false;
    if (rule.Weight != 1.0 || !(rule.Alpha >= 0)) return false;
    const TTermProfile& profile = ProfileOf(count, consequent->Set);
    if (!profile.Suitable) return false;
    const double degree = rule.Predicate->Evaluate(aggregation);
    // A negative zero or NaN degree could leave fired samples that are not plain zeros.
    if (std::isnan(degree) || (degree == 0 && std::signbit(degree))) return false;
    firings[count] = {&profile, degree, rule.Alpha};
    // A term may overshoot 1 by a little where a segment starts between two samples; skipping
    // a zero is only exact while every fired sample stays at most 1.
    const double largest = strong ? Fired<true>(profile.Largest, degree, rule.Alpha)
                                  : Fired<false>(profile.Largest, degree, rule.Alpha);
    if (!(largest <= 1)) return false;
  }
  if (count == 0) return false;

  // The first rule's fired set, whole: its samples, support and levels.
  const TFiring& head = firings[0];
  const TFuzzySet& headTerm = *head.Profile->Term;
  if (strong)
    WriteFired<true>(composed.Samples, headTerm.Samples, head.Degree, head.Alpha);
  else
    WriteFired<false>(composed.Samples, headTerm.Samples, head.Degree, head.Alpha);
  int first = 0;
  while (first <= LastIndex && composed.Samples[first] == 0) ++first;
  int last = LastIndex;
  while (last > first && composed.Samples[last] == 0) --last;
  const bool headFired = first <= LastIndex;
  composed.Variable = headTerm.Variable;
  composed.Name = headTerm.Name;
  composed.Kind = headTerm.Kind;
  composed.Direction = headTerm.Direction;
  composed.P1 = headFired ? first : NoValue;
  composed.P2 = headTerm.P2;
  composed.P3 = headTerm.P3;
  composed.P4 = headTerm.P4;
  composed.P5 = headFired ? last : NoValue;
  composed.Alpha = head.Alpha;
  // Firing is monotone in the sample, so a fired set's smallest and largest samples are those
  // of its term's smallest and largest; the levels start from 1 and 0 as a firing's do.
  auto fired = [strong](const TFiring& firing, double sample) {
    return strong ? Fired<true>(sample, firing.Degree, firing.Alpha)
                  : Fired<false>(sample, firing.Degree, firing.Alpha);
  };
  auto lowLevel = [&](const TFiring& firing) {
    const double smallest = fired(firing, firing.Profile->Smallest);
    return smallest < 1.0 ? smallest : 1.0;
  };
  auto highLevel = [&](const TFiring& firing) {
    const double largest = fired(firing, firing.Profile->Largest);
    return largest > 0.0 ? largest : 0.0;
  };
  composed.LowLevel = lowLevel(head);
  composed.HighLevel = highLevel(head);

  for (int k = 1; k < count; ++k) {
    const TFiring& firing = firings[k];
    const TTermProfile& profile = *firing.Profile;
    // A rule whose fired set is all zero changes no sample.
    if (highLevel(firing) != 0) {
      const TFiringView view{&profile.Term->Samples, profile.First, profile.Last, firing.Degree,
                             firing.Alpha};
      if (strong)
        ComposeLater<true>(composed.Samples, view, composition);
      else
        ComposeLater<false>(composed.Samples, view, composition);
    }
    if (composition == Composition::Zadeh) {
      composed.LowLevel = composition::Zadeh(composed.LowLevel, lowLevel(firing));
      composed.HighLevel = composition::Zadeh(composed.HighLevel, highLevel(firing));
    } else {
      composed.LowLevel = composition::BoundedSum(composed.LowLevel, lowLevel(firing));
      composed.HighLevel = composition::BoundedSum(composed.HighLevel, highLevel(firing));
    }
  }
  return true;
}
