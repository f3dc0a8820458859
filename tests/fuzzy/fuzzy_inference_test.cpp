/*
 * Tests fuzzy inference from its smallest parts up to whole rule bases. An input becomes a degree
 * in each premise, a predicate combines the degrees, a rule shapes a copy of its output term with
 * the result, and the controller composes those copies and turns them into one number.
 * InferenceTest supplies sets whose samples can be worked out by hand, and ControllerTest builds
 * on it with one input, one output and a small rule base. The shortcuts that do several steps at
 * once are held to exactly the same results as the longer route, without a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_controller.h"
#include "fuzzy/fuzzy_rule.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/fuzzy_variable.h"
#include "fuzzy/no_value.h"
#include "fuzzy/predicate.h"
#include "fuzzy/premise.h"

namespace {

// Room for the rounding of a few double operations on values around 1; results that must be exact
// are compared with EXPECT_EQ instead.
constexpr double Tolerance = 1e-12;

class InferenceTest : public ::testing::Test {
 protected:
  // Samples are numbered 0 to 100, so on this range a sample's index is also its value. The sets
  // keep a pointer to the variable, which therefore has to outlive them.
  TVariable Percent{"Percent", "", 0.0, 100.0};

  // A set whose membership is `level` over the whole range.
  TFuzzySet Level(double level) {
    // The last two arguments are the lowest and highest membership; a block spanning the whole
    // range puts every sample at the highest.
    return TFuzzySet(&Percent, "Level", ShapeKind::Block, 0, 0, 0, 0, 0, 100, 0.0, level);
  }
  // The feet stand at p1 and p5 and the peak at p3: Triangle(20, 50, 80) is 0 at 20, 1/3 at 30 and
  // 1 at 50.
  TFuzzySet Triangle(double p1, double p3, double p5) {
    return TFuzzySet(&Percent, "Triangle", ShapeKind::Triangle, 0, p1, 0, p3, 0, p5, 0.0, 1.0);
  }
  // A set with the given samples and every other sample 0.
  TFuzzySet WithSamples(const std::vector<std::pair<int, double>>& samples) {
    // Writing Samples directly leaves the levels and the P points as the constructor set them;
    // they follow the samples only after an operation that recomputes them.
    TFuzzySet set = Level(0.0);
    for (const auto& [index, value] : samples) set.Samples[index] = value;
    return set;
  }
  // The premise copies the set, so a local set may be passed. On a set from Level the starting
  // input of 50 does not matter, since every input gives the same degree.
  std::unique_ptr<TPremise> PremiseOn(const TFuzzySet& set) {
    return std::make_unique<TPremise>(&set, 50.0);
  }
};

TEST_F(InferenceTest, PremiseInputIsClampedAndStoredAsPercent) {
  TVariable degrees("Degrees", "", 10.0, 30.0);
  const TFuzzySet warm(&degrees, "Warm", ShapeKind::Ramp, ShapeDirection::Rising, 10, 0, 0, 0, 30,
                       0.0, 1.0);
  TPremise premise(&warm, 15.0);
  // 15 lies (15 - 10) / (30 - 10) = 0.25 of the way through the range, hence 25 percent.
  EXPECT_DOUBLE_EQ(premise.Input, 25.0);
  EXPECT_NE(premise.Set.get(), &warm);  // its own copy
  // 45 is above the range of 10 to 30 and -3 below it, so they are held at its two ends.
  premise.SetInput(45.0);
  EXPECT_EQ(premise.Input, 100.0);
  premise.SetInput(-3.0);
  EXPECT_EQ(premise.Input, 0.0);

  // Without a set there is no variable to scale by: the 40 is dropped, and the degree is 0 rather
  // than NoValue.
  TPremise empty(nullptr, 40.0);
  EXPECT_EQ(empty.Input, 0.0);
  EXPECT_EQ(empty.Degree(), 0.0);
}

TEST_F(InferenceTest, WholeNumberInputsReadTheirOwnSample) {
  // In plain double arithmetic 29 / 100 * 100 lies just below 29 and would read sample 28.
  TFuzzySet distinct = Level(0.0);
  // Each sample holds its own index, so the degree tells which sample was read.
  for (int i = 0; i <= 100; ++i) distinct.Samples[i] = i;
  TPremise premise(&distinct, 0.0);
  for (int value = 0; value <= 100; ++value) {
    premise.SetInput(value);
    EXPECT_EQ(premise.Degree(), value) << value;
  }
}

TEST_F(InferenceTest, AggregationTableForDegreesPointThreeAndPointSix) {
  struct TRow {
    int Code;
    double And;
    double Or;
  };
  // Mean gives 0.45 for And, the plain average, but 0.5 for Or; MeanSquare and MeanRoot are the
  // square and the root of those two. Product gives 0.3 * 0.6 = 0.18 for And and 0.3 + 0.6 - 0.18
  // = 0.72 for Or. BoundedSum holds 0.3 + 0.6 - 1 at 0 for And, and 0.9 stays under its cap of 1
  // for Or.
  const std::vector<TRow> rows = {
      {Aggregation::Zadeh, 0.3, 0.6},
      {Aggregation::Mean, 0.45, 0.5},
      {Aggregation::MeanSquare, 0.2025, 0.25},
      {Aggregation::MeanRoot, std::sqrt(0.45), std::sqrt(0.5)},
      {Aggregation::Product, 0.18, 0.72},
      {Aggregation::BoundedSum, 0.0, 0.9},
      {17, 0.3, 0.3},  // an unknown code leaves the first degree
  };
  const TFuzzySet low = Level(0.3);
  const TFuzzySet high = Level(0.6);
  for (int connective : {Connective::And, Connective::Or}) {
    // One predicate serves all the rows, so Evaluate must not change the premises or connectives
    // it reads.
    TPredicate predicate;
    predicate.AddPremise(PremiseOn(low));
    predicate.AddConnective(connective);
    predicate.AddPremise(PremiseOn(high));
    for (const auto& row : rows) {
      const double expected = connective == Connective::And ? row.And : row.Or;
      EXPECT_NEAR(predicate.Evaluate(row.Code), expected, Tolerance)
          << "code " << row.Code << " connective " << connective;
    }
  }
  EXPECT_NEAR(0.6708, std::sqrt(0.45), 1e-4);
}

TEST_F(InferenceTest, PremisesCombineLeftToRightAndUnsetConnectivesSkip) {
  const TFuzzySet one = Level(1.0);
  const TFuzzySet zero = Level(0.0);
  TPredicate predicate;
  // Left to right this is min(max(1, 0), 0) = 0. With And taken first it would be max(1, min(0,
  // 0)) = 1, so the result tells the two orders apart.
  predicate.AddPremise(PremiseOn(one));
  predicate.AddConnective(Connective::Or);
  predicate.AddPremise(PremiseOn(zero));
  predicate.AddConnective(Connective::And);
  predicate.AddPremise(PremiseOn(zero));
  // (1 OR 0) AND 0: no precedence of AND over OR.
  EXPECT_EQ(predicate.Evaluate(Aggregation::Zadeh), 0.0);

  TPredicate skipping;
  skipping.AddPremise(PremiseOn(one));
  skipping.AddPremise(PremiseOn(zero));  // connective 0 stays unset: premise skipped
  // An unset connective does not fall back to And, which would give 0 here.
  EXPECT_EQ(skipping.Evaluate(Aggregation::Zadeh), 1.0);

  // No premises means NoValue, not degree 0, so a caller has to tell the two apart.
  TPredicate empty;
  EXPECT_EQ(empty.Evaluate(Aggregation::Zadeh), NoValue);
}

TEST_F(InferenceTest, SlotArraysIgnoreAdditionsWhenFull) {
  const TFuzzySet one = Level(1.0);
  TPredicate predicate;
  for (int k = 0; k < TPredicate::PremiseCapacity; ++k)
    EXPECT_TRUE(predicate.AddPremise(PremiseOn(one)));
  EXPECT_FALSE(predicate.AddPremise(PremiseOn(one)));
  // Connectives have a capacity of their own. The And added after this loop finds no free slot and
  // must not overwrite an Or.
  for (int k = 0; k < TPredicate::ConnectiveCapacity; ++k) predicate.AddConnective(Connective::Or);
  predicate.AddConnective(Connective::And);
  for (int code : predicate.Connectives) EXPECT_EQ(code, Connective::Or);
  predicate.ResetConnectives();
  for (int code : predicate.Connectives) EXPECT_EQ(code, Connective::None);
  predicate.ClearPremises();
  EXPECT_EQ(predicate.Evaluate(Aggregation::Zadeh), NoValue);

  TFuzzyController controller;
  std::vector<std::unique_ptr<TFuzzyRule>> rules;
  std::vector<std::unique_ptr<TVariable>> variables;
  // The loop runs one past the capacity, so the last rule and the last variable must be refused.
  // The indices 15 and 16 below rely on a capacity of 16.
  for (int k = 0; k <= TFuzzyController::RuleCapacity; ++k) {
    rules.push_back(std::make_unique<TFuzzyRule>(0.0, 1.0));
    variables.push_back(std::make_unique<TVariable>("V", "", 0.0, 100.0));
    // The controller stores plain pointers and does not own what it is given; the two vectors keep
    // the objects alive.
    controller.AddRule(rules.back().get());
    controller.AddInput(variables.back().get());
  }
  EXPECT_EQ(controller.Rules[15], rules[15].get());
  EXPECT_EQ(controller.Inputs[15], variables[15].get());
  for (auto* rule : controller.Rules) EXPECT_NE(rule, rules[16].get());
  for (auto* input : controller.Inputs) EXPECT_NE(input, variables[16].get());
  controller.ClearRules();
  controller.ClearInputs();
  EXPECT_EQ(controller.Rules[0], nullptr);
  EXPECT_EQ(controller.Inputs[0], nullptr);
}

TEST_F(InferenceTest, ClipTruncatesAndRecomputesTheLevels) {
  TFuzzySet triangle = Triangle(20, 50, 80);
  // Only samples above 0.5 change: the peak drops from 1 to 0.5, while sample 30, at (30 - 20) /
  // 30 = 1/3, stays.
  triangle.Clip(0.5);
  EXPECT_EQ(triangle.HighLevel, 0.5);
  EXPECT_EQ(triangle.LowLevel, 0.0);
  EXPECT_EQ(triangle.Samples[50], 0.5);
  EXPECT_NEAR(triangle.Samples[30], 1.0 / 3, Tolerance);

  TFuzzySet raised = Level(0.8);
  // The clip level is above every sample, so nothing is cut, yet the levels are still taken anew
  // from the samples: both become 0.8, not 0.9.
  raised.Clip(0.9);
  EXPECT_EQ(raised.LowLevel, 0.8);
  EXPECT_EQ(raised.HighLevel, 0.8);
}

TEST_F(InferenceTest, ScaleByMultipliesNonZeroSamplesAndTheLevels) {
  TFuzzySet triangle = Triangle(20, 50, 80);
  triangle.LowLevel = 0.2;  // scaled, not recomputed
  // Sample 35 goes from (35 - 20) / 30 = 0.5 to 0.25. LowLevel goes from 0.2 to 0.1, where a
  // recomputation would have found 0.
  triangle.ScaleBy(0.5);
  EXPECT_EQ(triangle.Samples[50], 0.5);
  EXPECT_NEAR(triangle.Samples[35], 0.25, Tolerance);
  EXPECT_EQ(triangle.Samples[10], 0.0);
  EXPECT_EQ(triangle.LowLevel, 0.1);
  EXPECT_EQ(triangle.HighLevel, 0.5);
}

TEST_F(InferenceTest, StrongAlphaCutRemovesTheLevelItselfWeakKeepsIt) {
  // One sample lies under the alpha of 0.05, two exactly on it and one above, so the two cuts
  // differ just at 20 and 40.
  TFuzzySet strong = WithSamples({{10, 0.04}, {20, 0.05}, {30, 0.5}, {40, 0.05}});
  strong.Alpha = 0.05;
  // Copied after Alpha is set, so both sets are cut at the same level.
  TFuzzySet weak = strong;
  strong.ApplyAlphaCut(AlphaCut::Strong);
  weak.ApplyAlphaCut(AlphaCut::Weak);

  EXPECT_EQ(strong.Samples[20], 0.0);
  EXPECT_EQ(strong.Samples[40], 0.0);
  // P1 and P5 move to the first and last sample that survive. Here only 30 does, so they meet.
  EXPECT_EQ(strong.P1, 30.0);
  EXPECT_EQ(strong.P5, 30.0);
  EXPECT_EQ(strong.LowLevel, 0.0);
  EXPECT_EQ(strong.HighLevel, 0.5);

  EXPECT_EQ(weak.Samples[10], 0.0);
  EXPECT_EQ(weak.Samples[20], 0.05);
  EXPECT_EQ(weak.P1, 20.0);
  EXPECT_EQ(weak.P5, 40.0);

  TFuzzySet empty = WithSamples({{50, 0.3}});
  // 0.3 is under the alpha of 0.5, so nothing survives and there is no first or last sample to
  // report.
  empty.Alpha = 0.5;
  empty.ApplyAlphaCut(AlphaCut::Strong);
  EXPECT_EQ(empty.P1, NoValue);
  EXPECT_EQ(empty.P5, NoValue);
  EXPECT_EQ(empty.HighLevel, 0.0);
}

TEST_F(InferenceTest, CompositionTable) {
  struct TRow {
    int Code;
    double Value;  // f(0.3, 0.6)
  };
  // The values match the Or column of the aggregation table, applied sample by sample.
  const std::vector<TRow> rows = {
      {Composition::Zadeh, 0.6},
      {Composition::Mean, 0.5},
      {Composition::MeanSquare, 0.25},
      {Composition::MeanRoot, std::sqrt(0.5)},
      {Composition::Product, 0.72},
      {Composition::BoundedSum, 0.9},
      {9, 0.3},  // an unknown code returns the unchanged copy
  };
  const TFuzzySet a = Level(0.3);
  const TFuzzySet b = Level(0.6);
  for (const auto& row : rows) {
    const auto composed = a.Compose(b, row.Code);
    EXPECT_NEAR(composed->Samples[0], row.Value, Tolerance) << row.Code;
    EXPECT_NEAR(composed->Samples[100], row.Value, Tolerance) << row.Code;
    // The levels must follow the composed samples; those copied from the first set would still say
    // 0.3.
    EXPECT_NEAR(composed->HighLevel, row.Value, Tolerance) << "levels of " << row.Code;
  }
  // 0.7 + 0.6 = 1.3 is capped at 1, while the product form gives 0.7 + 0.6 - 0.42 = 0.88 and needs
  // no cap.
  EXPECT_EQ(Level(0.7).Compose(Level(0.6), Composition::BoundedSum)->Samples[40], 1.0);
  EXPECT_NEAR(Level(0.7).Compose(Level(0.6), Composition::Product)->Samples[40], 0.88, Tolerance);
  EXPECT_EQ(a.Compose(b, Composition::Zadeh)->Variable, &Percent);
}

TEST_F(InferenceTest, Defuzzifications) {
  TFuzzySet triangle = Triangle(20, 40, 60);
  // A symmetric triangle balances at its peak. The tolerance is wider because the centroid adds up
  // rounding over all the samples.
  EXPECT_NEAR(triangle.Defuzzify(Defuzzification::Centroid), 40.0, 1e-9);

  // The edges are the first and last sample at the highest membership, 20 and 60; sample 10 at 0.2
  // does not count. MaximumHeight takes their midpoint, (20 + 60) / 2 = 40.
  TFuzzySet plateau = WithSamples({{20, 0.7}, {30, 0.7}, {40, 0.7}, {60, 0.7}, {10, 0.2}});
  EXPECT_EQ(plateau.Defuzzify(Defuzzification::NearEdge), 20.0);
  EXPECT_EQ(plateau.Defuzzify(Defuzzification::FarEdge), 60.0);
  EXPECT_EQ(plateau.Defuzzify(Defuzzification::MaximumHeight), 40.0);  // sample 40 is a maximum
  // The set was built with a high level of 0, so defuzzifying has brought the levels in line with
  // the samples.
  EXPECT_EQ(plateau.HighLevel, 0.7);
  EXPECT_EQ(plateau.LowLevel, 0.0);

  TFuzzySet twoPeaks = WithSamples({{20, 0.9}, {40, 0.5}, {60, 0.9}});
  // The midpoint 40 holds only 0.5 and is no maximum, so the near edge is returned instead.
  EXPECT_EQ(twoPeaks.Defuzzify(Defuzzification::MaximumHeight), 20.0);

  TFuzzySet oddPeaks = WithSamples({{20, 0.9}, {21, 0.9}});
  // The midpoint of two neighbouring maxima may fall between samples and is not rounded.
  EXPECT_EQ(oddPeaks.Defuzzify(Defuzzification::MaximumHeight), 20.5);

  TVariable degrees("Degrees", "", 10.0, 30.0);
  TFuzzySet scaled(&degrees, "Warm", ShapeKind::Triangle, 0, 10, 0, 20, 0, 30, 0.0, 1.0);
  // The peak is at sample 50, and the result is converted back to the variable's own units: 10 +
  // 0.5 * (30 - 10) = 20.
  EXPECT_NEAR(scaled.Defuzzify(Defuzzification::NearEdge), 20.0, Tolerance);
}

TEST_F(InferenceTest, AllZeroSetDefuzzifies) {
  TFuzzySet zero = Triangle(20, 35, 60);
  // With every sample at 0 the centroid has no weight to divide by and falls back to P3. For the
  // others each sample equals the maximum of 0, so the edges are 0 and 100 and the midpoint is 50.
  zero.Clip(0.0);
  EXPECT_EQ(zero.Defuzzify(Defuzzification::Centroid), 35.0);  // P3
  EXPECT_EQ(zero.Defuzzify(Defuzzification::NearEdge), 0.0);
  EXPECT_EQ(zero.Defuzzify(Defuzzification::FarEdge), 100.0);
  EXPECT_EQ(zero.Defuzzify(Defuzzification::MaximumHeight), 50.0);
}

// Builds rules "IF input IS premiseSet THEN output IS outputSet" on one shared input.
class ControllerTest : public InferenceTest {
 protected:
  TVariable Input{"Input", "", 0.0, 100.0};
  TVariable Output{"Output", "", 0.0, 100.0};
  // Owns the rules, since the controller only points to them. Empty the controller's slots before
  // clearing this vector.
  std::vector<std::unique_ptr<TFuzzyRule>> Rules;
  TFuzzyController Controller;

  void SetUp() override {
    // Low falls from 1 to 0 as High rises from 0 to 1, so an input of 25 gives degrees of 0.75 and
    // 0.25. The output terms do not overlap, so each rule's share of a composed set can be read
    // off at its own peak, 20 or 80.
    Input.AddSet(std::make_unique<TFuzzySet>(&Input, "Low", ShapeKind::Ramp,
                                             ShapeDirection::Falling, 0, 0, 0, 0, 100, 0.0, 1.0));
    Input.AddSet(std::make_unique<TFuzzySet>(&Input, "High", ShapeKind::Ramp,
                                             ShapeDirection::Rising, 0, 0, 0, 0, 100, 0.0, 1.0));
    Output.AddSet(std::make_unique<TFuzzySet>(&Output, "Left", ShapeKind::Triangle, 0, 0, 0, 20, 0,
                                              40, 0.0, 1.0));
    Output.AddSet(std::make_unique<TFuzzySet>(&Output, "Right", ShapeKind::Triangle, 0, 60, 0, 80,
                                              0, 100, 0.0, 1.0));
    Controller.AddInput(&Input);
    Controller.SetOutput(&Output);
  }

  // A negative inputTerm leaves the predicate without premises, and a negative outputTerm gives a
  // consequent without a set. The pointer returned stays valid as long as Rules holds the rule.
  TFuzzyRule* AddRule(int inputTerm, int outputTerm, double alpha = 0.0, double weight = 1.0) {
    Rules.push_back(std::make_unique<TFuzzyRule>(alpha, weight));
    TFuzzyRule* rule = Rules.back().get();
    if (inputTerm >= 0)
      rule->Predicate->AddPremise(std::make_unique<TPremise>(Input.Sets[inputTerm].get(), 0.0));
    rule->Consequent->SetPremise(
        std::make_unique<TPremise>(outputTerm >= 0 ? Output.Sets[outputTerm].get() : nullptr, 0));
    Controller.AddRule(rule);
    return rule;
  }

  void SetInput(double value) {
    // Each premise keeps an input of its own, starting at 0 here, so call this after the rules are
    // added. Rules without a premise are passed over.
    for (auto& rule : Rules)
      if (rule->Predicate->Premises[0]) rule->Predicate->Premises[0]->SetInput(value);
  }
};

TEST_F(ControllerTest, FiringTruncatesOrScalesThenCutsAndWeights) {
  TFuzzyRule* rule = AddRule(1, 1, 0.3, 0.5);
  SetInput(80);
  const TFuzzySet* truncated =
      rule->Fire(Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong);
  // Fire hands out the rule's own Result, so the truncated set has to be checked before the rule
  // is fired again.
  ASSERT_EQ(truncated, rule->Result.get());
  EXPECT_NEAR(truncated->Samples[80], 0.4, Tolerance);    // min(1, 0.8) * 0.5
  EXPECT_EQ(truncated->Samples[65], 0.0);                 // 0.25 is cut away before weighting
  // The weighted 0.175 is below the alpha of 0.3 and would be lost if the weight came before the
  // cut.
  EXPECT_NEAR(truncated->Samples[67], 0.175, Tolerance);  // 0.35 * 0.5
  EXPECT_EQ(truncated->Alpha, 0.3);
  // Samples 66 and 94 stand at 0.3, the alpha itself, and the strong cut removes them, leaving 67
  // to 93.
  EXPECT_EQ(truncated->P1, 67.0);
  EXPECT_EQ(truncated->P5, 93.0);

  const TFuzzySet* scaled = rule->Fire(Aggregation::Zadeh, Correlation::Scale, AlphaCut::Strong);
  EXPECT_NEAR(scaled->Samples[80], 0.4, Tolerance);  // 1 * 0.8 * 0.5
  EXPECT_NEAR(scaled->Samples[70], 0.2, Tolerance);  // 0.5 * 0.8 * 0.5
  EXPECT_EQ(Output.Sets[1]->Samples[80], 1.0);       // the term itself is untouched
}

TEST_F(ControllerTest, RuleWithoutPremisesContributesAnAllZeroSet) {
  TFuzzyRule* rule = AddRule(-1, 1);
  // The predicate evaluates to NoValue, yet the rule still yields a set rather than null, unlike a
  // rule without an output term.
  const TFuzzySet* result = rule->Fire(Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Weak);
  for (double sample : result->Samples) EXPECT_EQ(sample, 0.0);
  EXPECT_EQ(result->P1, NoValue);
}

TEST_F(ControllerTest, InferComposesTheRulesAndEvaluateDefuzzifies) {
  AddRule(0, 0);
  AddRule(1, 1);
  SetInput(25);  // Low 0.75, High 0.25
  // Infer ends with the composed set, so the defuzzification operator can be left out.
  const auto composed = Controller.Infer(TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate,
                                                         AlphaCut::Strong, Composition::Zadeh});
  ASSERT_NE(composed, nullptr);
  EXPECT_NEAR(composed->Samples[20], 0.75, Tolerance);
  EXPECT_NEAR(composed->Samples[80], 0.25, Tolerance);
  EXPECT_EQ(composed->Samples[50], 0.0);
  EXPECT_EQ(composed->Name, "Left");  // a copy of the first rule's result
  // Left is truncated at 0.75, which its sides reach at 0.75 * 20 = 15 and 40 - 15 = 25. Right
  // reaches only 0.25 and has no part in the maximum.
  EXPECT_EQ(Controller.Evaluate(TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate,
                                                AlphaCut::Strong, Composition::Zadeh,
                                                Defuzzification::NearEdge}),
            15.0);
  EXPECT_EQ(Controller.Evaluate(TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate,
                                                AlphaCut::Strong, Composition::Zadeh,
                                                Defuzzification::FarEdge}),
            25.0);
  const double centroid = Controller.Evaluate(
      TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                      Composition::Zadeh, Defuzzification::Centroid});
  // Evaluate must equal Infer followed by Defuzzify. Right pulls the centroid above 20, but Left
  // is the heavier and keeps it under 50.
  EXPECT_NEAR(centroid, composed->Defuzzify(Defuzzification::Centroid), Tolerance);
  EXPECT_GT(centroid, 20.0);
  EXPECT_LT(centroid, 50.0);
}

TEST_F(ControllerTest, NothingToInfer) {
  // With no rules Infer has no set to return, and Evaluate reports that as NoValue rather than as
  // an output of 0.
  EXPECT_EQ(Controller.Infer(TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate,
                                             AlphaCut::Strong, Composition::Zadeh}),
            nullptr);
  EXPECT_EQ(Controller.Evaluate(TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate,
                                                AlphaCut::Strong, Composition::Zadeh,
                                                Defuzzification::Centroid}),
            NoValue);
  AddRule(0, -1);  // a first rule without an output term yields no result
  // This rule is complete, but composition starts from the first rule's result and does not look
  // further for one to start with.
  AddRule(1, 1);
  EXPECT_EQ(Controller.Evaluate(TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate,
                                                AlphaCut::Strong, Composition::Zadeh,
                                                Defuzzification::Centroid}),
            NoValue);
}

TEST_F(ControllerTest, CompositionStopsAtTheFirstRuleWithoutResult) {
  AddRule(0, 0);
  AddRule(1, -1);
  AddRule(1, 1);
  // High is 0.25 at this input, so sample 80 would be 0.25 if the third rule were composed.
  SetInput(25);
  const auto composed = Controller.Infer(TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate,
                                                         AlphaCut::Strong, Composition::Zadeh});
  ASSERT_NE(composed, nullptr);
  EXPECT_EQ(composed->Samples[80], 0.0);  // the third rule is not composed
  EXPECT_NE(Rules[2]->Result, nullptr);   // though it fired
}

// Every field of two sets, the numbers bit for bit.
bool SameBits(const TFuzzySet& a, const TFuzzySet& b) {
  // Compares the memory from Kind through Alpha in one go, so it depends on the order in which
  // TFuzzySet declares its fields: a number declared outside that stretch would go unchecked.
  // Unlike ==, memcmp tells -0.0 from 0.0. Variable and Name are compared apart because a string's
  // bytes do not stand for its text.
  const auto* aFrom = reinterpret_cast<const char*>(&a.Kind);
  const auto* aTo = reinterpret_cast<const char*>(&a.Alpha + 1);
  return a.Variable == b.Variable && a.Name == b.Name &&
         std::memcmp(aFrom, &b.Kind, static_cast<std::size_t>(aTo - aFrom)) == 0;
}

// The fast route composes exactly the full route's set, for the codes it takes and for those
// and the rules it leaves to the full route: a weight, a negative alpha, a rule without
// premises (degree NoValue), one without an output term (composition stops there), terms above
// 1, with small samples (below 2^-10), negative samples or a negative zero.
TEST_F(ControllerTest, FastRouteComposesAsTheFullRoute) {
  // SetUp has already added Left and Right as terms 0 and 1, so these three become 2, 3 and 4, the
  // numbers used in the cases below.
  Output.AddSet(std::make_unique<TFuzzySet>(
      WithSamples({{30, 1.25}, {31, 0.0009}, {32, 0.6}, {33, 0.0001}, {70, 0.5}})));
  Output.AddSet(std::make_unique<TFuzzySet>(WithSamples({{50, -0.0}, {51, 0.4}})));
  Output.AddSet(std::make_unique<TFuzzySet>(
      WithSamples({{10, -0.02}, {11, 0.0004}, {12, 0.9}, {69, 0.0005}, {70, 0.7}})));
  struct TRuleCase {
    // Input and Output are term indices as AddRule takes them, with -1 for none.
    int Input;
    int Output;
    double Alpha;
    double Weight;
  };
  const std::vector<std::vector<TRuleCase>> cases = {
      {{0, 0, 0, 1}, {1, 1, 0, 1}},   {{0, 2, 0, 1}, {1, 4, 0.05, 1}, {0, 1, 0, 1}, {1, 2, 0, 1}},
      {{1, 0, 0, 0.5}, {0, 1, 0, 1}}, {{0, 0, -0.1, 1}, {1, 1, 0, 1}},
      {{-1, 1, 0, 1}, {0, 0, 0, 1}},  {{0, 0, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}},
      {{0, 3, 0, 1}, {1, 2, 0, 1}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    // The controller lets go of its pointers before the rules they point to are destroyed.
    Controller.ClearRules();
    Rules.clear();
    for (const TRuleCase& rule : cases[c])
      AddRule(rule.Input, rule.Output, rule.Alpha, rule.Weight);
    // The ends give degrees of exactly 0 and 1, 3 and 97 give one very small degree, and 50 makes
    // both rules equally strong.
    for (double input : {0.0, 3.0, 25.0, 50.0, 97.0, 100.0}) {
      SetInput(input);
      for (int aggregation : {Aggregation::Zadeh, Aggregation::Product, Aggregation::MeanRoot})
        for (int correlation : {Correlation::Truncate, Correlation::Scale})
          for (int cut : {AlphaCut::Strong, AlphaCut::Weak, 3})
            for (int composition :
                 {Composition::Zadeh, Composition::BoundedSum, Composition::Mean}) {
              // New sets for each combination, so nothing left over from an earlier one can hide a
              // difference.
              TFuzzySet fast;
              TFuzzySet full;
              const bool fastInferred = Controller.InferFastInto(
                  fast, TFuzzyOperators{aggregation, correlation, cut, composition});
              const bool fullInferred = Controller.InferInto(
                  full, TFuzzyOperators{aggregation, correlation, cut, composition});
              // Both routes must also agree on whether there is a result at all before their sets
              // are worth comparing.
              ASSERT_EQ(fastInferred, fullInferred) << "case " << c;
              EXPECT_TRUE(SameBits(fast, full))
                  << "case " << c << " input " << input << " codes " << aggregation << " "
                  << correlation << " " << cut << " " << composition;
            }
    }
  }
}

}  // namespace

namespace {

// Firing shapes its copy in one pass; it must give exactly what the separate steps give.
TEST_F(InferenceTest, FiringInOnePassEqualsTheSeparateSteps) {
  // The terms cover a plain shape, one whose lowest level is above 0, one with a negative sample
  // and a sample exactly at an alpha, and one that is 0 throughout.
  std::vector<TFuzzySet> terms = {
      Triangle(20, 50, 80),
      TFuzzySet(&Percent, "S", ShapeKind::SCurve, ShapeDirection::Rising, 12.5, 0, 40.25, 0, 90,
                0.1, 0.9),
      WithSamples({{0, 1.0}, {10, 0.05}, {20, -0.02}, {30, 0.3}, {100, 0.6}}),
      Level(0.0),
  };
  // NoValue is included because a predicate without premises hands it on as the degree; 0.05 and
  // 0.3 also occur as alphas, which puts clipped samples exactly on the cut.
  const double degrees[] = {0.0, 0.05, 0.3, 0.7, 1.0, NoValue};
  const double alphas[] = {0.0, 0.05, 0.3};
  const double weights[] = {1.0, 0.5};
  for (const TFuzzySet& term : terms) {
    for (double degree : degrees) {
      // 5 is neither Truncate nor Scale, so the term goes on to the cut unchanged.
      for (int correlation : {Correlation::Truncate, Correlation::Scale, 5}) {
        for (double alpha : alphas) {
          for (int alphaCut : {AlphaCut::Strong, AlphaCut::Weak, 3}) {
            for (double weight : weights) {
              TFuzzySet stepwise = term;
              // The order matters: correlate, set the alpha, cut, then weight. The cut must see
              // the samples before the weight lowers them.
              if (correlation == Correlation::Truncate) stepwise.Clip(degree);
              if (correlation == Correlation::Scale) stepwise.ScaleBy(degree);
              stepwise.Alpha = alpha;
              stepwise.ApplyAlphaCut(alphaCut);
              stepwise.ScaleBy(weight);

              // Starts out as an unrelated set, so any field that AssignFiring fails to overwrite
              // shows up as a difference.
              TFuzzySet fused = Level(0.5);
              fused.AssignFiring(term, degree, correlation, alpha, alphaCut, weight);
              SCOPED_TRACE(testing::Message()
                           << term.Name << " degree " << degree << " corr " << correlation
                           << " alpha " << alpha << " cut " << alphaCut << " weight " << weight);
              // Fatal checks stop at the first of the 4 * 6 * 3 * 3 * 3 * 2 = 1296 combinations
              // that differs, and the trace above names it.
              ASSERT_EQ(fused.Samples, stepwise.Samples);
              ASSERT_EQ(fused.LowLevel, stepwise.LowLevel);
              ASSERT_EQ(fused.HighLevel, stepwise.HighLevel);
              ASSERT_EQ(fused.P1, stepwise.P1);
              ASSERT_EQ(fused.P5, stepwise.P5);
              ASSERT_EQ(fused.P3, stepwise.P3);
              ASSERT_EQ(fused.Alpha, stepwise.Alpha);
              ASSERT_EQ(fused.Name, stepwise.Name);
              ASSERT_EQ(fused.Variable, stepwise.Variable);
            }
          }
        }
      }
    }
  }
}

}  // namespace
