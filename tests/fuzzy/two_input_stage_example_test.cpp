// How to build a two-input Mamdani stage with the engine alone: two input variables with three
// terms each, one output variable, nine rules "IF service IS a AND food IS b THEN tip IS c",
// and a controller that fires them, composes their output sets and takes the centroid.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "fuzzy/consequent.h"
#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_controller.h"
#include "fuzzy/fuzzy_rule.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/fuzzy_terms.h"
#include "fuzzy/fuzzy_variable.h"
#include "fuzzy/predicate.h"
#include "fuzzy/premise.h"

namespace {

class TippingStage {
 public:
  TippingStage() {
    // Terms 0, 1, 2 are "Low", "Medium" and "High", the middle one peaking at 50 (the term
    // centre is given in the variable's units).
    AddThreeTerms(Service, 50);
    AddThreeTerms(Food, 50);
    AddThreeTerms(Tip, 50);
    // The tip's term for each pair (service term, food term): the better of the two, less one
    // step when the other is poor.
    constexpr std::array<std::array<int, 3>, 3> table = {{{0, 0, 1}, {0, 1, 2}, {1, 2, 2}}};
    for (int s = 0; s < 3; ++s) {
      for (int f = 0; f < 3; ++f) {
        auto rule = std::make_unique<TFuzzyRule>(/*alpha=*/0.0, /*weight=*/1.0);
        rule->Predicate = std::make_unique<TPredicate>();
        rule->Predicate->AddPremise(std::make_unique<TPremise>(Service.Sets[s].get(), 0.0));
        rule->Predicate->AddConnective(Connective::And);
        rule->Predicate->AddPremise(std::make_unique<TPremise>(Food.Sets[f].get(), 0.0));
        rule->Consequent = std::make_unique<TConsequent>();
        rule->Consequent->SetPremise(std::make_unique<TPremise>(Tip.Sets[table[s][f]].get(), 0.0));
        Controller.AddRule(rule.get());
        Rules.push_back(std::move(rule));
      }
    }
    Controller.AddInput(&Service);
    Controller.AddInput(&Food);
    Controller.SetOutput(&Tip);
  }

  // The crisp tip for a service and a food rating, each 0..100.
  double Evaluate(double service, double food) {
    for (const auto& rule : Rules) {
      rule->Predicate->Premises[0]->SetInput(service);
      rule->Predicate->Premises[1]->SetInput(food);
    }
    return Controller.Evaluate(TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate,
                                               AlphaCut::Strong, Composition::Zadeh,
                                               Defuzzification::Centroid});
  }

 private:
  TVariable Service{"Service", "rating", 0.0, 100.0};
  TVariable Food{"Food", "rating", 0.0, 100.0};
  TVariable Tip{"Tip", "percent of the most we give", 0.0, 100.0};
  std::vector<std::unique_ptr<TFuzzyRule>> Rules;
  TFuzzyController Controller;
};

TEST(TwoInputStageExample, TipRisesWithBothRatingsAndIsSymmetric) {
  TippingStage stage;
  const double poor = stage.Evaluate(0.0, 0.0);
  const double middling = stage.Evaluate(50.0, 50.0);
  const double excellent = stage.Evaluate(100.0, 100.0);
  EXPECT_LT(poor, 33.0);
  EXPECT_NEAR(middling, 50.0, 1e-9);  // only "Medium" fires, and it is symmetric about 50
  EXPECT_GT(excellent, 67.0);
  // Excellent service makes up for poor food by one step: "Medium".
  EXPECT_NEAR(stage.Evaluate(100.0, 0.0), middling, 1e-9);
  EXPECT_EQ(stage.Evaluate(50.0, 0.0), poor);
  // The rule table is symmetric, so swapping the ratings changes nothing.
  EXPECT_EQ(stage.Evaluate(20.0, 70.0), stage.Evaluate(70.0, 20.0));
}

}  // namespace
