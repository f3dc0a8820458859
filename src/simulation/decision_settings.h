#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "decisions/model_centres.h"
#include "fuzzy/fuzzy_operators.h"
#include "model/fragment_decisions.h"

class TNetwork;

// What a study changes in one kind of decision model (migration or replication): any of the
// seven term centres (10..90, in the order of TMigrationCentre or TReplicationCentre), the
// exponent A4 (0.01..100), the output terms of the nine rules of any of the three stages and
// the operators any stage decides with.
struct TModelChanges {
  static constexpr int CentreCount = ModelCentreCount;
  static constexpr int MinCentre = 10;
  static constexpr int MaxCentre = 90;
  static constexpr double MinA4 = 0.01;
  static constexpr double MaxA4 = 100.0;

  std::array<std::optional<int>, CentreCount> Centres;
  std::optional<double> A4;
  std::array<std::optional<std::array<int, 9>>, 3> OutputTerms;
  std::array<std::optional<TFuzzyOperators>, 3> Operators;

  bool Empty() const;
};

// The changes to both models, for every primary fragment or for the fragments named.
struct TDecisionModelSettings {
  TModelChanges Migration;
  TModelChanges Replication;
  // Node id and fragment id of each fragment whose models change; empty for every primary
  // fragment of the network.
  std::vector<std::array<int, 2>> Fragments;

  bool Empty() const { return Migration.Empty() && Replication.Empty(); }
};

// The centres as options name them, in the order of TMigrationCentre and TReplicationCentre:
// "remote-demand", "remote-attraction", ... and "remote-demand", "attraction", ...
const std::array<const char*, TModelChanges::CentreCount>& MigrationCentreNames();
const std::array<const char*, TModelChanges::CentreCount>& ReplicationCentreNames();

// Nine output terms of a rule table stage (1..3) from "low,low,medium,..." (stages 1 and 2:
// low, medium, high; stage 3: very-low, low, medium, high, very-high) or their indices
// "0,0,1,...", in the rule order the editors list (L&L, L&M, L&H, M&L, ...). Throws
// std::invalid_argument with a one-line reason.
std::array<int, 9> ParseOutputTerms(int stage, const std::string& text);
// The terms by name, as ParseOutputTerms reads them.
std::string OutputTermsText(int stage, const std::array<int, 9>& terms);

// Five operators from "zadeh,truncate,strong,bounded-sum,near-edge": aggregation (zadeh, mean,
// mean-square, mean-root, product, bounded-sum), correlation (truncate, scale), alpha cut
// (strong, weak), composition (as aggregation) and defuzzification (centroid, maximum-height,
// near-edge, far-edge). Throws std::invalid_argument with a one-line reason.
TFuzzyOperators ParseFuzzyOperators(const std::string& text);
std::string FuzzyOperatorsText(const TFuzzyOperators& operators);

// Makes the changes to the models of the fragments the settings name, as the model editors make
// them: centres with SetCentre, A4 with SetA4, each changed stage's nine output terms with
// SetOutputTerm, the decision operators stored in the model. A fragment named that does not
// exist or holds no models (a replica) is refused before anything changes, with
// std::invalid_argument naming it. Fragments made later (by partitioning, or a node added) have
// their models made by the network's factory: see ChangedDecisionModels.
void ApplyDecisionModelSettings(const TDecisionModelSettings& settings, TNetwork& network);

// A factory that has `make` make a new fragment's models and then makes the changes of the
// settings to its fuzzy models, as ApplyDecisionModelSettings makes them. Given to a run's
// networks when the settings change every fragment, so that fragments made later (by
// partitioning, or a node added) decide with the changed models too. Settings that name
// fragments name those present at the start only; `make` itself is returned for them, and for
// settings that change nothing.
std::shared_ptr<const TDecisionModelFactory> ChangedDecisionModels(
    const TDecisionModelSettings& settings, std::shared_ptr<const TDecisionModelFactory> make);
