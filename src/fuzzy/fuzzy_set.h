#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TLineSink;
class TVariable;

// One term of a linguistic variable, held as its membership function sampled at 101 points,
// one per whole percent of the variable's range. The shape fields describe the function; the
// samples are regenerated from them by Reshape. Shape points are in percent of the range.
class TFuzzySet {
 public:
  static constexpr int SampleCount = 101;

  // An empty set without a variable: every sample 0.
  TFuzzySet() = default;
  // Points are given in the variable's units, clamped into its range and stored as percent;
  // then the samples are generated. A set without a variable takes its points as percent.
  TFuzzySet(const TVariable* variable, const std::string& name, int kind, int direction, double p1,
            double p2, double p3, double p4, double p5, double lowLevel, double highLevel);
  TFuzzySet(const TFuzzySet&) = default;
  TFuzzySet& operator=(const TFuzzySet&) = default;
  virtual ~TFuzzySet() = default;

  // The owning variable (not owned); a copy refers to the same variable.
  const TVariable* Variable = nullptr;
  std::string Name;
  std::int32_t Kind = 0;       // ShapeKind code
  std::int32_t Direction = 0;  // ShapeDirection code, read by Ramp, Shoulder and SCurve
  double P1 = 0.0;
  double P2 = 0.0;
  double P3 = 0.0;
  double P4 = 0.0;
  double P5 = 0.0;
  // Shape levels when the set is built; after truncation, alpha cut and the maximum-based
  // defuzzifications the smallest and largest sample.
  double LowLevel = 0.0;
  double HighLevel = 0.0;
  std::array<double, SampleCount> Samples{};
  double Alpha = 0.0;

  // Shape point k (1..5) in the variable's units; NoValue for any other k.
  double PointValue(int k) const;
  // Sets shape point k (1..5) from a value in the variable's units, without clamping.
  void SetPointValue(int k, double value);
  // The sample at trunc(percent); percent outside 0..100 reads the nearest end.
  double Membership(double percent) const;
  // Regenerates the samples from the shape fields.
  void Reshape();
  // Draws the curve as 100 line segments: 1 at the top (y = 0), 0 at y = height, width div 100
  // pixels per percent. The caller chooses the pen.
  void Paint(TLineSink& sink, int width, int height) const;

  // Inference operations, all in place except Compose.
  void Clip(double level);
  void ScaleBy(double factor);
  void ApplyAlphaCut(int mode);
  std::unique_ptr<TFuzzySet> Compose(const TFuzzySet& other, int composition) const;
  // Compose into this set itself: the same result without a new set.
  void ComposeWith(const TFuzzySet& other, int composition);
  // Becomes what a rule's firing makes of its output term in one pass: a copy of `term`,
  // truncated or scaled by the degree (correlation), given the alpha level, alpha-cut, then
  // scaled by the weight. The result equals those steps done one after the other.
  void AssignFiring(const TFuzzySet& term, double degree, int correlation, double alpha,
                    int alphaCut, double weight);
  // The crisp value in the variable's units. Recomputes the levels for the maximum-based modes.
  double Defuzzify(int defuzzification);
  // The value Defuzzify returns, leaving the set as it is.
  double CrispValue(int defuzzification) const;

 private:
  double RangeMinimum() const;
  double RangeMaximum() const;
  double* Point(int k);
  // LowLevel becomes the smallest sample (at most 1), HighLevel the largest (at least 0).
  void UpdateLevels();
};
