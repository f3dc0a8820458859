/*
 * Checks how a fuzzy set turns its kind, direction, five points and two levels into samples at the
 * whole percents 0 to 100 of its variable's range. Most tests build a set on the fixture's
 * variable and compare samples with values worked out by hand. Others overwrite the public fields
 * and then call Reshape, which redraws the samples from those fields. The rest cover how a
 * variable stores sets, how a membership is looked up, how a curve is painted through a recording
 * sink and what a copy retains.
 */
#include "fuzzy/fuzzy_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_variable.h"
#include "fuzzy/line_sink.h"
#include "fuzzy/no_value.h"

namespace {

constexpr double Tolerance = 1e-12;

struct TSampleAt {
  int Index;
  double Value;
};

class FuzzySetTest : public ::testing::Test {
 protected:
  // With a range of 0 to 100, a value in units, its percent and its sample index coincide, so a
  // point given as 25 lands on sample 25. GoogleTest builds a new fixture for each test, so sets
  // added in one test do not reach the next.
  TVariable Percent{"Percent", "", 0.0, 100.0};

  // The set points at the fixture's Percent, so it must not outlive the test. Points that a shape
  // does not use are passed as 0.
  TFuzzySet Make(int kind, int direction, double p1, double p2, double p3, double p4, double p5,
                 double low = 0.0, double high = 1.0) {
    return TFuzzySet(&Percent, "Term", kind, direction, p1, p2, p3, p4, p5, low, high);
  }

  static void ExpectSamples(const TFuzzySet& set, const std::vector<TSampleAt>& expected) {
    for (const auto& [index, value] : expected)
      EXPECT_NEAR(set.Samples[index], value, Tolerance) << "sample " << index;
  }
};

TEST_F(FuzzySetTest, VariableKeepsNineSetsAndHandsBackTheTenth) {
  TVariable other("Other", "", 0.0, 100.0);
  for (int k = 0; k < TVariable::SetCapacity; ++k) {
    // A null result means the variable took the set; a set that does not fit comes back to the
    // caller through the same return value.
    auto rejected =
        Percent.AddSet(std::make_unique<TFuzzySet>(Make(ShapeKind::Block, 0, 0, 0, 0, 0, 10)));
    EXPECT_EQ(rejected, nullptr);
  }
  EXPECT_EQ(Percent.SetCount(), 9);
  for (const auto& set : Percent.Sets) EXPECT_EQ(set->Variable, &Percent);

  // Built on another variable so that the check below can tell whether a refused set keeps its own
  // Variable instead of being rebound to Percent.
  auto tenth =
      std::make_unique<TFuzzySet>(&other, "Tenth", ShapeKind::Block, 0, 0, 0, 0, 0, 10, 0.0, 1.0);
  // Taken before the move, because tenth is null afterwards.
  TFuzzySet* tenthAddress = tenth.get();
  auto rejected = Percent.AddSet(std::move(tenth));
  // A fatal assertion, since the next line dereferences rejected.
  ASSERT_EQ(rejected.get(), tenthAddress);
  EXPECT_EQ(rejected->Variable, &other);
  EXPECT_EQ(Percent.SetCount(), 9);

  Percent.ClearSets();
  EXPECT_EQ(Percent.SetCount(), 0);
}

TEST_F(FuzzySetTest, PointsAreClampedIntoTheRangeAndStoredAsPercent) {
  const TFuzzySet set = Make(ShapeKind::Triangle, 0, -5, 0, 50, 0, 130);
  EXPECT_EQ(set.P1, 0.0);
  EXPECT_EQ(set.P3, 50.0);
  EXPECT_EQ(set.P5, 100.0);

  TVariable degrees("Degrees", "", 10.0, 30.0);
  // The range 10 to 30 spans 20 units, so 15 is stored as (15 - 10) / 20 * 100 = 25. The 5 and the
  // 40 are first clamped to 10 and 30, giving 0 and 100.
  TFuzzySet scaled(&degrees, "Warm", ShapeKind::Triangle, 0, 5, 0, 15, 0, 40, 0.0, 1.0);
  EXPECT_EQ(scaled.P1, 0.0);
  EXPECT_DOUBLE_EQ(scaled.P3, 25.0);
  EXPECT_EQ(scaled.P5, 100.0);
  EXPECT_DOUBLE_EQ(scaled.PointValue(3), 15.0);
  // Points are numbered 1 to 5; another number yields NoValue.
  EXPECT_EQ(scaled.PointValue(6), NoValue);

  // SetPointValue does not clamp.
  scaled.SetPointValue(2, 35.0);
  // (35 - 10) / 20 * 100 = 125, so a stored point can lie beyond 100 and still convert back to 35.
  EXPECT_DOUBLE_EQ(scaled.P2, 125.0);
  EXPECT_DOUBLE_EQ(scaled.PointValue(2), 35.0);
}

TEST_F(FuzzySetTest, MembershipTruncatesToTheSampleBelow) {
  const TFuzzySet set = Make(ShapeKind::Ramp, ShapeDirection::Rising, 0, 0, 0, 0, 100);
  // The ramp rises by 0.01 per percent, so the result is sample 49, about 0.49, and not an
  // interpolated 0.499.
  EXPECT_EQ(set.Membership(49.9), set.Samples[49]);
  EXPECT_EQ(set.Membership(100.0), set.Samples[100]);
  EXPECT_EQ(set.Membership(0.0), set.Samples[0]);
  EXPECT_NEAR(set.Membership(100.0), 1.0, Tolerance);
}

TEST_F(FuzzySetTest, DecisionModelTermsWithCentreFifty) {
  // The curve is two parabolas meeting at 25. Sample 10 is 1 - 2 * (10 / 50)^2 = 0.92 and sample
  // 40 is 2 * ((50 - 40) / 50)^2 = 0.08.
  const TFuzzySet low = Make(ShapeKind::SCurve, ShapeDirection::Falling, 0, 0, 25, 0, 50);
  ExpectSamples(low, {{0, 1.0}, {10, 0.92}, {25, 0.5}, {40, 0.08}, {50, 0.0}, {80, 0.0}});

  const TFuzzySet medium = Make(ShapeKind::PiCurve, 0, 0, 25, 50, 75, 100);
  ExpectSamples(medium, {{0, 0.0},
                         {10, 0.08},
                         {25, 0.5},
                         {40, 0.92},
                         {50, 1.0},
                         {60, 0.92},
                         {75, 0.5},
                         {90, 0.08},
                         {100, 0.0}});

  const TFuzzySet high = Make(ShapeKind::SCurve, ShapeDirection::Rising, 50, 0, 75, 0, 100);
  ExpectSamples(high,
                {{0, 0.0}, {49, 0.0}, {50, 0.0}, {60, 0.08}, {75, 0.5}, {90, 0.92}, {100, 1.0}});
}

TEST_F(FuzzySetTest, EveryKindDrawsItsBody) {
  struct TCase {
    const char* Name;
    TFuzzySet Set;
    std::vector<TSampleAt> Expected;
  };
  // Samples just outside the first and last points are 0 even when the low level is not: the spike
  // has 0 at 9 but 0.2 at 10. The block uses its high level alone. The rising ramp at 45 is 0.1 +
  // 0.5 * 25 / 50 = 0.35. The bell's values fit 1 / (1 + ((x - 50) / w)^2), with w = 20 left of
  // the peak and 10 right of it, hence 1 / 17 at 90.
  const std::vector<TCase> cases = {
      {"Empty", Make(ShapeKind::Empty, 0, 10, 0, 0, 0, 90), {{10, 0}, {50, 0}, {90, 0}}},
      {"Spike",
       Make(ShapeKind::Spike, 0, 10, 0, 40, 0, 60, 0.2, 0.9),
       {{9, 0}, {10, 0.2}, {39, 0.2}, {40, 0.9}, {41, 0.2}, {60, 0.2}, {61, 0}}},
      {"Block",
       Make(ShapeKind::Block, 0, 10, 0, 0, 0, 20, 0.3, 0.7),
       {{9, 0}, {10, 0.7}, {20, 0.7}, {21, 0}}},
      {"Rising ramp",
       Make(ShapeKind::Ramp, ShapeDirection::Rising, 20, 0, 0, 0, 70, 0.1, 0.6),
       {{19, 0}, {20, 0.1}, {45, 0.35}, {70, 0.6}, {71, 0}}},
      {"Falling ramp",
       Make(ShapeKind::Ramp, ShapeDirection::Falling, 20, 0, 0, 0, 70),
       {{20, 1.0}, {45, 0.5}, {70, 0.0}}},
      {"Triangle",
       Make(ShapeKind::Triangle, 0, 20, 0, 40, 0, 80),
       {{19, 0}, {20, 0}, {30, 0.5}, {40, 1}, {60, 0.5}, {80, 0}, {81, 0}}},
      {"Trapezoid",
       Make(ShapeKind::Trapezoid, 0, 10, 30, 0, 60, 80),
       {{10, 0}, {20, 0.5}, {30, 1}, {59, 1}, {60, 1}, {70, 0.5}, {80, 0}}},
      {"Rising shoulder",
       Make(ShapeKind::Shoulder, ShapeDirection::Rising, 20, 0, 40, 0, 90),
       {{19, 0}, {30, 0.5}, {40, 1}, {90, 1}, {91, 0}}},
      {"Falling shoulder",
       Make(ShapeKind::Shoulder, ShapeDirection::Falling, 20, 0, 40, 0, 90),
       {{19, 0}, {20, 1}, {39, 1}, {40, 1}, {65, 0.5}, {90, 0}}},
      {"Bell",
       Make(ShapeKind::Bell, 0, 20, 40, 50, 60, 90),
       {{19, 0}, {30, 0.5}, {40, 0.8}, {50, 1}, {60, 0.5}, {90, 1.0 / 17}, {91, 0}}},
      {"Gaussian",
       Make(ShapeKind::Gaussian, 0, 40, 0, 50, 0, 60, 0.0, 1.0),
       {{39, 0}, {40, std::exp(-10.0 / 36)}, {50, 1.0}, {60, std::exp(-10.0 / 36)}, {61, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectSamples(c.Set, c.Expected);
  }
}

TEST_F(FuzzySetTest, SpikeWritesTheHighLevelIntoExactlyOneSample) {
  // The peak at 33.7 falls between two samples and is truncated to 33, so it is neither lost nor
  // drawn twice.
  const TFuzzySet spike = Make(ShapeKind::Spike, 0, 10, 0, 33.7, 0, 60, 0.0, 1.0);
  int highCount = 0;
  for (double sample : spike.Samples) highCount += sample == 1.0;
  EXPECT_EQ(highCount, 1);
  EXPECT_EQ(spike.Samples[33], 1.0);
}

TEST_F(FuzzySetTest, BellPeaksAtOneWhateverTheHighLevel) {
  const TFuzzySet bell = Make(ShapeKind::Bell, 0, 20, 40, 50, 60, 90, 0.0, 0.5);
  EXPECT_EQ(bell.Samples[50], 1.0);
}

TEST_F(FuzzySetTest, SampleJustBelowAFractionalStartBelongsToTheSegmentThatStartsThere) {
  const TFuzzySet triangle = Make(ShapeKind::Triangle, 0, 32.5, 0, 50, 0, 70);
  // Sample 32 is computed by the rising edge and lies slightly below the low level.
  EXPECT_NEAR(triangle.Samples[32], -0.5 / 17.5, Tolerance);
  // Samples are not clamped to the range between the two levels, so code reading them can meet a
  // slightly negative membership.
  EXPECT_LT(triangle.Samples[32], 0.0);
  EXPECT_EQ(triangle.Samples[31], 0.0);
  EXPECT_EQ(triangle.Samples[70], 0.0);
  EXPECT_EQ(triangle.Samples[71], 0.0);

  // With a fractional peak the falling edge overwrites the sample below it.
  const TFuzzySet peaked = Make(ShapeKind::Triangle, 0, 10, 0, 30.5, 0, 60);
  // The falling edge gives (60 - 30) / (60 - 30.5) = 30 / 29.5, a little above 1.
  EXPECT_NEAR(peaked.Samples[30], 1.0 + 0.5 / 29.5, Tolerance);
}

TEST_F(FuzzySetTest, NothingOutsideTheSupportAfterReshape) {
  // The loop relies on the kinds being consecutive integers from Empty to Gaussian; a kind
  // numbered after Gaussian would not be covered.
  for (int kind = ShapeKind::Empty; kind <= ShapeKind::Gaussian; ++kind) {
    for (int direction : {ShapeDirection::Rising, ShapeDirection::Falling}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " direction " << direction);
      // The fractional ends truncate to 12 and 80, so the samples that must be zero are 0 to 11
      // and 81 to 100. Sample 12 already belongs to the first segment and is left unchecked.
      TFuzzySet set = Make(kind, direction, 12.5, 20.25, 40.75, 60.5, 80.5, 0.25, 0.75);
      set.Samples.fill(0.5);  // stale values must not survive outside the support
      set.Reshape();
      for (int i = 0; i < 12; ++i) EXPECT_EQ(set.Samples[i], 0.0) << i;
      for (int i = 81; i <= 100; ++i) EXPECT_EQ(set.Samples[i], 0.0) << i;
    }
  }
}

TEST_F(FuzzySetTest, UnknownKindIsAllZeroAndUnknownDirectionKeepsTheBody) {
  // The block first fills the whole range with 1, so the zeros found later must come from Reshape.
  TFuzzySet unknown = Make(ShapeKind::Block, 0, 0, 0, 0, 0, 100);
  unknown.Kind = 11;
  unknown.Reshape();
  for (double sample : unknown.Samples) EXPECT_EQ(sample, 0.0);

  TFuzzySet ramp = Make(ShapeKind::Ramp, ShapeDirection::Rising, 20, 0, 0, 0, 60);
  // 0.5 serves as a marker: a redrawn rising ramp would hold 0 at sample 20 and 1 at sample 60, so
  // finding 0.5 there shows that the body was skipped.
  ramp.Samples.fill(0.5);
  ramp.Direction = 2;
  ramp.Reshape();
  EXPECT_EQ(ramp.Samples[19], 0.0);  // lead-in
  EXPECT_EQ(ramp.Samples[20], 0.5);  // body untouched
  EXPECT_EQ(ramp.Samples[60], 0.5);
  EXPECT_EQ(ramp.Samples[61], 0.0);  // tail
}

TEST_F(FuzzySetTest, ZeroWidthSegmentsStayFinite) {
  const TFuzzySet ramp = Make(ShapeKind::Ramp, ShapeDirection::Rising, 40, 0, 0, 0, 40);
  // Peak and end coincide at 40.5, so the falling edge has no width to divide by. The rising edge
  // would give 20 / 20.5, about 0.976, at sample 40, so the 1 expected there is not its value.
  const TFuzzySet triangle = Make(ShapeKind::Triangle, 0, 20, 0, 40.5, 0, 40.5);
  for (double sample : ramp.Samples) EXPECT_TRUE(std::isfinite(sample));
  for (double sample : triangle.Samples) EXPECT_TRUE(std::isfinite(sample));
  EXPECT_EQ(triangle.Samples[40], 1.0);
}

// Stands in for a drawing surface: it remembers the pen position and stores every line with both
// of its ends, so that a test can inspect the coordinates.
class TRecordingSink : public TLineSink {
 public:
  struct TLine {
    int X1, Y1, X2, Y2;
  };
  std::vector<TLine> Lines;
  int Refreshes = 0;
  void MoveTo(int x, int y) override {
    PenX = x;
    PenY = y;
  }
  void LineTo(int x, int y) override {
    // The line is stored before the pen moves; otherwise its start would equal its end.
    Lines.push_back({PenX, PenY, x, y});
    PenX = x;
    PenY = y;
  }
  void Refresh() override { ++Refreshes; }

 private:
  int PenX = 0;
  int PenY = 0;
};

TEST_F(FuzzySetTest, PaintDrawsOneSegmentPerPercentTopIsOne) {
  const TFuzzySet low = Make(ShapeKind::SCurve, ShapeDirection::Falling, 0, 0, 25, 0, 50);
  TRecordingSink sink;
  low.Paint(sink, 201, 104);
  ASSERT_EQ(sink.Lines.size(), 100u);
  EXPECT_EQ(sink.Refreshes, 1);
  // 201 div 100 = 2 pixels per percent; membership 1 at y = 0, 0 at y = 104.
  EXPECT_EQ(sink.Lines[0].X1, 0);
  EXPECT_EQ(sink.Lines[0].Y1, 0);
  EXPECT_EQ(sink.Lines[0].X2, 2);
  EXPECT_EQ(sink.Lines[10].X1, 20);
  // (1 - 0.92) * 104 = 8.32, truncated to 8.
  EXPECT_EQ(sink.Lines[10].Y1, static_cast<int>((1 - low.Samples[10]) * 104));  // 8
  EXPECT_EQ(sink.Lines[24].Y2, 52);
  EXPECT_EQ(sink.Lines[99].X2, 200);
  EXPECT_EQ(sink.Lines[99].Y2, 104);

  TRecordingSink narrow;
  low.Paint(narrow, 99, 50);  // 99 div 100 = 0: everything collapses onto x = 0
  for (const auto& line : narrow.Lines) EXPECT_EQ(line.X1 + line.X2, 0);
}

TEST_F(FuzzySetTest, CopyKeepsTheVariableAndEveryField) {
  TFuzzySet original = Make(ShapeKind::Triangle, 0, 10, 0, 50, 0, 90);
  // Alpha is not a constructor argument, so it is set by hand to show that the copy carries over
  // later changes too.
  original.Alpha = 0.25;
  const TFuzzySet copy(original);
  // The pointer is copied, not the variable, so both sets refer to the same Percent.
  EXPECT_EQ(copy.Variable, &Percent);
  EXPECT_EQ(copy.Name, "Term");
  EXPECT_EQ(copy.Samples, original.Samples);
  EXPECT_EQ(copy.P3, 50.0);
  EXPECT_EQ(copy.Alpha, 0.25);
}

}  // namespace
