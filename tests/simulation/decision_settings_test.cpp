/*
 * Checks how textual settings for the fuzzy decision models are read and how they reach the models
 * of the fragments. Parsed terms, operators and centres are collected in a TDecisionModelSettings,
 * which is either applied to the fragments of an existing network or wrapped around the factory
 * that makes models for new ones. Most tests build two programs and compare a changed model with
 * one set up directly or left alone. An empty fragment list means every fragment, and a list that
 * names a missing one must change nothing.
 */
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/decision_settings.h"
#include "simulation/simulation.h"

namespace {

// A complete simulation with a fresh network for each test. Settings and Random are declared
// before Simulation because members are built in declaration order and its constructor takes both.
struct TProgram {
  TSimulationSettings Settings;
  TRandom Random;
  TSimulation Simulation{Settings, Random, FuzzyDecisionModels()};
  TProgram() { Simulation.NewNetwork(); }
  // Takes positions counted from 0, not ids: in the new network Fragment(1, 1) is fragment 21 on
  // node 2.
  TFragment& Fragment(int node, int index) {
    return *Simulation.Network->Nodes()[static_cast<std::size_t>(node)]
                ->Fragments()[static_cast<std::size_t>(index)];
  }
};

}  // namespace

TEST(DecisionSettings, ReadsTermsAndOperatorsByNameOrNumber) {
  // The number behind a name depends on the stage. Stage 1 has three terms, so low is 0 and high
  // is 2; stage 3 has five, from very-low 0 to very-high 4, which makes low 1 and high 3. Names
  // and numbers may be mixed in one list.
  EXPECT_EQ(ParseOutputTerms(1, "low,low,medium,medium,medium,high,medium,high,high"),
            (std::array<int, 9>{0, 0, 1, 1, 1, 2, 1, 2, 2}));
  EXPECT_EQ(ParseOutputTerms(3, "very-low,0,1,2,3,4,very-high,high,low"),
            (std::array<int, 9>{0, 0, 1, 2, 3, 4, 4, 3, 1}));
  EXPECT_EQ(OutputTermsText(3, {0, 1, 2, 3, 4, 0, 1, 2, 3}),
            "very-low,low,medium,high,very-high,very-low,low,medium,high");
  const TFuzzyOperators operators = ParseFuzzyOperators("mean-root,scale,weak,product,far-edge");
  EXPECT_EQ(operators.Aggregation, Aggregation::MeanRoot);
  EXPECT_EQ(operators.Correlation, Correlation::Scale);
  EXPECT_EQ(operators.AlphaCut, AlphaCut::Weak);
  EXPECT_EQ(operators.Composition, Composition::Product);
  EXPECT_EQ(operators.Defuzzification, Defuzzification::FarEdge);
  EXPECT_EQ(FuzzyOperatorsText(operators), "mean-root,scale,weak,product,far-edge");
  // Writing the default operators as text and reading them back must give the same operators.
  EXPECT_EQ(ParseFuzzyOperators(FuzzyOperatorsText(TFuzzyOperators{})), TFuzzyOperators{});

  // In turn: too few terms, a name stage 1 does not have, a number beyond the three terms of stage
  // 2, an unknown name, and an empty field that makes ten.
  for (const auto& [stage, text] :
       std::vector<std::pair<int, std::string>>{{1, "low,low,low"},
                                                {1, "low,low,low,low,low,low,low,low,very-high"},
                                                {2, "0,0,0,0,0,0,0,0,3"},
                                                {3, "low,low,low,low,low,low,low,low,huge"},
                                                {1, "low,low,low,low,,low,low,low,low"}}) {
    EXPECT_THROW(ParseOutputTerms(stage, text), std::invalid_argument) << text;
  }
  // All five operators must be given, each valid for its own position; the last two texts fail on
  // a sixth field and on a number out of range.
  for (const char* text :
       {"", "zadeh,truncate,strong,bounded-sum", "max,truncate,strong,zadeh,centroid",
        "zadeh,truncate,strong,zadeh,centroid,x", "zadeh,scale,strong,zadeh,6"}) {
    EXPECT_THROW(ParseFuzzyOperators(text), std::invalid_argument) << text;
  }
}

// The settings change the models as the editors would: the same calls, the same result.
TEST(DecisionSettings, ChangeEveryPrimaryAsTheEditorsDo) {
  TProgram changed;
  TProgram edited;
  TDecisionModelSettings settings;
  // Only the centres, weights and stages assigned here are meant to change; what stays unassigned
  // must keep the model's own value.
  settings.Migration.Centres[static_cast<std::size_t>(TMigrationCentre::RemoteDemand)] = 65;
  settings.Migration.Centres[static_cast<std::size_t>(TMigrationCentre::LocalLoad)] = 40;
  settings.Migration.A4 = 0.5;
  // The settings count stages from 0, so index 2 holds stage 3, while ParseOutputTerms and
  // SetOutputTerm take the stage number itself.
  settings.Migration.OutputTerms[2] = ParseOutputTerms(3, "0,0,1,1,2,2,3,3,4");
  settings.Replication.Centres[static_cast<std::size_t>(TReplicationCentre::Availability)] = 20;
  settings.Replication.A4 = 1.25;
  settings.Replication.OutputTerms[0] = ParseOutputTerms(1, "2,2,2,1,1,1,0,0,0");
  settings.Replication.Operators[1] = ParseFuzzyOperators("mean,scale,weak,zadeh,centroid");
  ApplyDecisionModelSettings(settings, *changed.Simulation.Network);

  // The reference program gets the same values through the models' own setters, fragment by
  // fragment, since every fragment has its own pair of models.
  for (const auto& node : edited.Simulation.Network->Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      TMigrationFC& m = *MigrationModel(*fragment);
      m.SetCentre(TMigrationCentre::RemoteDemand, 65);
      m.SetCentre(TMigrationCentre::LocalLoad, 40);
      m.SetA4(0.5);
      const int force[9] = {0, 0, 1, 1, 2, 2, 3, 3, 4};
      for (int k = 0; k < 9; ++k) m.SetOutputTerm(3, k, force[k]);
      TReplicationFC& r = *ReplicationModel(*fragment);
      r.SetCentre(TReplicationCentre::Availability, 20);
      r.SetA4(1.25);
      const int attraction[9] = {2, 2, 2, 1, 1, 1, 0, 0, 0};
      for (int k = 0; k < 9; ++k) r.SetOutputTerm(1, k, attraction[k]);
      r.DecisionOperators[1] = {Aggregation::Mean, Correlation::Scale, AlphaCut::Weak,
                                Composition::Zadeh, Defuzzification::Centroid};
    }
  }
  for (std::size_t n = 0; n < changed.Simulation.Network->Nodes().size(); ++n) {
    // Each node of the new network starts with five fragments.
    for (std::size_t f = 0; f < 5; ++f) {
      const TFragment& a = changed.Fragment(static_cast<int>(n), static_cast<int>(f));
      const TFragment& b = edited.Fragment(static_cast<int>(n), static_cast<int>(f));
      EXPECT_EQ(MigrationModel(a)->Centres[TMigrationCentre::RemoteDemand], 65);
      EXPECT_EQ(MigrationModel(a)->Centres[TMigrationCentre::LocalLoad],
                MigrationModel(b)->Centres[TMigrationCentre::LocalLoad]);
      EXPECT_EQ(MigrationModel(a)->Centres[TMigrationCentre::RemoteLoad], 75)
          << "unnamed centres keep their value";
      EXPECT_EQ(MigrationModel(a)->A4, MigrationModel(b)->A4);
      EXPECT_EQ(MigrationModel(a)->RuleTable, MigrationModel(b)->RuleTable);
      // No migration operators were set above, so these must still be the defaults, unlike the
      // replication operators, where stage 2 was replaced.
      EXPECT_EQ(MigrationModel(a)->DecisionOperators, TMigrationFC::DefaultDecisionOperators());
      EXPECT_EQ(ReplicationModel(a)->Centres[TReplicationCentre::Availability], 20);
      EXPECT_EQ(ReplicationModel(a)->A4, 1.25);
      EXPECT_EQ(ReplicationModel(a)->RuleTable, ReplicationModel(b)->RuleTable);
      EXPECT_EQ(ReplicationModel(a)->DecisionOperators, ReplicationModel(b)->DecisionOperators);
    }
  }
}

TEST(DecisionSettings, ChangeOnlyTheFragmentsNamedAndRefuseMissingOnes) {
  TProgram program;
  TDecisionModelSettings settings;
  settings.Migration.A4 = 2.0;
  // Each pair is a node id and a fragment id, so these are Fragment(1, 1) and Fragment(4, 4) in
  // positions.
  settings.Fragments = {{2, 21}, {5, 54}};
  ApplyDecisionModelSettings(settings, *program.Simulation.Network);
  EXPECT_EQ(MigrationModel(program.Fragment(1, 1))->A4, 2.0);
  EXPECT_EQ(MigrationModel(program.Fragment(4, 4))->A4, 2.0);
  // One neighbour on the same node and one fragment at the same position on another node show that
  // both parts of the pair count.
  EXPECT_EQ(MigrationModel(program.Fragment(1, 0))->A4, 0.33);
  EXPECT_EQ(MigrationModel(program.Fragment(0, 1))->A4, 0.33);

  // The first two lists name an existing fragment before the missing one. Fragment 11 must keep
  // 0.33 all the same, so the whole list has to be checked before the first model is changed. The
  // missing part is once the node and twice the fragment.
  for (const auto& fragments : std::vector<std::vector<std::array<int, 2>>>{
           {{1, 11}, {7, 71}}, {{1, 11}, {1, 19}}, {{1, 19}}}) {
    TProgram fresh;
    settings.Fragments = fragments;
    EXPECT_THROW(ApplyDecisionModelSettings(settings, *fresh.Simulation.Network),
                 std::invalid_argument);
    EXPECT_EQ(MigrationModel(fresh.Fragment(0, 1))->A4, 0.33) << "nothing changes";
  }
}

// Decision operators are what the simulation decides with: a changed stage-1 aggregation
// changes which nodes attract the fragment, and the defaults decide as before.
TEST(DecisionSettings, DecisionOperatorsReachTheDecisions) {
  // Runs one migration decision in a program of its own and returns the attraction of each entry,
  // so that two calls can differ only through the stage-1 operators.
  const auto attraction = [](const std::optional<TFuzzyOperators>& stage1) {
    TProgram program;
    TFragment& fragment = program.Fragment(0, 0);
    for (auto& cluster : fragment.Clusters()) {
      // Unequal demand from two other nodes gives the entries different inputs; with equal ones a
      // change of operators could go unnoticed.
      cluster->SetDemand(1, 80);
      cluster->SetDemand(3, 35);
      cluster->UpdateDemand();
    }
    // The demands have to reach the model before the decision reads them, so the refresh comes
    // between the two.
    program.Simulation.RefreshModel();
    if (stage1) MigrationModel(fragment)->DecisionOperators[0] = *stage1;
    MigrationModel(fragment)->ChooseMigrationTarget();
    std::vector<double> values;
    // Only the first EntryCount values belong to this decision. They are copied because the
    // program ends with the call.
    for (int k = 0; k < MigrationModel(fragment)->EntryCount; ++k) {
      values.push_back(MigrationModel(fragment)->Attraction[static_cast<std::size_t>(k)]);
    }
    return values;
  };
  const std::vector<double> fixed = attraction(std::nullopt);
  // Setting the defaults explicitly must give exactly the values of an untouched model.
  EXPECT_EQ(attraction(TMigrationFC::DefaultDecisionOperators()[0]), fixed);
  EXPECT_NE(attraction(ParseFuzzyOperators("product,scale,strong,bounded-sum,centroid")), fixed);
}

// Settings for every fragment reach the fragments made later through the factory the network is
// given; settings that name fragments, or change nothing, leave the factory as it is.
TEST(DecisionSettings, FragmentsMadeLaterTakeTheChangesOfEveryFragment) {
  TDecisionModelSettings settings;
  settings.Migration.Centres[static_cast<std::size_t>(TMigrationCentre::RemoteDemand)] = 65;
  settings.Migration.OutputTerms[2] = ParseOutputTerms(3, "0,0,1,1,2,2,3,3,4");
  settings.Replication.A4 = 1.25;
  settings.Replication.Operators[1] = ParseFuzzyOperators("mean,scale,weak,zadeh,centroid");
  // The factory is kept in a variable so that the last checks can compare what comes back with
  // what was passed in.
  const auto fuzzy = FuzzyDecisionModels();
  TSimulationSettings programSettings;
  TRandom random;
  TSimulation simulation(programSettings, random, ChangedDecisionModels(settings, fuzzy));
  simulation.NewNetwork();
  TProgram edited;
  // The reference takes the same settings the other way, applied to fragments that already exist.
  ApplyDecisionModelSettings(settings, *edited.Simulation.Network);

  TNode& node = *simulation.Network->Nodes()[2];
  // The node takes ownership of the fragment and appends it, so it is read back from the end of
  // the list.
  node.AddFragment(std::make_unique<TFragment>(&node));
  const TFragment& later = *node.Fragments().back();
  // The loop checks the added fragment and also one made by NewNetwork, since both got their
  // models from the changed factory.
  for (const TFragment* fragment :
       {&later, static_cast<const TFragment*>(node.Fragments().front().get())}) {
    const TFragment& expected = edited.Fragment(2, 0);
    EXPECT_EQ(MigrationModel(*fragment)->Centres[TMigrationCentre::RemoteDemand], 65);
    EXPECT_EQ(MigrationModel(*fragment)->RuleTable, MigrationModel(expected)->RuleTable);
    EXPECT_EQ(MigrationModel(*fragment)->Centres[TMigrationCentre::RemoteLoad], 75)
        << "unnamed centres keep theirs";
    EXPECT_EQ(ReplicationModel(*fragment)->A4, 1.25);
    EXPECT_EQ(ReplicationModel(*fragment)->DecisionOperators,
              ReplicationModel(expected)->DecisionOperators);
  }

  // With nothing to change, the given factory itself comes back.
  EXPECT_EQ(ChangedDecisionModels(TDecisionModelSettings{}, fuzzy), fuzzy);
  // A factory serves every fragment, so changes meant for named ones cannot go into it, even
  // though the other settings are still filled in.
  settings.Fragments = {{1, 10}};
  EXPECT_EQ(ChangedDecisionModels(settings, fuzzy), fuzzy) << "named fragments only";
}
