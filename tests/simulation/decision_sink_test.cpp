/*
 * Checks the records a simulation hands to its decision sink. A sink that verifies each record as
 * it arrives rides along on a busy run, while an identical run without one shows that watching
 * changes nothing. The other tests cover the two ready-made sinks: the store that keeps the latest
 * decision of each kind per fragment, and the CSV writer with its fixed set of columns. A sink is
 * attached after the simulation is set up and receives decisions during Tick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "decisions/decision_replay.h"
#include "decisions/fuzzy_decisions.h"
#include "fuzzy/no_value.h"
#include "model_dump.h"
#include "simulation/decision_csv.h"
#include "simulation/last_decisions.h"
#include "simulation/self_organization.h"
#include "simulation_fixture.h"

namespace {

// Self-organization with every operation, generated and different cluster demands, every
// fragment stepping: the run that decides most.
void SetUpBusyRun(TSimulation& simulation, TSimulationSettings& settings) {
  simulation.NewNetwork();
  simulation.SingleFragment = false;
  simulation.AutoDemands = true;
  simulation.SameClusterDemands = false;
  // This must be the settings object the simulation was built with, and the flag is set before
  // self-organization is enabled.
  settings.SelfOrganizationEnabled = true;
  simulation.EnableSelfOrganization();
  simulation.PartitioningEnabled = simulation.MigrationEnabled = simulation.CombiningEnabled =
      simulation.ReplicationEnabled = simulation.DestructionEnabled = true;
  simulation.StartRun();
}

void RunTicks(TSimulation& simulation, int ticks) {
  for (int k = 0; k < ticks; ++k) {
    simulation.Tick();
    // A run may end by itself, so it is started again; that way the requested number of ticks is
    // always carried out.
    if (!simulation.IsRunning()) simulation.StartRun();
  }
}

// A replica carries the id of its original, so an id alone does not identify a fragment and the
// search is limited to one node. The result is null when the node or the fragment is not there.
const TFragment* FindFragment(const TNetwork& network, int nodeId, int fragmentId) {
  const TNode* node = network.FindNode(nodeId);
  if (node == nullptr) return nullptr;
  for (const auto& fragment : node->Fragments())
    if (fragment->Id == fragmentId) return fragment.get();
  return nullptr;
}

// Checks each decision against what the network shows right after the step carried it out,
// and against the decision's stages worked again.
class TCheckingSink : public TDecisionSink {
 public:
  // Keeps only a reference, so the simulation has to outlive the sink.
  explicit TCheckingSink(const TSimulation& simulation) : Simulation(simulation) {}

  void Decided(const TDecisionRecord& record) override {
    const TNetwork& network = *Simulation.Network;
    EXPECT_EQ(record.Tick, Simulation.TickCount);
    if (record.Kind == TDecisionKind::Migration) {
      ++Migrations;
      // -1 means that the fragment stayed, which may happen even though a target was chosen.
      if (record.MigratedTo != -1) {
        ++Migrated;
        EXPECT_EQ(record.MigratedTo, record.Target);
        EXPECT_NE(FindFragment(network, record.MigratedTo, record.FragmentId), nullptr)
            << "fragment " << record.FragmentId << " is not on node " << record.MigratedTo;
      }
      for (const TEntryRecord& entry : record.Entries) {
        // Chosen follows the decision and Done follows what was carried out. After a decision
        // without a move, MigratedTo is -1 and matches no node, so no entry may be marked as done.
        EXPECT_EQ(entry.Chosen, entry.Candidate && entry.NodeId == record.Target);
        EXPECT_EQ(entry.Done, entry.Candidate && entry.NodeId == record.MigratedTo);
      }
    } else {
      ++Replications;
      // The nodes that received a copy must all be among the targets, but a target need not have
      // received one.
      for (int node : record.ReplicatedTo) {
        ++Replicated;
        EXPECT_NE(std::find(record.Targets.begin(), record.Targets.end(), node),
                  record.Targets.end());
        const TFragment* copy = FindFragment(network, node, record.FragmentId);
        // A failed ASSERT leaves only this call, so the remaining checks of the record are skipped
        // while the run goes on.
        ASSERT_NE(copy, nullptr) << "no copy of " << record.FragmentId << " on node " << node;
        EXPECT_TRUE(copy->IsReplica);
      }
      for (const TEntryRecord& entry : record.Entries) {
        const bool targeted = std::find(record.Targets.begin(), record.Targets.end(),
                                        entry.NodeId) != record.Targets.end();
        EXPECT_EQ(entry.Chosen, entry.Candidate && targeted);
        EXPECT_EQ(entry.Done, std::find(record.ReplicatedTo.begin(), record.ReplicatedTo.end(),
                                        entry.NodeId) != record.ReplicatedTo.end());
      }
    }
    for (const TEntryRecord& entry : record.Entries) {
      const TStageRecord* stages[3] = {&entry.Attraction, &entry.Second, &entry.Force};
      // An entry that is no candidate stops after stage 1, so its other two stages hold nothing to
      // replay. For candidates the replay must match exactly, in the output and in the degrees of
      // the rules.
      for (int s = 0; s < (entry.Candidate ? 3 : 1); ++s) {
        const TStageReplay replay = ReplayStage(record, s, *stages[s]);
        EXPECT_EQ(replay.Output, stages[s]->Output);
        EXPECT_EQ(replay.Degrees, stages[s]->Degrees);
      }
    }
  }

  const TSimulation& Simulation;
  // Decisions are counted apart from the moves and copies that followed, so the test can tell
  // whether both outcomes occurred.
  int Migrations = 0, Migrated = 0, Replications = 0, Replicated = 0;
};

TEST(DecisionSink, WatchingChangesNoResultAndEveryAnswerIsWhatTheFragmentDid) {
  // Each simulation has its own settings and random generator; a shared generator would let one
  // run use up the numbers of the other.
  TSimulationSettings plainSettings;
  TRandom plainRandom;
  TSimulation plain(plainSettings, plainRandom, FuzzyDecisionModels());
  SetUpBusyRun(plain, plainSettings);

  TSimulationSettings watchedSettings;
  TRandom watchedRandom;
  TSimulation watched(watchedSettings, watchedRandom, FuzzyDecisionModels());
  SetUpBusyRun(watched, watchedSettings);
  TCheckingSink sink(watched);
  watched.DecisionSink = &sink;

  // Comparing after every 100 ticks narrows down where two runs part, and ASSERT stops at the
  // first difference.
  for (int round = 0; round < 4; ++round) {
    RunTicks(plain, 100);
    RunTicks(watched, 100);
    ASSERT_EQ(DumpModel(watched), DumpModel(plain)) << "after " << 100 * (round + 1) << " ticks";
  }
  // Without these, a run in which nothing moved or was copied would pass with half of the sink's
  // checks never reached.
  EXPECT_GT(sink.Migrated, 0);
  EXPECT_GT(sink.Replicated, 0);
  EXPECT_GT(sink.Migrations, sink.Migrated);  // some decisions kept the fragment where it was
}

TEST(DecisionSink, SingleFragmentModeReportsTheSelectedFragment) {
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  SetUpBusyRun(simulation, settings);
  // Narrows the busy run to one fragment. The selection is held both in the two indices and in the
  // selected objects, so both are set after the old selection is cleared.
  simulation.SingleFragment = true;
  simulation.Network->DeselectAll();
  simulation.SelectedNodeIndex = 0;
  simulation.SelectedFragmentIndex = 0;
  simulation.Network->Nodes()[0]->Select(simulation.SelectionColour);
  simulation.SelectedFragment()->Select(simulation.SelectionColour);
  // The id is read before the run, so the check does not depend on what is selected afterwards.
  const int id = simulation.SelectedFragment()->Id;
  TLastDecisions last;
  simulation.DecisionSink = &last;
  RunTicks(simulation, 60);
  // Every fragment that decided would add an entry, so 1 means that no other fragment reported.
  EXPECT_EQ(last.Size(), 1u);
  EXPECT_NE(last.Last(id, TDecisionKind::Migration), nullptr);
}

TEST(LastDecisions, KeepsTheLastOfEachKindAndForgetsFragmentsThatAreGone) {
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.NewNetwork();
  const int present = simulation.Network->Nodes()[0]->Fragments()[0]->Id;
  TLastDecisions last;
  // One record is changed and passed on again; the store must keep its own copies for the checks
  // below to hold.
  TDecisionRecord record;
  record.FragmentId = present;
  record.Kind = TDecisionKind::Migration;
  record.Tick = 10;
  last.Decided(record);
  record.Tick = 20;
  last.Decided(record);
  record.Kind = TDecisionKind::Replication;
  // An earlier tick of the other kind must neither replace the migration of tick 20 nor be
  // dropped.
  record.Tick = 15;
  last.Decided(record);
  record.FragmentId = 987654;  // no fragment carries this id
  last.Decided(record);

  ASSERT_NE(last.Last(present, TDecisionKind::Migration), nullptr);
  EXPECT_EQ(last.Last(present, TDecisionKind::Migration)->Tick, 20);
  EXPECT_EQ(last.Last(present, TDecisionKind::Replication)->Tick, 15);
  EXPECT_EQ(last.Last(987654, TDecisionKind::Migration), nullptr);
  // Size counts fragments, not records: three records are kept here, two of them for the same
  // fragment.
  EXPECT_EQ(last.Size(), 2u);
  last.ForgetGone(*simulation.Network);
  EXPECT_EQ(last.Size(), 1u);
  EXPECT_EQ(last.Last(987654, TDecisionKind::Replication), nullptr);
  EXPECT_NE(last.Last(present, TDecisionKind::Replication), nullptr);
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  // getline reports no field after a final separator, so the empty one is added here: "1,2," has
  // three fields, not two. Rows often end in empty columns, and their count would otherwise come
  // out short.
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

TEST(DecisionCsv, RowsOfOneDecision) {
  TDecisionRecord record;
  record.Kind = TDecisionKind::Migration;
  record.Tick = 40;
  record.NodeId = 1;
  record.FragmentId = 11;
  record.Threshold = 50;
  record.PreviousTarget = -1;
  record.Target = 2;
  TEntryRecord chosen;
  chosen.NodeId = 2;
  chosen.Attraction = {80, 20, 72, {0, 0, 0, 0.25, 0, 0, 0.5, 0, 0}};
  chosen.Candidate = true;
  chosen.Second = {90, 10, 79, {}};
  // The first two numbers are the results of the stages before, 72 and 79, which the row already
  // shows; only 88.5 gets a column of its own.
  chosen.Force = {72, 79, 88.5, {}};
  chosen.Stage4Input = 95.5;
  chosen.Recommendation = 87.1;
  chosen.Check = TCandidateCheck::Scored;
  chosen.ScoreInput = 50;
  chosen.Score = 79.035;
  chosen.Chosen = chosen.Done = true;
  TEntryRecord weak;
  weak.NodeId = 3;
  weak.Attraction = {10, 20, NoValue, {}};
  record.Entries = {chosen, weak};

  std::string text = DecisionCsvRows(record);
  ASSERT_EQ(text.back(), '\n');
  text.pop_back();
  const std::vector<std::string> rows = Split(text, '\n');
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0],
            "40,migration,1,11,2,scored,80,20,72,90,10,79,88.5,95.5,87.1,50,79.035,50,1,1,2,-1,"
            "0,0,0,0.25,0,0,0.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
  // A stage that inferred nothing shows an empty result; what was not computed is empty too.
  EXPECT_EQ(rows[1], "40,migration,1,11,3,weak,10,20,,,,,,,,,,50,0,0,2,-1,0,0,0,0,0,0,0,0,0" +
                         std::string(18, ','));

  // A replication without entries of other nodes still shows its one stage 2.
  TDecisionRecord none;
  none.Kind = TDecisionKind::Replication;
  none.Tick = 3;
  none.NodeId = 4;
  none.FragmentId = 41;
  none.Threshold = 50;
  // The shared stage fills the columns an entry's second stage would use, 25, 40 and 50, and its
  // nine degrees go into the middle group of nine.
  none.SharedSecond = {25, 40, 50, {}};
  EXPECT_EQ(DecisionCsvRows(none), "3,replication,4,41,,none,,,,25,40,50,,,,,,50,,,,," +
                                       std::string(8, ',') + ",0,0,0,0,0,0,0,0,0" +
                                       std::string(9, ',') + "\n");
}

TEST(DecisionCsv, EveryRowOfARunHasTheHeadersColumns) {
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  SetUpBusyRun(simulation, settings);
  std::ostringstream out;
  TDecisionCsv csv(out);
  simulation.DecisionSink = &csv;
  RunTicks(simulation, 120);

  std::istringstream in(out.str());
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, DecisionCsvHeader());
  const std::size_t columns = Split(line, ',').size();
  // 22 columns describe the decision and the entry; the other 27 are nine degrees for each of
  // three stages.
  EXPECT_EQ(columns, 22u + 27u);
  int rows = 0;
  while (std::getline(in, line)) {
    ++rows;
    ASSERT_EQ(Split(line, ',').size(), columns) << line;
  }
  // Makes sure that the loop above has checked a fair number of rows and did not pass on an almost
  // empty file.
  EXPECT_GT(rows, 100);
}

}  // namespace
