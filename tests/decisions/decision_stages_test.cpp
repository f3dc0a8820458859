/*
 * Pins the crisp results of each stage of the migration and replication models for chosen input
 * pairs, with default parameters and the operator codes the decisions use. Each test builds one
 * model without a fragment and calls its stages directly, so no network or demand entries are
 * needed. A change to default centres, rules or operators shows up here as a changed number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "fuzzy/fuzzy_codes.h"

namespace {

struct TStageCase {
  double First;
  double Second;
  double Expected;
};

// Zadeh serves the migration's attraction and repulsion; its force and the replication's fuzzy
// stages use Product.
constexpr int Zadeh = Aggregation::Zadeh;
constexpr int Product = Aggregation::Product;

// The decisions' fixed codes besides the aggregation.
double Attraction(TMigrationFC& model, double a, double b) {
  return model.EvaluateAttraction(
      0, a, b,
      TFuzzyOperators{Zadeh, Correlation::Truncate, AlphaCut::Strong, Composition::BoundedSum,
                      Defuzzification::NearEdge});
}

TEST(MigrationStages, DefaultParametersAndDecisionCodes) {
  TMigrationFC model(nullptr);
  // Attraction needs remote demand above local: 80 against 20 gives 72, while 50 against 50 gives
  // 0.
  for (const auto& c :
       std::vector<TStageCase>{{80, 20, 72}, {100, 0, 100}, {50, 50, 0}, {30, 70, 0}}) {
    EXPECT_DOUBLE_EQ(Attraction(model, c.First, c.Second), c.Expected)
        << "attraction " << c.First << ", " << c.Second;
  }
  for (const auto& c : std::vector<TStageCase>{{90, 10, 79}, {60, 30, 26}, {75, 75, 0}}) {
    EXPECT_DOUBLE_EQ(model.EvaluateRepulsion(
                         1, c.First, c.Second,
                         TFuzzyOperators{Zadeh, Correlation::Truncate, AlphaCut::Strong,
                                         Composition::BoundedSum, Defuzzification::NearEdge}),
                     c.Expected)
        << "repulsion " << c.First << ", " << c.Second;
  }
  for (const auto& c : std::vector<TStageCase>{{100, 100, 100}, {60, 40, 84}, {0, 0, 0}}) {
    EXPECT_DOUBLE_EQ(
        model.EvaluateForce(2, c.First, c.Second,
                            TFuzzyOperators{Product, Correlation::Truncate, AlphaCut::Strong,
                                            Composition::BoundedSum, Defuzzification::NearEdge}),
        c.Expected)
        << "force " << c.First << ", " << c.Second;
  }
  EXPECT_DOUBLE_EQ(model.EvaluateRecommendation(3, 80, 100), 80.0);
  // Half the second input does not halve the result: 80 * 0.5^0.33 = 63.64, with 0.33 the default
  // A4. The tolerance is half of the last digit written.
  EXPECT_NEAR(model.EvaluateRecommendation(3, 80, 50), 63.64, 0.005);
  // The first argument is the candidate slot in which the result is also stored.
  EXPECT_NEAR(model.Recommendation[3], 63.64, 0.005);
}

TEST(ReplicationStages, DefaultParametersAndDecisionCodes) {
  TReplicationFC model(nullptr);
  // Unlike in migration, equal demands still attract here: 50 against 50 gives 50.
  for (const auto& c :
       std::vector<TStageCase>{{80, 20, 67}, {100, 0, 50}, {50, 50, 50}, {30, 70, 25}, {0, 0, 0}}) {
    EXPECT_DOUBLE_EQ(model.EvaluateAttraction(
                         0, c.First, c.Second,
                         TFuzzyOperators{Product, Correlation::Truncate, AlphaCut::Strong,
                                         Composition::BoundedSum, Defuzzification::NearEdge}),
                     c.Expected)
        << "attraction " << c.First << ", " << c.Second;
  }
  // Takes no candidate slot, since one dampening serves the whole decision.
  for (const auto& c :
       std::vector<TStageCase>{{25, 40, 50}, {80, 10, 62}, {10, 90, 70}, {0, 0, 0}}) {
    EXPECT_DOUBLE_EQ(model.EvaluateDampening(
                         c.First, c.Second,
                         TFuzzyOperators{Product, Correlation::Truncate, AlphaCut::Strong,
                                         Composition::BoundedSum, Defuzzification::NearEdge}),
                     c.Expected)
        << "dampening " << c.First << ", " << c.Second;
  }
  for (const auto& c :
       std::vector<TStageCase>{{100, 0, 82}, {60, 40, 39}, {100, 100, 33}, {0, 0, 33}}) {
    EXPECT_DOUBLE_EQ(
        model.EvaluateForce(0, c.First, c.Second,
                            TFuzzyOperators{Product, Correlation::Truncate, AlphaCut::Strong,
                                            Composition::BoundedSum, Defuzzification::NearEdge}),
        c.Expected)
        << "force " << c.First << ", " << c.Second;
  }
  EXPECT_NEAR(model.EvaluateRecommendation(0, 80), 72.10, 0.005);
  // Comes last because it changes the model. With A4 at 1 the factor is a plain 0.5, so 80 becomes
  // 40.
  model.SetA4(1.0);
  EXPECT_DOUBLE_EQ(model.EvaluateRecommendation(0, 80), 40.0);
}

}  // namespace
