/*
 * Checks how the fuzzy controllers of the two decision models are built and altered, without a
 * network or a fragment. The first tests place terms on bare variables and compare the curve
 * points and samples. The later ones build whole models on a null fragment, follow the wiring from
 * stage to stage, then change a centre or a rule conclusion and look for the effect in the terms,
 * the stored sets or the results. Attraction 72 for demands 80 and 20 is the reference value that
 * the migration tests share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_terms.h"
#include "fuzzy/fuzzy_variable.h"
#include "fuzzy/no_value.h"

namespace {

// Allows for rounding in computed curve points. Samples at a peak or outside a curve are mostly
// compared exactly instead, since they have to be plain 0 or 1.
constexpr double Tolerance = 1e-9;

// Recovers d0 to d4 from the curve points: the outer sets supply d0, d1 and d4 through P1 and P5,
// while d2 and d3 are the middle points P3 of Medium and High. It indexes five sets without
// checking, so the variable must have been through AddFiveTerms.
std::vector<double> Breakpoints(const TVariable& variable) {
  // VeryLow runs d0..d1, Low d0..d2, Medium d1..d3, High d2..d4, VeryHigh d3..d4.
  return {variable.Sets[0]->P1, variable.Sets[0]->P5, variable.Sets[2]->P3, variable.Sets[3]->P3,
          variable.Sets[4]->P5};
}

TEST(TermConstruction, FiveTermsNarrowTowardsTheTopForHighCentres) {
  TVariable force("MigrationForce", "", 0, 100);
  AddFiveTerms(force, 75);
  ASSERT_EQ(force.SetCount(), 5);
  const std::vector<std::string> names = {"VeryLow", "Low", "Medium", "High", "VeryHigh"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(force.Sets[k]->Name, names[k]);
  // The gaps are 67.5, 22.5, 7.5 and 2.5, each a third of the one before. The ratio follows from
  // the centre: 75 / (100 - 75) = 3.
  const std::vector<double> expected = {0, 67.5, 90, 97.5, 100};
  const std::vector<double> actual = Breakpoints(force);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(actual[k], expected[k], Tolerance) << k;
  EXPECT_EQ(force.Sets[0]->Kind, ShapeKind::SCurve);
  EXPECT_EQ(force.Sets[0]->Direction, ShapeDirection::Falling);
  EXPECT_EQ(force.Sets[4]->Direction, ShapeDirection::Rising);
  EXPECT_EQ(force.Sets[2]->Kind, ShapeKind::PiCurve);
  // Low has its middle at d1 = 67.5, and P2 lies halfway between 0 and that point.
  EXPECT_NEAR(force.Sets[1]->P2, 33.75, Tolerance);  // m0

  TVariable replication("ReplicationForce", "", 0, 100);
  AddFiveTerms(replication, 55);
  // These values are rounded to two decimals, hence the wider tolerance of 0.005 below. Here the
  // gaps shrink by 55 / 45, about 1.22.
  const std::vector<double> about = {0, 32.95, 59.90, 81.96, 100};
  const std::vector<double> breakpoints = Breakpoints(replication);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(breakpoints[k], about[k], 0.005) << k;

  TVariable even("Even", "", 0, 100);
  AddFiveTerms(even, 50);
  // At centre 50 the ratio is 1, so the breakpoints are evenly spaced.
  const std::vector<double> quarters = {0, 25, 50, 75, 100};
  const std::vector<double> evenPoints = Breakpoints(even);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(evenPoints[k], quarters[k], Tolerance) << k;
}

TEST(TermConstruction, ThreeTermsAroundTheCentre) {
  TVariable updateLevel("UpdateLevel", "", 0, 100);
  AddThreeTerms(updateLevel, 25);
  // With the centre at 25, Low falls from 1 at 0 to 0 at 25 and its middle point is 12.5. Medium
  // peaks at 25, exactly where High begins to rise. The range is 0 to 100, so a sample index is
  // also the input value.
  const TFuzzySet& low = *updateLevel.Sets[0];
  EXPECT_EQ(low.Name, "Low");
  EXPECT_EQ(low.Samples[0], 1.0);
  EXPECT_NEAR(low.P3, 12.5, Tolerance);
  EXPECT_NEAR(low.Samples[25], 0.0, Tolerance);
  EXPECT_EQ(updateLevel.Sets[1]->P3, 25.0);
  EXPECT_EQ(updateLevel.Sets[1]->Samples[25], 1.0);
  EXPECT_EQ(updateLevel.Sets[2]->Samples[25], 0.0);
  EXPECT_EQ(updateLevel.Sets[2]->Samples[100], 1.0);
}

TEST(MigrationModel, BuildWiresThreeStagesOfNineRules) {
  TMigrationFC model(nullptr);
  // Four inputs and three stage outputs make seven variables, because stage 3 reuses the first two
  // outputs as its inputs. Three terms for each of two inputs give nine rules per stage.
  EXPECT_EQ(model.Variables.size(), 7u);
  EXPECT_EQ(model.Rules.size(), 27u);
  EXPECT_EQ(model.AttractionController->Inputs[0]->Name, "RemoteDemand");
  EXPECT_EQ(model.AttractionController->Inputs[1]->Name, "LocalDemand");
  EXPECT_EQ(model.AttractionController->Output->Name, "RemoteAttraction");
  EXPECT_EQ(model.RepulsionController->Inputs[0]->Name, "LocalLoad");
  EXPECT_EQ(model.RepulsionController->Output->Name, "LocalRepulsion");
  // Stage 3 reads the stage outputs themselves.
  EXPECT_EQ(model.ForceController->Inputs[0], model.AttractionController->Output);
  EXPECT_EQ(model.ForceController->Inputs[1], model.RepulsionController->Output);
  EXPECT_EQ(model.ForceController->Output->Name, "MigrationForce");
  EXPECT_EQ(model.ForceController->Output->SetCount(), 5);

  // Rule 5 is "Medium AND High THEN Low" in stage 1.
  const TFuzzyRule* rule = model.AttractionController->Rules[5];
  // The index is the first input's term times three plus the second's: Medium is 1 and High is 2,
  // so 1 * 3 + 2 = 5.
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->Predicate->Premises[0]->Set->Name, "Medium");
  EXPECT_EQ(rule->Predicate->Premises[1]->Set->Name, "High");
  EXPECT_EQ(rule->Predicate->Connectives[0], Connective::And);
  EXPECT_EQ(rule->Consequent->Premise->Set->Name, "Low");
  // The nine rules occupy positions 0 to 8, and the position after them holds null.
  EXPECT_EQ(model.AttractionController->Rules[9], nullptr);
  EXPECT_EQ(model.ForceController->Rules[8]->Consequent->Premise->Set->Name, "VeryHigh");
  for (const auto& entry : model.RuleTable) {
    EXPECT_EQ(entry.Alpha, 0.0);
    EXPECT_EQ(entry.Weight, 1.0);
  }
}

TEST(MigrationModel, SetCentreRebuildsTheTermsAndReleasesStoredSets) {
  TMigrationFC model(nullptr);
  model.EvaluateAttraction(
      0, 80, 20,
      TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                      Composition::BoundedSum, Defuzzification::NearEdge});
  // Without this check the null expected after SetCentre could also mean that no set had been
  // stored in the first place.
  ASSERT_NE(model.AttractionSets[0], nullptr);
  model.SetCentre(TMigrationCentre::RemoteDemand, 60);
  EXPECT_EQ(model.Centres[TMigrationCentre::RemoteDemand], 60);
  // A stored set was derived from the old terms, so it must not outlive them.
  EXPECT_EQ(model.AttractionSets[0], nullptr);
  const TVariable& remote = *model.AttractionController->Inputs[0];
  EXPECT_GT(remote.Sets[0]->Samples[59], 0.0);
  EXPECT_NEAR(remote.Sets[0]->Samples[60], 0.0, Tolerance);  // Low reaches 0 at 60 %
  EXPECT_EQ(remote.Sets[2]->Samples[60], 0.0);               // High starts rising at 60 %
  EXPECT_GT(remote.Sets[2]->Samples[61], 0.0);
  EXPECT_EQ(remote.Sets[2]->Samples[59], 0.0);
  EXPECT_EQ(remote.Sets[1]->Samples[60], 1.0);
}

TEST(MigrationModel, OutputTermsChangeLaterEvaluations) {
  TMigrationFC model(nullptr);
  auto attraction = [&model] {
    return model.EvaluateAttraction(
        0, 80, 20,
        TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                        Composition::BoundedSum, Defuzzification::NearEdge});
  };
  // Establishes the result of the default table, so that the later changes of entry 6 can be told
  // apart from it.
  ASSERT_EQ(attraction(), 72);
  model.SetOutputTerm(1, 6, 0);  // "High AND Low" now concludes Low
  EXPECT_EQ(model.RuleTable[6].OutputTerm, 0);
  EXPECT_NE(attraction(), 72);

  // Terms, entries and stages that do not exist are ignored.
  model.SetOutputTerm(1, 6, 3);
  // A stage takes entries 0 to 8. Entry 9 of stage 3 and entry 0 of stage 4 would both work out to
  // index 27, one past the table.
  model.SetOutputTerm(3, 9, 1);
  model.SetOutputTerm(4, 0, 1);
  EXPECT_EQ(model.RuleTable[6].OutputTerm, 0);
  model.SetOutputTerm(3, 8, 4);
  // Stages count from 1 and entries from 0: (3 - 1) * 9 + 8 = 26. Term 4 is accepted here because
  // the force has five terms, whereas stage 1 refused term 3.
  EXPECT_EQ(model.RuleTable[26].OutputTerm, 4);
  model.SetOutputTerm(1, 6, 2);
  // Putting High back restores the first result, so the changes left no other trace in the rules.
  EXPECT_EQ(attraction(), 72);

  model.SetA4(1.0);
  EXPECT_DOUBLE_EQ(model.EvaluateRecommendation(0, 80, 50), 40.0);
}

TEST(MigrationModel, SlotsOutsideTheArraysStoreNothing) {
  TMigrationFC model(nullptr);
  // Attraction slots end at 255, while 16 is already outside for repulsion and for the
  // recommendation. A bad slot is answered with NoValue.
  EXPECT_EQ(model.EvaluateAttraction(256, 80, 20, TFuzzyOperators{0, 0, 0, 5, 2}), NoValue);
  EXPECT_EQ(model.EvaluateRepulsion(16, 80, 20, TFuzzyOperators{0, 0, 0, 5, 2}), NoValue);
  EXPECT_EQ(model.EvaluateForce(-1, 80, 20, TFuzzyOperators{0, 0, 0, 5, 2}), NoValue);
  EXPECT_EQ(model.EvaluateRecommendation(16, 80, 20), NoValue);
  EXPECT_EQ(model.EvaluateAttraction(255, 80, 20, TFuzzyOperators{0, 0, 0, 5, 2}), 72);
}

TEST(ReplicationModel, DefaultTablesAndAlphas) {
  TReplicationFC model(nullptr);
  EXPECT_EQ(model.Fragment, nullptr);
  // Each row of nine is ordered by first input, then second. In the force row the conclusion
  // climbs with attraction and drops with dampening: entry 6, High attraction with Low dampening,
  // concludes term 3, the highest this table uses.
  const int expected[27] = {0, 0, 1, 1, 1, 1, 1, 2, 2,   // attraction
                            0, 0, 1, 1, 1, 2, 1, 2, 2,   // dampening, rising with both inputs
                            1, 1, 0, 2, 1, 0, 3, 2, 1};  // replication force
  for (int k = 0; k < 27; ++k) {
    EXPECT_EQ(model.RuleTable[k].OutputTerm, expected[k]) << k;
    EXPECT_EQ(model.RuleTable[k].Alpha, k < 9 ? 0.05 : 0.0) << k;
    EXPECT_EQ(model.RuleTable[k].Weight, 1.0);
  }
  // The alpha in the table must also reach the rule objects, since they are checked separately
  // from the table.
  EXPECT_EQ(model.AttractionController->Rules[0]->Alpha, 0.05);
  EXPECT_EQ(model.DampeningController->Rules[0]->Alpha, 0.0);
  EXPECT_EQ(model.DampeningController->Inputs[0]->Name, "UpdateLevel");
  EXPECT_EQ(model.DampeningController->Inputs[1]->Name, "Availability");
  EXPECT_EQ(model.ForceController->Output->Name, "ReplicationForce");
  EXPECT_EQ(model.ForceController->Inputs[1], model.DampeningController->Output);
}

TEST(ReplicationModel, InputsAboveTheRangeCountAsOneHundred) {
  TReplicationFC model(nullptr);
  auto dampening = [&model](double updateLevel, double availability) {
    return model.EvaluateDampening(
        updateLevel, availability,
        TFuzzyOperators{Aggregation::Product, Correlation::Truncate, AlphaCut::Strong,
                        Composition::BoundedSum, Defuzzification::NearEdge});
  };
  // Either input is limited on its own: 150 gives the result of 100, and an availability of 400
  // does too.
  EXPECT_EQ(dampening(150, 40), dampening(100, 40));
  EXPECT_EQ(dampening(25, 400), dampening(25, 100));
  ASSERT_NE(model.DampeningSet, nullptr);
}

TEST(ReplicationModel, SetCentreMovesTheTerms) {
  TReplicationFC model(nullptr);
  model.SetCentre(TReplicationCentre::Availability, 60);
  EXPECT_EQ(model.Centres[TReplicationCentre::Availability], 60);
  const TVariable& availability = *model.DampeningController->Inputs[1];
  EXPECT_EQ(availability.Sets[1]->Samples[60], 1.0);
  model.SetCentre(TReplicationCentre::ReplicationForce, 50);
  // The force has five terms, so its centre is checked at the middle of Medium, which falls on 50
  // for an even spacing.
  EXPECT_NEAR(model.ForceController->Output->Sets[2]->P3, 50.0, Tolerance);
}

}  // namespace
