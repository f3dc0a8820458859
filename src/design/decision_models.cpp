/*
 * Copies the parameters of a primary fragment's two fuzzy decision models into plain design
 * structs, writes those structs as ordered JSON, and puts them back into a fragment. Saving goes
 * through MigrationOf or ReplicationOf and then ToJson; Apply takes the same structs and rebuilds
 * both models from them. Each model's flat table of 27 rules is split into three stages of nine on
 * the way out and joined again on the way in. Operators equal to the model's defaults are left
 * out, so their absence stands for the defaults in both directions.
 */
#include "design/decision_models.h"

#include <optional>

#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "design/number.h"
#include "model/fragment.h"

namespace {

using TJson = nlohmann::ordered_json;

// Writes a stage as three parallel lists of nine: position k in each list belongs to the same
// rule.
TJson StageToJson(const TDesignRuleStage& stage) {
  TJson json;
  TJson terms = TJson::array();
  TJson alphas = TJson::array();
  TJson weights = TJson::array();
  for (std::size_t k = 0; k < 9; ++k) {
    terms.push_back(stage.OutputTerm[k]);
    alphas.push_back(DesignDouble(stage.Alpha[k]));
    weights.push_back(DesignDouble(stage.Weight[k]));
  }
  json["output_terms"] = std::move(terms);
  json["alphas"] = std::move(alphas);
  json["weights"] = std::move(weights);
  return json;
}

TJson StagesToJson(const std::array<TDesignRuleStage, 3>& stages) {
  TJson rules = TJson::array();
  for (const TDesignRuleStage& stage : stages) rules.push_back(StageToJson(stage));
  return rules;
}

// Entry k goes to stage k / 9 at place k % 9, so entry 13 becomes place 4 of stage 1. RestoreTable
// relies on the same arithmetic; changing only one of them would shuffle the rules.
std::array<TDesignRuleStage, 3> StagesOf(const std::array<TRuleTableEntry, 27>& table) {
  std::array<TDesignRuleStage, 3> stages{};
  for (std::size_t k = 0; k < table.size(); ++k) {
    TDesignRuleStage& stage = stages[k / 9];
    stage.OutputTerm[k % 9] = table[k].OutputTerm;
    stage.Alpha[k % 9] = table[k].Alpha;
    stage.Weight[k % 9] = table[k].Weight;
  }
  return stages;
}

void RestoreTable(const std::array<TDesignRuleStage, 3>& stages,
                  std::array<TRuleTableEntry, 27>& table) {
  for (std::size_t k = 0; k < table.size(); ++k) {
    const TDesignRuleStage& stage = stages[k / 9];
    table[k] = {stage.OutputTerm[k % 9], stage.Alpha[k % 9], stage.Weight[k % 9]};
  }
}

// Centres and option names are matched by index, and the shared ModelCentreCount keeps both arrays
// equally long at compile time.
void AddCentres(TJson& json, const std::array<int, ModelCentreCount>& centres,
                const std::array<const char*, ModelCentreCount>& options) {
  for (std::size_t k = 0; k < centres.size(); ++k) json[DesignCentreKey(options[k])] = centres[k];
}

// Entry k names code k of a TDesignOperators, so this order must match the one in which
// OperatorsOf fills the codes and RestoreOperators reads them.
constexpr const char* OperatorNames[] = {"aggregation", "correlation", "alpha_cut", "composition",
                                         "defuzzification"};

// The model's decision operators, or none when they are its defaults: a design of a model
// with its default operators says nothing about them.
std::optional<std::array<TDesignOperators, 3>> OperatorsOf(
    const std::array<TFuzzyOperators, 3>& operators,
    const std::array<TFuzzyOperators, 3>& defaults) {
  // The comparison covers all three stages together: one differing operator in one stage causes
  // all three to be written.
  if (operators == defaults) return std::nullopt;
  std::array<TDesignOperators, 3> codes{};
  for (std::size_t k = 0; k < 3; ++k) {
    const TFuzzyOperators& o = operators[k];
    codes[k] = {o.Aggregation, o.Correlation, o.AlphaCut, o.Composition, o.Defuzzification};
  }
  return codes;
}

std::array<TFuzzyOperators, 3> RestoreOperators(
    const std::optional<std::array<TDesignOperators, 3>>& codes,
    const std::array<TFuzzyOperators, 3>& defaults) {
  // The defaults are those in force when the design is applied, so a design saved without
  // operators follows a later change of the defaults.
  if (!codes) return defaults;
  std::array<TFuzzyOperators, 3> operators;
  for (std::size_t k = 0; k < 3; ++k) {
    const TDesignOperators& c = (*codes)[k];
    operators[k] = {c[0], c[1], c[2], c[3], c[4]};
  }
  return operators;
}

void AddOperators(TJson& json, const std::optional<std::array<TDesignOperators, 3>>& codes) {
  // Without codes the key is left out altogether, not written as null or an empty list.
  if (!codes) return;
  TJson stages = TJson::array();
  for (const TDesignOperators& stage : *codes) {
    TJson object;
    for (std::size_t k = 0; k < stage.size(); ++k) object[OperatorNames[k]] = stage[k];
    stages.push_back(std::move(object));
  }
  json["decision_operators"] = std::move(stages);
}

}  // namespace

TDesignMigrationModel TDesignDecisionModels::MigrationOf(const TFragment& primary) {
  // The primary must already have a fuzzy migration model, since the pointer is followed directly;
  // only Apply creates models.
  const TMigrationFC& fc = *MigrationModel(primary);
  TDesignMigrationModel model;
  model.A4 = fc.A4;
  model.Centres = fc.Centres;
  model.Stages = StagesOf(fc.RuleTable);
  model.Target = fc.Target;
  model.Operators = OperatorsOf(fc.DecisionOperators, TMigrationFC::DefaultDecisionOperators());
  return model;
}

TDesignReplicationModel TDesignDecisionModels::ReplicationOf(const TFragment& primary) {
  const TReplicationFC& fc = *ReplicationModel(primary);
  TDesignReplicationModel model;
  model.A4 = fc.A4;
  model.Centres = fc.Centres;
  model.Stages = StagesOf(fc.RuleTable);
  model.Operators = OperatorsOf(fc.DecisionOperators, TReplicationFC::DefaultDecisionOperators());
  return model;
}

void TDesignDecisionModels::Apply(TFragment& primary, const TDesignMigrationModel& migration,
                                  const TDesignReplicationModel& replication) {
  // A fragment read from a design starts without models; it takes fuzzy ones, as saved.
  if (!FuzzyDecisionsOf(primary)) primary.ReplaceDecisions(MakeFuzzyDecisions(primary));
  // Looked up after the step above, because before it the fragment may have no fuzzy model to
  // refer to.
  TMigrationFC& m = *MigrationModel(primary);
  m.A4 = migration.A4;
  m.Centres = migration.Centres;
  RestoreTable(migration.Stages, m.RuleTable);
  m.Target = migration.Target;
  m.DecisionOperators =
      RestoreOperators(migration.Operators, TMigrationFC::DefaultDecisionOperators());
  // Build follows the assignments because it makes the rules from these parameters; called
  // earlier, it would work from the old ones.
  m.Build();

  TReplicationFC& r = *ReplicationModel(primary);
  r.A4 = replication.A4;
  r.Centres = replication.Centres;
  RestoreTable(replication.Stages, r.RuleTable);
  r.DecisionOperators =
      RestoreOperators(replication.Operators, TReplicationFC::DefaultDecisionOperators());
  r.Build();
}

nlohmann::ordered_json TDesignDecisionModels::ToJson(const TDesignMigrationModel& model) {
  TJson json;
  // The JSON type keeps insertion order, so the order of these statements is the order of members
  // in a saved design.
  json["a4"] = DesignDouble(model.A4);
  AddCentres(json, model.Centres.Values, MigrationCentreOptions);
  json["rules"] = StagesToJson(model.Stages);
  json["target"] = model.Target;
  AddOperators(json, model.Operators);
  return json;
}

nlohmann::ordered_json TDesignDecisionModels::ToJson(const TDesignReplicationModel& model) {
  TJson json;
  json["a4"] = DesignDouble(model.A4);
  AddCentres(json, model.Centres.Values, ReplicationCentreOptions);
  json["rules"] = StagesToJson(model.Stages);
  AddOperators(json, model.Operators);
  return json;
}
