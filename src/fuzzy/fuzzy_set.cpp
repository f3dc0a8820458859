/*
 * Turns five shape points, held as percent of a range, into 101 membership samples, then
 * transforms those samples and reads one crisp number from them. Construction stores the points
 * and calls Reshape; editing a shape field afterwards changes nothing in the samples until Reshape
 * runs again. A rule firing takes the other path: AssignFiring copies a finished term's samples
 * and shapes them in the same loop, without going through Reshape. ComposeWith merges two sets
 * sample by sample, and CrispValue turns a sample position back into the variable's units.
 */
#include "fuzzy/fuzzy_set.h"

#include <algorithm>
#include <cmath>

#include "fuzzy/composition.h"
#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_variable.h"
#include "fuzzy/line_sink.h"
#include "fuzzy/no_value.h"

namespace {

using Real = long double;  // every expression is evaluated in extended precision

constexpr int LastIndex = TFuzzySet::SampleCount - 1;

// First sample index of a segment that starts at point a: trunc(a), limited to the samples
// that exist (a start beyond the last sample gives an empty segment).
int SegmentStart(Real a) {
  // The tests must come before the cast, since converting NaN or a value outside int's range is
  // undefined. Returning 101 makes the callers' loops end at once.
  if (std::isnan(a) || a >= LastIndex + 1) return LastIndex + 1;
  if (a <= 0) return 0;
  return static_cast<int>(a);
}

// Truncation toward zero into the int range, for pixel coordinates.
int TruncateToInt(Real value) {
  if (std::isnan(value)) return 0;
  constexpr Real low = -2147483648.0L;
  constexpr Real high = 2147483647.0L;
  return static_cast<int>(std::clamp(std::trunc(value), low, high));
}

// a / b, or 0 for a segment of zero width (the segment then writes its start value).
Real Ratio(Real a, Real b) {
  return b == 0 ? 0 : a / b;
}

// Replaces every sample a of `into` with f(a, b) of the matching sample b of `other`.
template <class TCombine>
void CombineSamples(std::array<double, TFuzzySet::SampleCount>& into,
                    const std::array<double, TFuzzySet::SampleCount>& other, TCombine combine) {
  for (int i = 0; i <= LastIndex; ++i) into[i] = combine(into[i], other[i]);
}

}  // namespace

TFuzzySet::TFuzzySet(const TVariable* variable, const std::string& name, int kind, int direction,
                     double p1, double p2, double p3, double p4, double p5, double lowLevel,
                     double highLevel)
    : Variable(variable),
      Name(name),
      Kind(kind),
      Direction(direction),
      LowLevel(lowLevel),
      HighLevel(highLevel) {
  const double points[5] = {p1, p2, p3, p4, p5};
  for (int k = 1; k <= 5; ++k) {
    double value = points[k - 1];
    // Clamping needs Minimum to be no greater than Maximum. Variable is already set here, so
    // SetPointValue converts with the right range.
    if (Variable) value = std::clamp(value, Variable->Minimum, Variable->Maximum);
    SetPointValue(k, value);
  }
  // Reshape leaves the samples between P1 and P5 alone when a directional kind has neither
  // direction code, so they must start at 0.
  Samples.fill(0.0);
  Reshape();
  Alpha = 0.0;
}

// Without a variable the range is 0 to 100, which makes units and percent the same number.
double TFuzzySet::RangeMinimum() const {
  return Variable ? Variable->Minimum : 0.0;
}
double TFuzzySet::RangeMaximum() const {
  return Variable ? Variable->Maximum : 100.0;
}

double* TFuzzySet::Point(int k) {
  switch (k) {
    case 1:
      return &P1;
    case 2:
      return &P2;
    case 3:
      return &P3;
    case 4:
      return &P4;
    case 5:
      return &P5;
    default:
      return nullptr;
  }
}

double TFuzzySet::PointValue(int k) const {
  const double* point = const_cast<TFuzzySet*>(this)->Point(k);
  if (!point) return NoValue;
  const Real minimum = RangeMinimum();
  return static_cast<double>(minimum + (RangeMaximum() - minimum) * *point * 0.01);
}

// For a range of 20 to 60, the value 30 is stored as (30 - 20) / 40 * 100 = 25, and PointValue
// turns 25 back into 30. The range must have a width other than zero, because it is the divisor.
void TFuzzySet::SetPointValue(int k, double value) {
  double* point = Point(k);
  if (!point) return;
  const Real minimum = RangeMinimum();
  *point = static_cast<double>((value - minimum) / (RangeMaximum() - minimum) * 100);
}

double TFuzzySet::Membership(double percent) const {
  // Written as a negated comparison so that NaN also reads the first sample and does not reach the
  // cast below.
  if (!(percent > 0)) return Samples[0];
  if (percent >= LastIndex) return Samples[LastIndex];
  return Samples[static_cast<int>(percent)];
}

void TFuzzySet::Reshape() {
  if (Kind < ShapeKind::Empty || Kind > ShapeKind::Gaussian) {
    Samples.fill(0.0);
    return;
  }
  const Real p1 = P1, p2 = P2, p3 = P3, p4 = P4, p5 = P5;
  const Real low = LowLevel, high = HighLevel, span = high - low;

  // A segment [a, b) (closed = false) or [a, b] (closed = true) starts at trunc(a), so the
  // sample just below a fractional start is written by the segment that starts there.
  auto fill = [this](Real a, Real b, bool closed, auto value) {
    for (int i = SegmentStart(a); i <= LastIndex && (closed ? i <= b : i < b); ++i)
      Samples[i] = static_cast<double>(value(static_cast<Real>(i)));
  };
  auto constant = [](Real level) { return [level](Real) { return level; }; };
  // The inner lambda copies a and b because they are parameters of the outer one and are gone by
  // the time fill calls it.
  auto rise = [&](Real a, Real b) {
    return [=](Real x) { return low + Ratio((x - a) * span, b - a); };
  };
  auto fall = [&](Real a, Real b) {
    return [=](Real x) { return high - Ratio((x - a) * span, b - a); };
  };
  // The S-curve halves meet at half height. From a = 0 to b = 50, x = 25 gives v = 0.25 and a rise
  // of 2 * 0.0625 = 0.125 of the span; at x = b, v is 0.5 and the rise is half the span, where
  // sUp2 takes over.
  auto sUp1 = [&](Real a, Real b) {
    return [=](Real x) {
      const Real v = Ratio(x - a, 2 * (b - a));
      return low + span * 2 * v * v;
    };
  };
  auto sUp2 = [&](Real a, Real b) {
    return [=](Real x) {
      const Real w = Ratio(b - x, 2 * (b - a));
      return low + span * (1 - 2 * w * w);
    };
  };
  auto sDown1 = [&](Real a, Real b) {
    return [=](Real x) {
      const Real v = Ratio(x - a, 2 * (b - a));
      return low + span * (1 - 2 * v * v);
    };
  };
  auto sDown2 = [&](Real a, Real b) {
    return [=](Real x) {
      const Real w = Ratio(b - x, 2 * (b - a));
      return low + span * 2 * w * w;
    };
  };

  // This must run before the segments. With p1 = 20.5 it zeroes sample 20, which the first segment
  // then rewrites because it starts at trunc(20.5) = 20. Neighbouring segments overlap in the same
  // way, so their fill calls must stay in ascending order.
  for (int i = 0; i <= LastIndex && i < p1; ++i) Samples[i] = 0.0;

  switch (Kind) {
    case ShapeKind::Empty:
      fill(p1, p5, true, constant(0));
      break;
    case ShapeKind::Spike: {
      fill(p1, p3, false, constant(low));
      // With p3 = 40.6 the first fill writes up to sample 40, the peak then replaces sample 40,
      // and the last fill resumes at 41.
      const int peak = SegmentStart(p3);
      if (peak <= LastIndex) Samples[peak] = HighLevel;
      fill(p3 + 1, p5, true, constant(low));
      break;
    }
    case ShapeKind::Block:
      fill(p1, p5, true, constant(high));
      break;
    case ShapeKind::Ramp:
      if (Direction == ShapeDirection::Rising) fill(p1, p5, true, rise(p1, p5));
      if (Direction == ShapeDirection::Falling) fill(p1, p5, true, fall(p1, p5));
      break;
    case ShapeKind::Triangle:
      fill(p1, p3, false, rise(p1, p3));
      fill(p3, p5, true, fall(p3, p5));
      break;
    case ShapeKind::Trapezoid:
      fill(p1, p2, false, rise(p1, p2));
      fill(p2, p4, false, constant(high));
      fill(p4, p5, true, fall(p4, p5));
      break;
    case ShapeKind::Shoulder:
      if (Direction == ShapeDirection::Rising) {
        fill(p1, p3, false, rise(p1, p3));
        fill(p3, p5, true, constant(high));
      }
      if (Direction == ShapeDirection::Falling) {
        fill(p1, p3, false, constant(high));
        fill(p3, p5, true, fall(p3, p5));
      }
      break;
    case ShapeKind::SCurve:
      if (Direction == ShapeDirection::Rising) {
        fill(p1, p3, false, sUp1(p1, p3));
        fill(p3, p5, true, sUp2(p3, p5));
      }
      if (Direction == ShapeDirection::Falling) {
        fill(p1, p3, false, sDown1(p1, p3));
        fill(p3, p5, true, sDown2(p3, p5));
      }
      break;
    // P2 and P4 are the half-height points on either side of the peak at P3, so each flank is
    // built from two S-curve halves.
    case ShapeKind::PiCurve:
      fill(p1, p2, false, sUp1(p1, p2));
      fill(p2, p3, false, sUp2(p2, p3));
      fill(p3, p4, false, sDown1(p3, p4));
      fill(p4, p5, true, sDown2(p4, p5));
      break;
    // The levels are not used here: the peak is 1, and the curve is down to 1/2 at a distance of
    // p2 - p1 to the left of p3 or p4 - p3 to the right.
    case ShapeKind::Bell:
      fill(p1, p3, false, [=](Real x) {
        const Real r = Ratio(p3 - x, p2 - p1);
        return 1 / (1 + r * r);
      });
      fill(p3, p5, true, [=](Real x) {
        const Real r = Ratio(x - p3, p4 - p3);
        return 1 / (1 + r * r);
      });
      break;
    // P5 is both the right edge and the divisor of the distance, so moving it changes the
    // steepness of both sides. With points 0, 50 and 100 and levels 0 and 1, x = 30 gives r = 0.2
    // and exp(-50 * 0.04), about 0.135.
    case ShapeKind::Gaussian:
      fill(p1, p3, false, [=](Real x) {
        const Real r = Ratio(p3 - x, p5);
        return low + span * std::exp(-(p3 - p1) * r * r);
      });
      fill(p3, p5, true, [=](Real x) {
        const Real r = Ratio(x - p3, p5);
        return low + span * std::exp(-(p5 - p3) * r * r);
      });
      break;
  }

  for (int i = SegmentStart(p5 + 1); i <= LastIndex; ++i) Samples[i] = 0.0;
}

void TFuzzySet::Paint(TLineSink& sink, int width, int height) const {
  // This is an integer division: a width of 250 gives 2 pixels per percent and a curve that ends
  // at x = 200, while a width below 100 puts the whole curve at x = 0.
  const Real step = width / 100;
  const Real h = height;
  for (int i = 0; i < LastIndex; ++i) {
    sink.MoveTo(TruncateToInt(i * step), TruncateToInt((1 - Samples[i]) * h));
    sink.LineTo(TruncateToInt((i + 1) * step), TruncateToInt((1 - Samples[i + 1]) * h));
  }
  sink.Refresh();
}

void TFuzzySet::UpdateLevels() {
  LowLevel = 1.0;
  HighLevel = 0.0;
  for (double sample : Samples) {
    if (sample < LowLevel) LowLevel = sample;
    if (sample > HighLevel) HighLevel = sample;
  }
}

void TFuzzySet::Clip(double level) {
  for (double& sample : Samples)
    if (sample > level) sample = level;
  UpdateLevels();
}

void TFuzzySet::ScaleBy(double factor) {
  if (factor == 1.0) return;  // every product would equal its sample
  for (double& sample : Samples)
    if (sample != 0.0) sample = static_cast<double>(static_cast<Real>(sample) * factor);
  // The levels are multiplied rather than rescanned, so a set that still carries its shape levels
  // keeps them in proportion.
  LowLevel = static_cast<double>(static_cast<Real>(LowLevel) * factor);
  HighLevel = static_cast<double>(static_cast<Real>(HighLevel) * factor);
}

// A sample equal to Alpha is dropped by the strong cut and kept by the weak one. Any other mode
// cuts nothing, yet the support and levels are still recomputed.
void TFuzzySet::ApplyAlphaCut(int mode) {
  if (mode == AlphaCut::Strong) {
    for (double& sample : Samples)
      if (!(sample > Alpha)) sample = 0.0;
  } else if (mode == AlphaCut::Weak) {
    for (double& sample : Samples)
      if (sample < Alpha) sample = 0.0;
  }
  // NoValue doubles as "nothing found yet" in the loop. Sample indices are already percent, so
  // they can be stored directly as support points.
  P1 = NoValue;
  P5 = NoValue;
  for (int i = 0; i <= LastIndex; ++i) {
    if (Samples[i] != 0.0) {
      if (P1 == NoValue) P1 = i;
      P5 = i;
    }
  }
  UpdateLevels();
}

std::unique_ptr<TFuzzySet> TFuzzySet::Compose(const TFuzzySet& other, int composition) const {
  auto result = std::make_unique<TFuzzySet>(*this);
  result->ComposeWith(other, composition);
  return result;
}

// The levels are combined from the two sets' levels, not read from the new samples. With a
// combination that takes the smaller value, two terms peaking at 1 in different places keep
// HighLevel 1 even if no sample reaches it.
void TFuzzySet::ComposeWith(const TFuzzySet& other, int composition) {
  composition::WithCombination(composition, [&](auto combine) {
    CombineSamples(Samples, other.Samples, combine);
    LowLevel = combine(LowLevel, other.LowLevel);
    HighLevel = combine(HighLevel, other.HighLevel);
  });
}

// Every field is overwritten, so a reused result carries nothing over from its previous firing.
// The cut compares the sample before weighting: 0.8 scaled by a degree of 0.5 is 0.4, which passes
// an alpha of 0.3, and a weight of 0.5 then leaves 0.2 in the set although it is below alpha.
void TFuzzySet::AssignFiring(const TFuzzySet& term, double degree, int correlation, double alpha,
                             int alphaCut, double weight) {
  Variable = term.Variable;
  Name = term.Name;
  Kind = term.Kind;
  Direction = term.Direction;
  P2 = term.P2;
  P3 = term.P3;
  P4 = term.P4;
  Alpha = alpha;
  const bool truncate = correlation == Correlation::Truncate;
  const bool scale = correlation == Correlation::Scale;
  const bool strong = alphaCut == AlphaCut::Strong;
  const bool weak = alphaCut == AlphaCut::Weak;
  double low = 1.0;
  double high = 0.0;
  int first = -1;
  int last = -1;
  for (int i = 0; i <= LastIndex; ++i) {
    double sample = term.Samples[i];
    if (truncate) {
      if (sample > degree) sample = degree;
    } else if (scale && sample != 0.0) {
      sample = static_cast<double>(static_cast<Real>(sample) * degree);
    }
    if ((strong && !(sample > alpha)) || (weak && sample < alpha)) sample = 0.0;
    if (sample != 0.0) {
      if (first < 0) first = i;
      last = i;
    }
    if (sample < low) low = sample;
    if (sample > high) high = sample;
    Samples[i] = sample;
  }
  // The cut's support and levels replace whatever the correlation left in them.
  P1 = first < 0 ? NoValue : first;
  P5 = first < 0 ? NoValue : last;
  LowLevel = low;
  HighLevel = high;
  // Must come after the levels are stored, because ScaleBy multiplies them together with the
  // samples.
  ScaleBy(weight);
}

double TFuzzySet::Defuzzify(int defuzzification) {
  const double value = CrispValue(defuzzification);
  if (defuzzification >= Defuzzification::MaximumHeight &&
      defuzzification <= Defuzzification::FarEdge)
    UpdateLevels();
  return value;
}

double TFuzzySet::CrispValue(int defuzzification) const {
  double position = NoValue;
  if (defuzzification == Defuzzification::Centroid) {
    double weighted = 0.0;
    double sum = 0.0;
    for (int i = 0; i <= LastIndex; ++i) {
      // Negative samples count as 0. Truncating by the NoValue degree of a predicate without
      // premises can produce them when no cut follows.
      const double sample = std::max(Samples[i], 0.0);
      weighted = static_cast<double>(weighted + static_cast<Real>(i) * sample);
      sum += sample;
    }
    // Samples of 0.5 at 40 and 1.0 at 70 give (20 + 70) / 1.5 = 60. A sum of zero has no centroid,
    // so P3 stands in for it.
    position = sum == 0.0 ? P3 : static_cast<double>(static_cast<Real>(weighted) / sum);
  } else if (defuzzification >= Defuzzification::MaximumHeight &&
             defuzzification <= Defuzzification::FarEdge) {
    // The high level the maximum-based modes work from, as UpdateLevels sets it (the largest
    // sample, at least 0), with the first and last sample that reach it, in one pass.
    double high = 0.0;
    int first = -1;
    int last = -1;
    for (int i = 0; i <= LastIndex; ++i) {
      const double sample = Samples[i];
      if (sample > high) {
        high = sample;
        first = i;
        last = i;
      } else if (sample == high) {
        if (first < 0) first = i;
        last = i;
      }
    }
    // Only a set whose samples are all negative has no sample at its (zero) high level; it
    // counts as reaching it everywhere, like an all-zero set.
    if (first < 0) {
      first = 0;
      last = LastIndex;
    }
    if (defuzzification == Defuzzification::MaximumHeight) {
      // A plateau from 40 to 61 gives 50.5, accepted because sample 50 is also at the maximum.
      // With separate peaks at 20 and 80, sample 50 lies lower and the first peak, 20, is used.
      const double middle = static_cast<double>((static_cast<Real>(first) + last) / 2);
      position = Samples[static_cast<int>(middle)] == high ? middle : first;
    } else if (defuzzification == Defuzzification::NearEdge) {
      position = first;
    } else {
      position = last;
    }
  }
  const Real minimum = RangeMinimum();
  return static_cast<double>(minimum + (RangeMaximum() - minimum) * position * 0.01);
}
