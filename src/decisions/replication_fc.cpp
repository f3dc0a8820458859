/*
 * Decides which other nodes should receive a replica of a fragment, using three chained fuzzy
 * stages, a power law and a delay-weighted score. Build wires the stages together from the centres
 * and the rule table, and must have run before anything is evaluated, so the constructor calls it.
 * A decision collects demands, rates the other nodes, narrows them to candidates and then works
 * per candidate slot. Each step leaves its result in members that the next one reads, so the steps
 * cannot be reordered. The recorder only observes these values.
 */
#include "decisions/replication_fc.h"

#include <cmath>

#include "decisions/candidates.h"
#include "decisions/decision_recorder.h"
#include "decisions/decision_stage.h"
#include "decisions/decision_terms.h"
#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/no_value.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/settings.h"

namespace {

using Real = long double;

// Terms of the three-term variables, and of the five-term force variable.
constexpr int Low = 0, Medium = 1, High = 2;
// The force variable has five terms; the default table concludes only the lowest four, and
// SetOutputTerm can select the fifth.
constexpr int ForceVeryLow = 0, ForceLow = 1, ForceMedium = 2, ForceHigh = 3;

}  // namespace

// Row r, column c of stage s sits at 9 * (s - 1) + 3 * r + c. High update level with medium
// availability is 9 + 6 + 1 = 16, which concludes High; high attraction with low dampening is 18 +
// 6 + 0 = 24, which concludes ForceHigh.
std::array<TRuleTableEntry, TReplicationFC::RuleTableSize> TReplicationFC::DefaultRuleTable() {
  // Rows are the first input's terms, columns the second input's. The dampening table rises
  // with both the update level and the availability.
  const int terms[RuleTableSize] = {
      Low,         Low,         Medium,       Medium, Medium,
      Medium,      Medium,      High,         High,  // attraction
      Low,         Low,         Medium,       Medium, Medium,
      High,        Medium,      High,         High,  // dampening
      ForceLow,    ForceLow,    ForceVeryLow,        // force
      ForceMedium, ForceLow,    ForceVeryLow,        //
      ForceHigh,   ForceMedium, ForceLow,            //
  };
  std::array<TRuleTableEntry, RuleTableSize> table;
  // Only the attraction rules get an alpha level above zero; every weight starts at 1.
  for (int k = 0; k < RuleTableSize; ++k)
    table[k] = {terms[k], k < StageRuleCount ? 0.05 : 0.0, 1.0};
  return table;
}

std::array<TFuzzyOperators, 3> TReplicationFC::DefaultDecisionOperators() {
  TFuzzyOperators product;
  product.Aggregation = Aggregation::Product;
  return {product, product, product};
}

TReplicationFC::TReplicationFC(TFragment* fragment)
    : TDecisionModel(fragment, DefaultRuleTable()),
      DampeningController(std::make_unique<TFuzzyController>()) {
  DecisionOperators = DefaultDecisionOperators();
  Build();
}

// Runs while DampeningController still exists, since members are destroyed only after this body.
TReplicationFC::~TReplicationFC() {
  ReleaseBuild();
}

void TReplicationFC::ReleaseBuild() {
  DampeningSet.reset();
  ReleaseStages(*DampeningController);
}

// Safe to call repeatedly: the previous build is released first. Stages 1 and 2 must come before
// stage 3, which takes their output variables as its inputs.
void TReplicationFC::Build() {
  ReleaseBuild();

  const TStageVariables attractionStage = AddThreeTermStage(
      *AttractionController, {"RemoteDemand", Centres[TReplicationCentre::RemoteDemand]},
      {"LocalDemand", Centres[TReplicationCentre::LocalDemand]},
      {"Attraction", Centres[TReplicationCentre::Attraction]});
  const TStageVariables dampeningStage = AddThreeTermStage(
      *DampeningController, {"UpdateLevel", Centres[TReplicationCentre::UpdateLevel]},
      {"Availability", Centres[TReplicationCentre::Availability]},
      {"Dampening", Centres[TReplicationCentre::Dampening]});
  const TVariable* attraction = attractionStage.Output;
  const TVariable* dampening = dampeningStage.Output;

  // Stage 3 reads the outputs of stages 1 and 2 themselves, not copies.
  const TVariable* replicationForce =
      AddTermVariable("ReplicationForce", FiveTerms, Centres[TReplicationCentre::ReplicationForce]);
  ForceController->AddInput(attraction);
  ForceController->AddInput(dampening);
  ForceController->SetOutput(replicationForce);

  // Each call gets the first of its stage's nine entries, hence offsets 0, 9 and 18. The first
  // variable selects the row and the second the column, so swapping them would transpose the
  // table.
  BuildStageRules(*AttractionController, *attractionStage.First, *attractionStage.Second,
                  *attraction, &RuleTable[0], Rules);
  BuildStageRules(*DampeningController, *dampeningStage.First, *dampeningStage.Second, *dampening,
                  &RuleTable[9], Rules);
  BuildStageRules(*ForceController, *attraction, *dampening, *replicationForce, &RuleTable[18],
                  Rules);
}

// An index outside the centres changes nothing, though the model is still rebuilt. The value
// itself is not range-checked here.
void TReplicationFC::SetCentre(TReplicationCentre which, int value) {
  const auto index = static_cast<std::size_t>(which);
  if (index < Centres.Values.size()) Centres.Values[index] = value;
  Build();
}

void TReplicationFC::SetOutputTerm(int stage, int entry, int term) {
  if (StoreOutputTerm(stage, entry, term)) Build();
}

// Needs no rebuild, because the exponent is read afresh at each recommendation.
void TReplicationFC::SetA4(double value) {
  A4 = value;
}

// Keeps a single set and value instead of one per slot, as both inputs belong to the fragment and
// not to a candidate.
double TReplicationFC::EvaluateDampening(double updateLevel, double availability,
                                         const TFuzzyOperators& operators) {
  Dampening =
      EvaluateStage(*DampeningController, updateLevel, availability, operators, DampeningSet);
  return Dampening;
}

double TReplicationFC::EvaluateRecommendation(int slot, double force) {
  if (slot < 0 || slot >= CandidateCapacity) return NoValue;
  Recommendation[slot] = PowerLawRecommendation(force, LinkDelay, A4);
  return Recommendation[slot];
}

// Leaves ids untouched when there is no fragment or it sits on no node.
void TReplicationFC::ChooseReplicationTarget(TTargetList& ids, TDecisionRecord* record) {
  if (!Fragment || !Fragment->Node()) return;
  TFragment& fragment = *Fragment;
  TNode& ownNode = *fragment.Node();
  TNetwork* network = fragment.Network();
  TDecisionRecorder recorder(record);
  recorder.Begin(TDecisionKind::Replication, *this, *DampeningController, A4);

  CollectDemands(*this, fragment);
  for (int i = 0; i < EntryCount; ++i) {
    if (EntryNodeIds[i] == ownNode.Id) continue;
    EvaluateAttraction(i, RemoteDemand[i], LocalDemand, DecisionOperators[0]);
    recorder.Entry(EntryNodeIds[i], *AttractionController, RemoteDemand[i], LocalDemand,
                   Attraction[i], DecisionOperators[0].Aggregation);
  }
  // The loop above wrote Attraction by demand entry; from here on it is read by candidate slot, in
  // step with CandidateNodeIds.
  SelectCandidates(*this, ownNode.Id);
  recorder.Candidates(*this);

  UpdateLevel = fragment.UpdateRatio;
  Availability = fragment.ReplicationDegree();
  EvaluateDampening(UpdateLevel, Availability, DecisionOperators[1]);
  recorder.Stage(-1, 1, *DampeningController, UpdateLevel, Availability, Dampening,
                 DecisionOperators[1].Aggregation);
  for (int k = 0; k < CandidateCount; ++k) {
    EvaluateForce(k, Attraction[k], Dampening, DecisionOperators[2]);
    recorder.Stage(k, 2, *ForceController, Attraction[k], Dampening, Force[k],
                   DecisionOperators[2].Aggregation);
  }
  // The score reads the delays, so they must be current.
  if (network) network->ComputeShortestPaths();
  for (int k = 0; k < CandidateCount; ++k) {
    EvaluateRecommendation(k, Force[k]);
    recorder.Recommendation(k, LinkDelay, Recommendation[k]);
  }

  // Without a network the stages are still evaluated and recorded, but no target is chosen.
  if (!network) return;
  const double threshold = network->Settings ? network->Settings->ReplicationThreshold
                                             : TSimulationSettings().ReplicationThreshold;
  const int own = network->NodeIndex(&ownNode);
  if (own < 0 || own >= TNetwork::MaxNodes) return;
  int next = 0;
  // Candidates are taken in slot order, not by best score, so once the list is full the later ones
  // are not even scored.
  for (int k = 0; k < CandidateCount && next < TargetListSize; ++k) {
    TNode* node = ScoredCandidate(network, k, CandidateNodeIds[k], ownNode, fragment, recorder);
    if (!node) continue;
    const int other = network->NodeIndex(node);
    if (other < 0 || other >= TNetwork::MaxNodes) {
      recorder.Check(k, TCandidateCheck::Missing);
      continue;
    }
    const int delay = network->Delay()[own][other];
    // A longer delay raises the score: a recommendation of 50 gives 42.5 + 3 = 45.5 at delay 20
    // but 42.5 + 9 = 51.5 at delay 60, so a threshold of 50 accepts only the farther node.
    const double score = static_cast<double>(Real(0.85) * Recommendation[k] + Real(0.15) * delay);
    recorder.Score(k, delay, score);
    // A score equal to the threshold qualifies. Accepted ids are packed from the front, leaving
    // the caller's fill value behind them.
    if (score >= threshold) ids[next++] = CandidateNodeIds[k];
  }
  recorder.ReplicationAnswer(threshold, ids.data(), next);
}
