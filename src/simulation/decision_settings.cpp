/*
 * Reads and writes the text form of rule terms and fuzzy operators, and applies a study's changes
 * to decision models. Parsing splits the text at commas, checks the item count and turns each item
 * into an index through IndexOf; the text functions go back through the same name tables. Existing
 * fragments are changed by ApplyDecisionModelSettings, which first collects them with Targets, and
 * later ones by the factory that ChangedDecisionModels wraps. Both end in the Change template, so
 * old and new fragments get their changes by the same steps.
 */
#include "simulation/decision_settings.h"

#include <stdexcept>

#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/comma_list.h"

namespace {

// A term is stored as its position here, so the order is part of the meaning: "medium" is 1 for
// stages 1 and 2 but 2 in the five-term list of stage 3.
const std::vector<const char*> ThreeTermNames = {"low", "medium", "high"};
const std::vector<const char*> FiveTermNames = {"very-low", "low", "medium", "high", "very-high"};

// The option names of a kind's codes, from the engine's table.
std::vector<const char*> OptionNames(int kind) {
  std::vector<const char*> names;
  for (const TOperatorCode& code : OperatorKinds()[static_cast<std::size_t>(kind)].Codes)
    names.push_back(code.Option);
  return names;
}

std::string Choices(const std::vector<const char*>& names) {
  std::string text;
  for (const char* name : names) text += std::string(text.empty() ? "" : ", ") + name;
  return text;
}

// The index of a name, or of its index written as digits.
int IndexOf(const std::string& item, const std::vector<const char*>& names, const char* what) {
  // The match is exact: "1" and "medium" both give 1 in the three-term list, while "01", " medium"
  // or an empty item is refused.
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (item == names[k] || item == std::to_string(k)) return static_cast<int>(k);
  }
  // The text in `what` follows "is not", so it has to bring its own article, as in "a term of
  // stage 3".
  throw std::invalid_argument("'" + item + "' is not " + what + " (" + Choices(names) + ")");
}

const std::vector<const char*>& TermNames(int stage) {
  return stage == 3 ? FiveTermNames : ThreeTermNames;
}

// The fragments whose models change, each checked to hold models.
std::vector<TFragment*> Targets(const TDecisionModelSettings& settings, TNetwork& network) {
  std::vector<TFragment*> fragments;
  // Without named fragments, those lacking either model are passed over silently; a named one
  // lacking a model is an error below.
  if (settings.Fragments.empty()) {
    for (const auto& node : network.Nodes()) {
      for (const auto& fragment : node->Fragments()) {
        if (MigrationModel(*fragment) && ReplicationModel(*fragment))
          fragments.push_back(fragment.get());
      }
    }
    return fragments;
  }
  for (const auto& [nodeId, fragmentId] : settings.Fragments) {
    const std::string name =
        "fragment " + std::to_string(fragmentId) + " on node " + std::to_string(nodeId);
    const TNode* node = network.FindNode(nodeId);
    if (node == nullptr) {
      throw std::invalid_argument("there is no node with id " + std::to_string(nodeId));
    }
    TFragment* found = nullptr;
    for (const auto& fragment : node->Fragments()) {
      if (fragment->Id == fragmentId) found = fragment.get();
    }
    if (found == nullptr) throw std::invalid_argument("there is no " + name);
    if (!MigrationModel(*found) || !ReplicationModel(*found)) {
      throw std::invalid_argument(name + " is a replica, which has no decision models");
    }
    fragments.push_back(found);
  }
  return fragments;
}

// TCentre appears in no parameter and cannot be deduced, so callers name both types. Position k is
// cast straight to the enumerator, which ties the order of Centres to that of the enum.
template <class TModel, class TCentre>
void Change(TModel& model, const TModelChanges& changes) {
  // An unset optional leaves the model's present value alone, here and in the steps below.
  for (std::size_t k = 0; k < changes.Centres.size(); ++k) {
    if (changes.Centres[k]) model.SetCentre(static_cast<TCentre>(k), *changes.Centres[k]);
  }
  if (changes.A4) model.SetA4(*changes.A4);
  for (int stage = 1; stage <= 3; ++stage) {
    // Stages count from 1 in SetOutputTerm but from 0 in the array, so stage 3 reads
    // OutputTerms[2].
    const auto& terms = changes.OutputTerms[static_cast<std::size_t>(stage - 1)];
    if (!terms) continue;
    for (int entry = 0; entry < 9; ++entry) {
      model.SetOutputTerm(stage, entry, (*terms)[static_cast<std::size_t>(entry)]);
    }
  }
  for (std::size_t k = 0; k < 3; ++k) {
    if (changes.Operators[k]) model.DecisionOperators[k] = *changes.Operators[k];
  }
}

}  // namespace

// Only presence counts: an optional holding the value a model already has still makes the changes
// non-empty.
bool TModelChanges::Empty() const {
  for (const auto& centre : Centres)
    if (centre) return false;
  for (const auto& terms : OutputTerms)
    if (terms) return false;
  for (const auto& operators : Operators)
    if (operators) return false;
  return !A4;
}

const std::array<const char*, TModelChanges::CentreCount>& MigrationCentreNames() {
  return MigrationCentreOptions;
}

const std::array<const char*, TModelChanges::CentreCount>& ReplicationCentreNames() {
  return ReplicationCentreOptions;
}

std::array<int, 9> ParseOutputTerms(int stage, const std::string& text) {
  const std::vector<std::string> items = SplitCommas(text);
  // An empty text arrives as one empty item and is refused here, before any name is looked up.
  if (items.size() != 9) {
    throw std::invalid_argument("'" + text + "' is not nine output terms separated by commas");
  }
  std::array<int, 9> terms{};
  const char* what = stage == 3 ? "a term of stage 3" : "a term of stages 1 and 2";
  // For stage 1, "low,low,medium,low,medium,high,medium,high,high" becomes 0,0,1,0,1,2,1,2,2.
  for (std::size_t k = 0; k < 9; ++k) terms[k] = IndexOf(items[k], TermNames(stage), what);
  return terms;
}

std::string OutputTermsText(int stage, const std::array<int, 9>& terms) {
  std::string text;
  for (std::size_t k = 0; k < terms.size(); ++k) {
    // Each term is used directly as an index, so it must lie in 0..2 for stages 1 and 2 and in
    // 0..4 for stage 3.
    text += std::string(k > 0 ? "," : "") + TermNames(stage)[static_cast<std::size_t>(terms[k])];
  }
  return text;
}

TFuzzyOperators ParseFuzzyOperators(const std::string& text) {
  const std::vector<std::string> items = SplitCommas(text);
  if (items.size() != 5) {
    throw std::invalid_argument(
        "'" + text +
        "' is not five operators (aggregation, correlation, alpha cut, composition, "
        "defuzzification) separated by commas");
  }
  TFuzzyOperators operators;
  for (int kind = 0; kind < TFuzzyOperators::Count; ++kind) {
    // An operator's value is its position in its kind's table; FuzzyOperatorsText reads the option
    // name back from that same position.
    operators.At(kind) = IndexOf(items[static_cast<std::size_t>(kind)], OptionNames(kind),
                                 OperatorKinds()[static_cast<std::size_t>(kind)].WithArticle);
  }
  return operators;
}

std::string FuzzyOperatorsText(const TFuzzyOperators& operators) {
  std::string text;
  for (int kind = 0; kind < TFuzzyOperators::Count; ++kind) {
    const auto& codes = OperatorKinds()[static_cast<std::size_t>(kind)].Codes;
    text += std::string(kind > 0 ? "," : "") +
            codes[static_cast<std::size_t>(operators.At(kind))].Option;
  }
  return text;
}

void ApplyDecisionModelSettings(const TDecisionModelSettings& settings, TNetwork& network) {
  // All fragments are resolved before the loop starts, so an exception from Targets leaves every
  // model as it was.
  const std::vector<TFragment*> fragments = Targets(settings, network);
  for (TFragment* fragment : fragments) {
    Change<TMigrationFC, TMigrationCentre>(*MigrationModel(*fragment), settings.Migration);
    Change<TReplicationFC, TReplicationCentre>(*ReplicationModel(*fragment), settings.Replication);
  }
}

std::shared_ptr<const TDecisionModelFactory> ChangedDecisionModels(
    const TDecisionModelSettings& settings, std::shared_ptr<const TDecisionModelFactory> make) {
  // A null `make` also comes back as it is, so the factory below always has one to call.
  if (settings.Empty() || !settings.Fragments.empty() || !make) return make;
  return std::make_shared<const TDecisionModelFactory>(
      [settings, make](TFragment& fragment) -> std::unique_ptr<TFragmentDecisions> {
        std::unique_ptr<TFragmentDecisions> made = make->Make(fragment);
        // The fragment does not hold its models yet: they are looked at as they were made.
        if (auto* fuzzy = dynamic_cast<TFuzzyDecisions*>(made.get())) {
          Change<TMigrationFC, TMigrationCentre>(fuzzy->Migration, settings.Migration);
          Change<TReplicationFC, TReplicationCentre>(fuzzy->Replication, settings.Replication);
        }
        return made;
      });
}
