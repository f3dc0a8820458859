// The fast stage evaluation against the reference one, which fires every rule and composes all
// samples: the same crisp result and the same stored set, bit for bit, on every whole-percent
// pair of inputs.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "decisions/decision_stage.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_set.h"

namespace {

using TCodes = TFuzzyOperators;

std::string Describe(const TCodes& codes) {
  std::string text;
  for (int kind = 0; kind < TFuzzyOperators::Count; ++kind)
    text += std::string(kind > 0 ? "/" : "") + OperatorLabel(kind, codes.At(kind));
  return text;
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Every field of the two stored sets, bit for bit; empty when they agree.
std::string SetDifference(const TFuzzySet* fast, const TFuzzySet* reference) {
  if (!fast || !reference) return fast == reference ? "" : "one set is missing";
  if (fast->Variable != reference->Variable || fast->Name != reference->Name ||
      fast->Kind != reference->Kind || fast->Direction != reference->Direction)
    return "variable, name or shape differ";
  const double fastPoints[] = {fast->P1, fast->P2,       fast->P3,        fast->P4,
                               fast->P5, fast->LowLevel, fast->HighLevel, fast->Alpha};
  const double referencePoints[] = {reference->P1,        reference->P2,   reference->P3,
                                    reference->P4,        reference->P5,   reference->LowLevel,
                                    reference->HighLevel, reference->Alpha};
  for (int k = 0; k < 8; ++k)
    if (!SameBits(fastPoints[k], referencePoints[k]))
      return "point or level " + std::to_string(k) + " differs";
  for (int i = 0; i < TFuzzySet::SampleCount; ++i)
    if (!SameBits(fast->Samples[i], reference->Samples[i]))
      return "sample " + std::to_string(i) + " differs";
  return "";
}

// Both routes over the 101 x 101 grid of the stage's inputs (every `step`-th of each); the
// number of inputs where they part (each reported, up to a few).
int CompareOnTheGrid(TFuzzyController& stage, const TCodes& codes, const std::string& name,
                     int step = 1) {
  std::unique_ptr<TFuzzySet> fastSet;
  std::unique_ptr<TFuzzySet> referenceSet;
  int differing = 0;
  for (int first = 0; first <= 100; first += step) {
    for (int second = 0; second <= 100; second += step) {
      const double fast = EvaluateStage(stage, first, second, codes, fastSet);
      const double reference = EvaluateStageReference(stage, first, second, codes, referenceSet);
      std::string difference = SetDifference(fastSet.get(), referenceSet.get());
      if (!SameBits(fast, reference))
        difference += " result " + std::to_string(fast) + " vs " + std::to_string(reference);
      if (difference.empty()) continue;
      if (++differing <= 3)
        ADD_FAILURE() << name << " " << Describe(codes) << " at (" << first << ", " << second
                      << "): " << difference;
    }
  }
  return differing;
}

// The six fuzzy stages of both models.
struct TStages {
  TMigrationFC Migration{nullptr};
  TReplicationFC Replication{nullptr};
  std::vector<std::pair<std::string, TFuzzyController*>> All() {
    return {{"migration attraction", Migration.AttractionController.get()},
            {"migration repulsion", Migration.RepulsionController.get()},
            {"migration force", Migration.ForceController.get()},
            {"replication attraction", Replication.AttractionController.get()},
            {"replication dampening", Replication.DampeningController.get()},
            {"replication force", Replication.ForceController.get()}};
  }
};

constexpr TCodes DecisionCodes(int aggregation) {
  return {aggregation, Correlation::Truncate, AlphaCut::Strong, Composition::BoundedSum,
          Defuzzification::NearEdge};
}

TEST(StageRoutes, EveryStageWithTheDecisionAndEditorCodes) {
  TStages stages;
  for (auto& [name, stage] : stages.All()) {
    // Zadeh is the migration's first two stages' aggregation, Product every other stage's and
    // the editor's first choice.
    for (int aggregation : {Aggregation::Zadeh, Aggregation::Product})
      EXPECT_EQ(CompareOnTheGrid(*stage, DecisionCodes(aggregation), name), 0);
  }
}

// Centres the editor can move to, with breakpoints between whole percents (12.5, 67.5, 97.5 ...)
// and terms that overshoot 1 or dip below 0 by a little next to them.
TEST(StageRoutes, EveryStageWithMovedCentres) {
  TStages stages;
  const int centres[] = {10, 25, 35, 60, 90, 15, 85};
  int next = 0;
  for (TMigrationCentre which : {TMigrationCentre::RemoteDemand, TMigrationCentre::RemoteAttraction,
                                 TMigrationCentre::LocalDemand, TMigrationCentre::MigrationForce,
                                 TMigrationCentre::LocalLoad, TMigrationCentre::LocalRepulsion,
                                 TMigrationCentre::RemoteLoad})
    stages.Migration.SetCentre(which, centres[next++ % 7]);
  for (TReplicationCentre which :
       {TReplicationCentre::RemoteDemand, TReplicationCentre::Attraction,
        TReplicationCentre::LocalDemand, TReplicationCentre::ReplicationForce,
        TReplicationCentre::UpdateLevel, TReplicationCentre::Dampening,
        TReplicationCentre::Availability})
    stages.Replication.SetCentre(which, centres[next++ % 7]);
  for (auto& [name, stage] : stages.All())
    EXPECT_EQ(CompareOnTheGrid(*stage, DecisionCodes(Aggregation::Product), name), 0);
}

// Every code the fast route takes: truncation, either cut, Zadeh or bounded sum, every
// aggregation, each defuzzification in turn, spread over a three-term stage with alpha 0, the
// replication's attraction with alpha 0.05 and a five-term force stage.
TEST(StageRoutes, EveryCombinationTheFastRouteTakes) {
  TStages stages;
  TFuzzyController* const chosen[] = {stages.Migration.AttractionController.get(),
                                      stages.Replication.AttractionController.get(),
                                      stages.Migration.ForceController.get()};
  int next = 0;
  for (int aggregation = 0; aggregation <= 5; ++aggregation) {
    for (int cut : {AlphaCut::Strong, AlphaCut::Weak}) {
      for (int composition : {Composition::Zadeh, Composition::BoundedSum}) {
        const TCodes codes{aggregation, Correlation::Truncate, cut, composition, next % 4};
        EXPECT_EQ(CompareOnTheGrid(*chosen[next % 3], codes, "stage " + std::to_string(next % 3)),
                  0);
        ++next;
      }
    }
  }
}

// Codes the fast route leaves to the full one give the same results through it (on every third
// input: the full route is the one both calls take).
TEST(StageRoutes, OtherCodesTakeTheFullRoute) {
  TStages stages;
  for (const TCodes& codes : {TCodes{Aggregation::Product, Correlation::Scale, AlphaCut::Strong,
                                     Composition::BoundedSum, Defuzzification::Centroid},
                              TCodes{Aggregation::Mean, Correlation::Truncate, AlphaCut::Weak,
                                     Composition::Product, Defuzzification::MaximumHeight},
                              TCodes{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                                     Composition::MeanRoot, Defuzzification::FarEdge}})
    EXPECT_EQ(CompareOnTheGrid(*stages.Migration.RepulsionController, codes, "repulsion", 3), 0);
}

// The fast route composes without firing the rules: a fresh model's rules have no Result after
// it, and the reference route leaves one in each.
TEST(StageRoutes, TheDecisionCodesTakeTheFastRoute) {
  TStages stages;
  for (auto& [name, stage] : stages.All()) {
    std::unique_ptr<TFuzzySet> composed;
    EvaluateStage(*stage, 80, 20,
                  TFuzzyOperators{Aggregation::Product, Correlation::Truncate, AlphaCut::Strong,
                                  Composition::BoundedSum, Defuzzification::NearEdge},
                  composed);
    for (int k = 0; k < StageRuleCount; ++k) EXPECT_EQ(stage->Rules[k]->Result, nullptr) << name;
    EvaluateStageReference(
        *stage, 80, 20,
        TFuzzyOperators{Aggregation::Product, Correlation::Truncate, AlphaCut::Strong,
                        Composition::BoundedSum, Defuzzification::NearEdge},
        composed);
    for (int k = 0; k < StageRuleCount; ++k) EXPECT_NE(stage->Rules[k]->Result, nullptr) << name;
  }
}

}  // namespace
