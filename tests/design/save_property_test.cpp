#include <gtest/gtest.h>

#include <random>
#include <string>

#include "design/error.h"
#include "design/parser.h"
#include "session.h"

namespace {

// One randomized run: modes, levels, thresholds, operation switches and a selection drawn from
// a fixed seed, so that a failure names a run that can be repeated.
struct TRunPlan {
  bool AutoDemands = true;
  bool SingleFragment = false;
  bool SameClusterDemands = true;
  bool SelfOrganization = true;
  bool Operations[5] = {true, true, true, true, true};
  bool AllFrequenciesAt100 = true;
  int Ticks = 0;

  std::string Describe(unsigned seed) const {
    std::string text = "seed " + std::to_string(seed) + ": " + (AutoDemands ? "auto" : "manual") +
                       ", " + (SingleFragment ? "single" : "multi") + ", " +
                       (SameClusterDemands ? "same" : "different") + ", self-organization " +
                       (SelfOrganization ? "on" : "off") + ", operations ";
    for (int k = 0; k < 5; ++k)
      if (Operations[k]) text += "pmcrd"[k];
    text += AllFrequenciesAt100 ? ", frequencies at 100" : ", random frequencies";
    return text + ", " + std::to_string(Ticks) + " ticks";
  }
};

void PrepareRun(TDesignSession& session, const TRunPlan& plan, std::mt19937& chance) {
  TSimulation& simulation = *session.Simulation;
  auto level = [&chance] { return static_cast<int>(chance() % 101); };
  if (plan.AllFrequenciesAt100) {
    simulation.Frequencies.Values.fill(100);
  } else {
    // The frequencies dialog keeps every operation at most as frequent as the cycle.
    const int cycle = 1 + level() % 100;
    simulation.Frequencies[TFrequency::SelfOrganization] = cycle;
    for (std::size_t k = 1; k < simulation.Frequencies.Values.size(); ++k)
      simulation.Frequencies.Values[k] = level() % (cycle + 1);
  }
  session.Settings.PartitioningThreshold = level();
  session.Settings.MigrationThreshold = level();
  session.Settings.CombiningThreshold = level();
  session.Settings.DestructionThreshold = level();
  session.Settings.SetReplicationLevel(level());
  session.Settings.UpdateRatio = level();
  session.Settings.ReplicaSynchronization = level();

  simulation.AutoDemands = plan.AutoDemands;
  simulation.SingleFragment = plan.SingleFragment;
  simulation.SameClusterDemands = plan.SameClusterDemands;
  // A fragment selected as a click in the fragments view selects it.
  TNetwork& network = session.Network();
  const int nodeIndex = static_cast<int>(chance() % network.Nodes().size());
  TNode& node = *network.Nodes()[static_cast<std::size_t>(nodeIndex)];
  if (!node.Fragments().empty()) {
    const int fragmentIndex = static_cast<int>(chance() % node.Fragments().size());
    network.DeselectAll();
    simulation.SelectedNodeIndex = nodeIndex;
    simulation.SelectedFragmentIndex = fragmentIndex;
    node.Select(simulation.SelectionColour);
    node.Fragments()[static_cast<std::size_t>(fragmentIndex)]->Select(simulation.SelectionColour);
  }
  if (plan.SelfOrganization) {
    session.Settings.SelfOrganizationEnabled = true;
    simulation.EnableSelfOrganization();
  }
  simulation.PartitioningEnabled = plan.Operations[0];
  simulation.MigrationEnabled = plan.Operations[1];
  simulation.CombiningEnabled = plan.Operations[2];
  simulation.ReplicationEnabled = plan.Operations[3];
  simulation.DestructionEnabled = plan.Operations[4];
}

// The state saves (the writer checks its text as Save does), opens in a fresh program and is
// written again to the same bytes.
void ExpectSavesAndReopens(const TDesignSession& session, const std::string& where) {
  std::string text;
  try {
    text = session.Text();
    TDesignParser::ParseText(text);
  } catch (const TDesignError& error) {
    FAIL() << where << ": the state cannot be saved: " << error.what();
  }
  std::unique_ptr<TDesignSession> reopened;
  try {
    reopened = TDesignSession::Open(text);
  } catch (const TDesignError& error) {
    FAIL() << where << ": the saved state does not open: " << error.what();
  }
  ASSERT_EQ(FirstDifference(text, reopened->Text()), "") << where;
}

// Every state the program reaches saves, opens again and saves to the same bytes: randomized
// runs in every mode, with and without self-organization and with every mix of operations.
// Most runs have all frequencies at 100, so that every tick is a cycle with every operation
// due: the runs that reach the deepest chains of splits (and ids that wrap past the int range)
// and the most copies soonest.
class DesignSaveProperty : public ::testing::TestWithParam<unsigned> {};

TEST_P(DesignSaveProperty, EveryReachedStateSavesAndReopensToTheSameBytes) {
  const unsigned seed = GetParam();
  const int ticks[] = {2, 5, 10, 15, 25, 40};
  std::mt19937 chance(seed);
  TRunPlan plan;
  plan.AutoDemands = chance() % 4 != 0;
  plan.SingleFragment = chance() % 3 == 0;
  plan.SameClusterDemands = chance() % 2 == 0;
  plan.SelfOrganization = chance() % 5 != 0;
  for (bool& on : plan.Operations) on = seed % 3 == 0 ? chance() % 2 == 0 : true;
  plan.AllFrequenciesAt100 = seed % 4 != 1;
  plan.Ticks = ticks[seed % 6];
  const std::string run = plan.Describe(seed);

  auto session = TDesignSession::New();
  PrepareRun(*session, plan, chance);
  ExpectSavesAndReopens(*session, run + ", before the first tick");
  for (int tick = 1; tick <= plan.Ticks && !HasFatalFailure(); ++tick) {
    session->Run(1);
    if (tick % 10 == 0 || tick == plan.Ticks) {
      ExpectSavesAndReopens(*session, run + ", after tick " + std::to_string(tick));
    }
  }
}

// Each seed is a test of its own, so that the runs go side by side.
INSTANTIATE_TEST_SUITE_P(Runs, DesignSaveProperty, ::testing::Range(1u, 13u));

// The run that first showed ids wrapping: partitioning every tick with low thresholds splits
// fragments off fragments until their ids pass the int range.
TEST(DesignSaveWrappedIds, FragmentsWhoseIdsWrappedSave) {
  auto session = TDesignSession::New();
  TSimulation& simulation = *session->Simulation;
  simulation.AutoDemands = true;
  simulation.SingleFragment = false;
  simulation.Frequencies.Values.fill(100);
  session->Settings.PartitioningThreshold = 10;
  session->Settings.MigrationThreshold = 10;
  session->Settings.CombiningThreshold = 10;
  session->Settings.DestructionThreshold = 90;
  session->Settings.SetReplicationLevel(90);
  session->EnableSelfOrganization();
  session->Run(70);
  bool negative = false;
  for (const auto& node : session->Network().Nodes())
    for (const auto& fragment : node->Fragments()) negative = negative || fragment->Id < 0;
  EXPECT_TRUE(negative) << "the run no longer carries an id past the int range";
  ExpectSavesAndReopens(*session, "after 70 ticks");
}

}  // namespace
