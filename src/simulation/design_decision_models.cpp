/*
 * Makes the migration and replication models of a fragment from fixed rule tables and writes
 * either kind as a JSON object. Each model holds three rule stages of nine rules. Both ToJson
 * overloads write the model's other fields themselves and pass the stages through StagesToJson and
 * StageToJson, so the two kinds share one rule layout. The JSON type keeps insertion order, so the
 * order of the assignments is the order of the keys in the output.
 */
#include "simulation/design_decision_models.h"

#include "model/fragment.h"
#include "simulation/design_number.h"

namespace {

using TJson = nlohmann::ordered_json;

TJson StageToJson(const TDesignRuleStage& stage) {
  TJson json;
  TJson terms = TJson::array();
  TJson alphas = TJson::array();
  TJson weights = TJson::array();
  // Position k in all three arrays describes the same rule, so the arrays must stay equally long
  // and in step.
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

// Gives all nine rules the same alpha and a weight of 1, so within a stage only the output terms
// differ.
TDesignRuleStage Stage(const std::array<int, 9>& terms, double alpha) {
  TDesignRuleStage stage;
  stage.OutputTerm = terms;
  stage.Alpha.fill(alpha);
  stage.Weight.fill(1.0);
  return stage;
}

}  // namespace

// The fragments carry no decision models yet, so every primary's models stand at their
// construction defaults.
TDesignMigrationModel TDesignDecisionModels::MigrationOf(const TFragment&) {
  TDesignMigrationModel model;
  // The first two stages share one table with terms 0 to 2; the third reaches terms 0 to 4.
  model.Stages = {Stage({0, 0, 0, 1, 0, 0, 2, 1, 0}, 0.0), Stage({0, 0, 0, 1, 0, 0, 2, 1, 0}, 0.0),
                  Stage({0, 1, 2, 1, 2, 2, 2, 3, 4}, 0.0)};
  return model;
}

TDesignReplicationModel TDesignDecisionModels::ReplicationOf(const TFragment&) {
  TDesignReplicationModel model;
  // Only the first stage has a non-zero alpha, 0.05 for each of its rules.
  model.Stages = {Stage({0, 0, 1, 1, 1, 1, 1, 2, 2}, 0.05), Stage({0, 0, 1, 1, 1, 2, 1, 2, 2}, 0.0),
                  Stage({1, 1, 0, 2, 1, 0, 3, 2, 1}, 0.0)};
  return model;
}

void TDesignDecisionModels::Apply(TFragment&, const TDesignMigrationModel&,
                                  const TDesignReplicationModel&) {}

nlohmann::ordered_json TDesignDecisionModels::ToJson(const TDesignMigrationModel& model) {
  TJson json;
  json["a4"] = DesignDouble(model.A4);
  json["remote_demand_centre"] = model.RemoteDemandCentre;
  json["remote_attraction_centre"] = model.RemoteAttractionCentre;
  json["local_demand_centre"] = model.LocalDemandCentre;
  json["migration_force_centre"] = model.MigrationForceCentre;
  json["local_load_centre"] = model.LocalLoadCentre;
  json["local_repulsion_centre"] = model.LocalRepulsionCentre;
  json["remote_load_centre"] = model.RemoteLoadCentre;
  json["rules"] = StagesToJson(model.Stages);
  // Written for migration only; the replication object ends with its rules.
  json["target"] = model.Target;
  return json;
}

nlohmann::ordered_json TDesignDecisionModels::ToJson(const TDesignReplicationModel& model) {
  TJson json;
  json["a4"] = DesignDouble(model.A4);
  json["remote_demand_centre"] = model.RemoteDemandCentre;
  json["attraction_centre"] = model.AttractionCentre;
  json["local_demand_centre"] = model.LocalDemandCentre;
  json["replication_force_centre"] = model.ReplicationForceCentre;
  json["update_level_centre"] = model.UpdateLevelCentre;
  json["dampening_centre"] = model.DampeningCentre;
  json["availability_centre"] = model.AvailabilityCentre;
  json["rules"] = StagesToJson(model.Stages);
  return json;
}
