/*
 * Decides whether a fragment moves to another node by chaining three fuzzy stages and a power-law
 * step. Demand gives an attraction per entry, the loads of both nodes a repulsion per candidate,
 * these two a force, and force with mobility a recommendation, which a weighted score then ranks.
 * Results sit in member arrays indexed by slot, and a stage reads what the one before it stored,
 * so their order matters. Build wires controllers, variables and rules from Centres and RuleTable
 * and runs again when either is changed through a setter, while Target carries over between
 * decisions.
 */
#include "decisions/migration_fc.h"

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
// The values are indexes into the output variable's Sets, where BuildStageRules looks the terms
// up, so they have to follow the order of the terms there.
constexpr int ForceVeryLow = 0, ForceLow = 1, ForceMedium = 2, ForceHigh = 3, ForceVeryHigh = 4;

}  // namespace

// Entry k of a stage stands for first term k div 3 and second term k mod 3. Attraction entry 6,
// high remote and low local demand, gives High, while entry 8, both high, gives Low. The last of
// the 27, entry 26, has both force inputs high and gives ForceVeryHigh.
std::array<TRuleTableEntry, TMigrationFC::RuleTableSize> TMigrationFC::DefaultRuleTable() {
  // Rows are the first input's terms, columns the second input's.
  const int terms[RuleTableSize] = {
      Low,          Low,         Low,           Medium, Low, Low, High, Medium, Low,  // attraction
      Low,          Low,         Low,           Medium, Low, Low, High, Medium, Low,  // repulsion
      ForceVeryLow, ForceLow,    ForceMedium,                                         // force
      ForceLow,     ForceMedium, ForceMedium,                                         //
      ForceMedium,  ForceHigh,   ForceVeryHigh,                                       //
  };
  std::array<TRuleTableEntry, RuleTableSize> table;
  for (int k = 0; k < RuleTableSize; ++k) table[k] = {terms[k], 0.0, 1.0};
  return table;
}

// Only the force stage departs from the default operators, by aggregating its two premises with
// the product.
std::array<TFuzzyOperators, 3> TMigrationFC::DefaultDecisionOperators() {
  TFuzzyOperators force;
  force.Aggregation = Aggregation::Product;
  return {TFuzzyOperators{}, TFuzzyOperators{}, force};
}

TMigrationFC::TMigrationFC(TFragment* fragment)
    : TDecisionModel(fragment, DefaultRuleTable()),
      RepulsionController(std::make_unique<TFuzzyController>()) {
  DecisionOperators = DefaultDecisionOperators();
  Build();
}

// Runs while RepulsionController is still alive, which ReleaseBuild needs because it passes the
// controller on by reference.
TMigrationFC::~TMigrationFC() {
  ReleaseBuild();
}

void TMigrationFC::ReleaseBuild() {
  for (auto& set : RepulsionSets) set.reset();
  ReleaseStages(*RepulsionController);
}

void TMigrationFC::Build() {
  // BuildStageRules appends to Rules, so a rebuild has to let go of the previous build before it
  // adds anything.
  ReleaseBuild();

  const TStageVariables attraction = AddThreeTermStage(
      *AttractionController, {"RemoteDemand", Centres[TMigrationCentre::RemoteDemand]},
      {"LocalDemand", Centres[TMigrationCentre::LocalDemand]},
      {"RemoteAttraction", Centres[TMigrationCentre::RemoteAttraction]});
  const TStageVariables repulsion =
      AddThreeTermStage(*RepulsionController, {"LocalLoad", Centres[TMigrationCentre::LocalLoad]},
                        {"RemoteLoad", Centres[TMigrationCentre::RemoteLoad]},
                        {"LocalRepulsion", Centres[TMigrationCentre::LocalRepulsion]});
  const TVariable* remoteAttraction = attraction.Output;
  const TVariable* localRepulsion = repulsion.Output;

  // Stage 3 reads the outputs of stages 1 and 2 themselves, not copies.
  const TVariable* migrationForce =
      AddTermVariable("MigrationForce", FiveTerms, Centres[TMigrationCentre::MigrationForce]);
  ForceController->AddInput(remoteAttraction);
  ForceController->AddInput(localRepulsion);
  ForceController->SetOutput(migrationForce);

  // The stages take entries 0 to 8, 9 to 17 and 18 to 26, the same slices ReplayStage picks by
  // stage number.
  BuildStageRules(*AttractionController, *attraction.First, *attraction.Second, *remoteAttraction,
                  &RuleTable[0], Rules);
  BuildStageRules(*RepulsionController, *repulsion.First, *repulsion.Second, *localRepulsion,
                  &RuleTable[9], Rules);
  BuildStageRules(*ForceController, *remoteAttraction, *localRepulsion, *migrationForce,
                  &RuleTable[18], Rules);
}

// The shared variables themselves are not altered: Build asks for the one with the new centre. An
// index past the end changes no centre.
void TMigrationFC::SetCentre(TMigrationCentre which, int value) {
  const auto index = static_cast<std::size_t>(which);
  if (index < Centres.Values.size()) Centres.Values[index] = value;
  Build();
}

void TMigrationFC::SetOutputTerm(int stage, int entry, int term) {
  if (StoreOutputTerm(stage, entry, term)) Build();
}

// Needs no rebuild, because EvaluateRecommendation reads A4 afresh on each call.
void TMigrationFC::SetA4(double value) {
  A4 = value;
}

double TMigrationFC::EvaluateRepulsion(int slot, double localLoad, double remoteLoad,
                                       const TFuzzyOperators& operators) {
  if (slot < 0 || slot >= CandidateCapacity) return NoValue;
  Repulsion[slot] =
      EvaluateStage(*RepulsionController, localLoad, remoteLoad, operators, RepulsionSets[slot]);
  return Repulsion[slot];
}

double TMigrationFC::EvaluateRecommendation(int slot, double force, double mobility) {
  if (slot < 0 || slot >= CandidateCapacity) return NoValue;
  Recommendation[slot] = PowerLawRecommendation(force, mobility, A4);
  return Recommendation[slot];
}

int TMigrationFC::ChooseMigrationTarget(TDecisionRecord* record) {
  if (!Fragment || !Fragment->Node()) return -1;
  TFragment& fragment = *Fragment;
  TNode& ownNode = *fragment.Node();
  TNetwork* network = fragment.Network();
  TDecisionRecorder recorder(record);
  recorder.Begin(TDecisionKind::Migration, *this, *RepulsionController, A4);

  CollectDemands(*this, fragment);
  for (int i = 0; i < EntryCount; ++i) {
    if (EntryNodeIds[i] == ownNode.Id) continue;
    EvaluateAttraction(i, RemoteDemand[i], LocalDemand, DecisionOperators[0]);
    // Recorded inside the loop, because the next evaluation overwrites the premises of the one
    // controller that the entries share.
    recorder.Entry(EntryNodeIds[i], *AttractionController, RemoteDemand[i], LocalDemand,
                   Attraction[i], DecisionOperators[0].Aggregation);
  }
  // From here on k counts candidates instead of demand entries, and Attraction[k] is read as the
  // value of CandidateNodeIds[k].
  SelectCandidates(*this, ownNode.Id);
  recorder.Candidates(*this);

  LocalLoad = ownNode.Utilization;
  for (int k = 0; k < CandidateCount; ++k)
    if (TNode* node = network ? network->FindNode(CandidateNodeIds[k]) : nullptr)
      RemoteLoad[k] = node->Utilization;
  for (int k = 0; k < CandidateCount; ++k) {
    EvaluateRepulsion(k, LocalLoad, RemoteLoad[k], DecisionOperators[1]);
    recorder.Stage(k, 1, *RepulsionController, LocalLoad, RemoteLoad[k], Repulsion[k],
                   DecisionOperators[1].Aggregation);
  }
  for (int k = 0; k < CandidateCount; ++k) {
    EvaluateForce(k, Attraction[k], Repulsion[k], DecisionOperators[2]);
    recorder.Stage(k, 2, *ForceController, Attraction[k], Repulsion[k], Force[k],
                   DecisionOperators[2].Aggregation);
  }
  Mobility = fragment.SizeFactor();
  for (int k = 0; k < CandidateCount; ++k) {
    EvaluateRecommendation(k, Force[k], Mobility);
    recorder.Recommendation(k, Mobility, Recommendation[k]);
  }

  const TSimulationSettings defaults;
  const double threshold = network && network->Settings ? network->Settings->MigrationThreshold
                                                        : defaults.MigrationThreshold;
  // Target is a member and may still hold an earlier decision's choice, so it is saved for the
  // record before the loop can replace it.
  const int previousTarget = Target;
  // Target changes only for a best-so-far candidate whose recommendation reaches the threshold,
  // so a decision without one keeps the previous target.
  double best = 0.0;
  for (int k = 0; k < CandidateCount; ++k) {
    TNode* node = ScoredCandidate(network, k, CandidateNodeIds[k], ownNode, fragment, recorder);
    if (!node) continue;
    const int connectivity = node->UpdateConnectivity();
    // A recommendation of 60 with connectivity 10 scores 51 + 1 = 52. The sum is worked in long
    // double and narrowed to double once.
    const double score =
        static_cast<double>(Real(0.85) * Recommendation[k] + Real(0.1) * connectivity);
    recorder.Score(k, connectivity, score);
    // The comparison is strict, so a tie keeps the earlier candidate and a score of 0 does not
    // win.
    if (score > best) {
      // The bar rises even when Target does not. After a candidate with score 52 was taken under a
      // threshold of 50, one with recommendation 40 and connectivity 200 scores 34 + 20 = 54:
      // Target stays with the first, and later candidates have to beat 54.
      best = score;
      if (Recommendation[k] >= threshold) Target = CandidateNodeIds[k];
    }
  }
  // A kept target can be the node the fragment lives on by now. If Target is 7 and the fragment
  // has since moved to node 7, a decision that finds nothing better answers -1, to stay, while
  // Target itself remains 7.
  const int answer = Target == ownNode.Id ? -1 : Target;
  recorder.MigrationAnswer(threshold, previousTarget, answer);
  return answer;
}
