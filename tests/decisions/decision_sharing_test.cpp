// Decision models share the variables and terms of equal centres; a change to one model's
// centres or rules builds that model anew and leaves every other model as it was.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/fuzzy_variable.h"

namespace {

// Stage-1 results over a few inputs, with the decision's codes.
std::array<double, 5> AttractionSamples(TMigrationFC& model) {
  std::array<double, 5> results{};
  const double inputs[5][2] = {{80, 20}, {100, 0}, {60, 40}, {35, 10}, {90, 55}};
  for (int k = 0; k < 5; ++k)
    results[k] = model.EvaluateAttraction(
        0, inputs[k][0], inputs[k][1],
        TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                        Composition::BoundedSum, Defuzzification::NearEdge});
  return results;
}

TEST(DecisionSharing, EqualCentresShareVariablesAndPremisesShareTerms) {
  TMigrationFC first(nullptr);
  TMigrationFC second(nullptr);
  ASSERT_EQ(first.Variables.size(), second.Variables.size());
  for (std::size_t k = 0; k < first.Variables.size(); ++k)
    EXPECT_EQ(first.Variables[k], second.Variables[k]) << first.Variables[k]->Name;
  // Rule 5 of stage 1 is "Medium AND High THEN Low": its premises hold the variables' terms.
  const TFuzzyRule& rule = *first.AttractionController->Rules[5];
  EXPECT_EQ(rule.Predicate->Premises[0]->Set, first.AttractionController->Inputs[0]->Sets[1]);
  EXPECT_EQ(rule.Predicate->Premises[1]->Set, first.AttractionController->Inputs[1]->Sets[2]);
  EXPECT_EQ(rule.Consequent->Premise->Set, first.AttractionController->Output->Sets[0]);
  // The two models' inputs are their own, though their terms are one.
  first.EvaluateAttraction(
      0, 70, 30,
      TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                      Composition::BoundedSum, Defuzzification::NearEdge});
  second.EvaluateAttraction(
      0, 10, 90,
      TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                      Composition::BoundedSum, Defuzzification::NearEdge});
  EXPECT_EQ(rule.Predicate->Premises[0]->Input, 70.0);
  EXPECT_EQ(second.AttractionController->Rules[5]->Predicate->Premises[0]->Input, 10.0);
}

TEST(DecisionSharing, ChangingOneModelLeavesTheOthersAsTheyWere) {
  TMigrationFC edited(nullptr);
  TMigrationFC other(nullptr);
  const std::array<double, 5> before = AttractionSamples(other);
  const TVariable* remoteDemand = other.AttractionController->Inputs[0];
  const std::array<double, TFuzzySet::SampleCount> lowSamples = remoteDemand->Sets[0]->Samples;

  edited.SetCentre(TMigrationCentre::RemoteDemand, 70);
  edited.SetCentre(TMigrationCentre::RemoteAttraction, 30);
  edited.SetOutputTerm(1, 6, 0);  // High remote, low local: Low
  edited.SetA4(1.5);

  EXPECT_NE(edited.AttractionController->Inputs[0], remoteDemand);
  EXPECT_EQ(edited.AttractionController->Inputs[0]->Sets[2]->Samples[70], 0.0);
  EXPECT_GT(edited.AttractionController->Inputs[0]->Sets[2]->Samples[71], 0.0);
  EXPECT_NE(AttractionSamples(edited), before);

  EXPECT_EQ(other.AttractionController->Inputs[0], remoteDemand);
  EXPECT_EQ(remoteDemand->Sets[0]->Samples, lowSamples);
  EXPECT_EQ(other.RuleTable, TMigrationFC::DefaultRuleTable());
  EXPECT_EQ(other.A4, 0.33);
  EXPECT_EQ(AttractionSamples(other), before);

  // Moving the centre back shares the other model's variable again.
  edited.SetCentre(TMigrationCentre::RemoteDemand, 50);
  EXPECT_EQ(edited.AttractionController->Inputs[0], remoteDemand);
}

TEST(DecisionSharing, TermsOutliveTheModelThatBuiltThemWhileOthersHoldThem) {
  auto first = std::make_unique<TReplicationFC>(nullptr);
  TReplicationFC second(nullptr);
  const TVariable* force = second.ForceController->Output;
  first.reset();
  EXPECT_EQ(force->Sets[4]->Name, "VeryHigh");
  TReplicationFC third(nullptr);
  EXPECT_EQ(third.ForceController->Output, force);
}

}  // namespace
