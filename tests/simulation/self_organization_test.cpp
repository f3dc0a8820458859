// The self-organization step of one fragment: the gates of its five operations, the turns of
// partitioning and combining, and which window's switches and counter it uses.

#include <gtest/gtest.h>

#include <vector>

#include "decisions/fuzzy_decisions.h"
#include "simulation/self_organization_fixture.h"

namespace {

TEST_F(SelfOrganizationTest, OperationIsDueWhenTheTickIsAMultipleOfItsPeriod) {
  struct TCase {
    int CycleFrequency;
    int Frequency;
    int Tick;
    bool Due;
  };
  const TCase cases[] = {
      {10, 10, 7, true},                                          // period 1: every tick
      {10, 5, 20, true},                                          // period 2
      {10, 5, 10, true},  {10, 5, 3, false},  {10, 3, 30, true},  // period 3
      {10, 3, 10, false}, {10, 3, 20, false}, {10, 0, 0, false},  // frequency 0: never
      {0, 5, 0, false},                                           // no cycles at all
      {10, 20, 7, true},                                          // period 0: always
      {100, 34, 4, true}, {100, 34, 5, false}};
  for (const TCase& c : cases) {
    Simulation.Frequencies[TFrequency::SelfOrganization] = c.CycleFrequency;
    Simulation.TickCount = c.Tick;
    EXPECT_EQ(IsOperationDue(Simulation, c.Frequency), c.Due)
        << c.CycleFrequency << "/" << c.Frequency << " at tick " << c.Tick;
  }
}

TEST_F(SelfOrganizationTest, DefaultCyclesComeEveryTenthTickAndTurnTheFlag) {
  std::vector<int> turns;
  Simulation.StartRun();
  bool turn = Settings.PartitionTurn;
  for (int tick = 0; tick < 21; ++tick) {
    Simulation.Tick();
    if (Settings.PartitionTurn != turn) turns.push_back(tick);
    turn = Settings.PartitionTurn;
  }
  EXPECT_EQ(turns, (std::vector<int>{0, 10, 20}));
}

// Fragment 12 of node 1 splits when partitioning is considered; fragment 14 merges into a
// neighbour when combining is.
class OperationTurnsTest : public SelfOrganizationTest {
 protected:
  struct TConsidered {
    bool Partitioned;
    bool Combined;
    bool operator==(const TConsidered&) const = default;
  };

  TConsidered CycleOnFreshNetwork(int tick) {
    Simulation.NewNetwork();
    Simulation.PartitioningEnabled = true;
    Simulation.CombiningEnabled = true;
    TFragment& splittable = Fragment(1, 12);
    SetDemand(splittable, 2, 100, {0, 1, 2});
    splittable.SetSelfOrganizing(true);
    Fragment(1, 14).SetSelfOrganizing(true);
    CycleAt(tick);
    TConsidered result{};
    result.Partitioned = Find(1, 12) != nullptr && Find(1, 12)->SplitCounter > 0;
    // The merge chain starts with fragment 10, so its id is gone after any merge.
    result.Combined = Find(1, 10) == nullptr;
    return result;
  }
};

TEST_F(OperationTurnsTest, EqualFrequenciesAlternateFromCycleToCycleStartingWithPartitioning) {
  std::vector<TConsidered> seen;
  for (int tick = 0; tick <= 50; tick += 10) seen.push_back(CycleOnFreshNetwork(tick));
  const TConsidered split{true, false};
  const TConsidered merge{false, true};
  EXPECT_EQ(seen, (std::vector<TConsidered>{split, merge, split, merge, split, merge}));
}

TEST_F(OperationTurnsTest, DifferentFrequenciesConsiderBothInEveryCycle) {
  Simulation.Frequencies[TFrequency::Combining] = 4;
  for (int tick = 0; tick <= 30; tick += 10) {
    Settings.PartitionTurn = tick == 10;  // whatever the flag was before
    EXPECT_EQ(CycleOnFreshNetwork(tick), (TConsidered{true, true})) << "tick " << tick;
    EXPECT_FALSE(Settings.PartitionTurn);
  }
}

TEST_F(SelfOrganizationTest, PartitioningComesBeforeCombiningInOneStep) {
  Simulation.Frequencies[TFrequency::Combining] = 4;
  Simulation.PartitioningEnabled = true;
  Simulation.CombiningEnabled = true;
  // Average demand 60 is too far from the neighbours' 0; after the split only the two clusters
  // without demand remain, and the rest merges into fragment 10.
  TFragment& fragment = Fragment(1, 12);
  SetDemand(fragment, 1, 100, {1, 2, 3});
  fragment.SetSelfOrganizing(true);
  Simulation.TickCount = 0;
  const TSelfOrganizationStep step = SelfOrganizeStep(fragment, Simulation, Settings);
  EXPECT_TRUE(step.MergedAway);
  EXPECT_EQ(step.MigrationTarget, -1);
  EXPECT_NE(Find(1, 121), nullptr);
  EXPECT_EQ(Node(1).Fragments().size(), 2u);  // the chain took 10, 11, 13 and 14 along
}

TEST_F(SelfOrganizationTest, FragmentThatDoesNotOrganizeItselfChangesNothing) {
  EnableAll();
  Simulation.Frequencies[TFrequency::Combining] = 4;
  Settings.PartitionTurn = true;
  TFragment& fragment = Fragment(6, 60);
  SetDemand(fragment, 1, 100);
  Simulation.TickCount = 30;
  EXPECT_EQ(SelfOrganize(fragment, Simulation, Settings), -1);
  EXPECT_EQ(fragment.Node(), &Node(6));
  EXPECT_TRUE(fragment.Replicas().empty());
  EXPECT_TRUE(Settings.PartitionTurn);
  EXPECT_EQ(Simulation.OperationCount, 0);
}

TEST_F(SelfOrganizationTest, MigrationFollowsTheModelAndCountsTheMove) {
  Simulation.MigrationEnabled = true;
  TFragment& fragment = Fragment(6, 60);
  SetDemand(fragment, 1, 100);
  fragment.SetSelfOrganizing(true);
  EXPECT_EQ(SelfOrganize(fragment, Simulation, Settings), 1);
  EXPECT_EQ(fragment.Node(), &Node(1));
  EXPECT_EQ(Simulation.OperationCount, 1);
  // Where it now is it has all its demand locally: the next decision stays.
  EXPECT_EQ(SelfOrganize(fragment, Simulation, Settings), -1);
  EXPECT_EQ(Simulation.OperationCount, 1);
}

TEST_F(SelfOrganizationTest, ReplicationIsFirstConsideredAtTickThirty) {
  Simulation.ReplicationEnabled = true;
  std::vector<int> replicatedAt;
  for (int tick = 0; tick <= 60; tick += 10) {
    Simulation.NewNetwork();
    TFragment& fragment = Fragment(1, 10);
    SetDemand(fragment, 3, 100);
    fragment.SetSelfOrganizing(true);
    Simulation.OperationCount = 0;
    CycleAt(tick);
    if (!Fragment(1, 10).Replicas().empty()) replicatedAt.push_back(tick);
  }
  EXPECT_EQ(replicatedAt, (std::vector<int>{30, 60}));
}

TEST_F(SelfOrganizationTest, ReplicationCountsEveryResolvedTargetEvenWithoutACopy) {
  Simulation.ReplicationEnabled = true;
  Simulation.TickCount = 30;
  TFragment& fragment = Fragment(1, 10);
  SetDemand(fragment, 3, 100);
  fragment.SetSelfOrganizing(true);
  // Node 3 already holds a fragment that carries this id.
  Fragment(3, 30).SetId(10);
  SelfOrganize(fragment, Simulation, Settings);
  EXPECT_TRUE(fragment.Replicas().empty());
  EXPECT_EQ(Node(3).Fragments().size(), 5u);
  EXPECT_EQ(Simulation.OperationCount, 1);
}

TEST_F(SelfOrganizationTest, ReplicaNeverMigratesOrReplicatesByItself) {
  EnableAll();
  Simulation.PartitioningEnabled = false;
  Simulation.CombiningEnabled = false;
  Simulation.DestructionEnabled = false;
  Simulation.TickCount = 30;
  TFragment& primary = Fragment(1, 10);
  primary.Replicate(&Node(4));
  TFragment& replica = Fragment(4, 10);
  ASSERT_TRUE(replica.IsReplica);
  // Demand that makes a primary on node 4 both migrate and replicate to node 3.
  SetDemand(replica, 3, 100);
  SetDemand(Fragment(4, 40), 3, 100);
  replica.SetSelfOrganizing(true);
  Fragment(4, 40).SetSelfOrganizing(true);

  EXPECT_EQ(SelfOrganize(replica, Simulation, Settings), -1);
  EXPECT_EQ(replica.Node(), &Node(4));
  EXPECT_EQ(Find(3, 10), nullptr);
  EXPECT_EQ(Simulation.OperationCount, 0);

  EXPECT_EQ(SelfOrganize(Fragment(4, 40), Simulation, Settings), 3);
  EXPECT_GE(Simulation.OperationCount, 1);
}

TEST_F(SelfOrganizationTest, ReplicaThatRunsDestructionCanDestroyItsPrimary) {
  Simulation.DestructionEnabled = true;
  TFragment& primary = Fragment(4, 40);
  SetDemand(primary, 1, 60);
  SetDemand(primary, 6, 60);
  primary.Replicate(&Node(1));
  primary.Replicate(&Node(6));
  TFragment& first = Fragment(1, 40);
  TFragment& second = Fragment(6, 40);
  ASSERT_LT(primary.AverageDemand, Settings.DestructionThreshold);
  second.SetSelfOrganizing(true);

  SelfOrganize(second, Simulation, Settings);

  EXPECT_EQ(Find(4, 40), nullptr);
  EXPECT_FALSE(first.IsReplica);
  EXPECT_EQ(first.Replicas(), (std::vector<TFragment*>{&second}));
  EXPECT_EQ(second.Replicas(), (std::vector<TFragment*>{&first}));
}

// Two network windows share the program-wide settings; each cycle must use the switches and
// the operation count of the window that ticks, not those of another window.
TEST_F(SelfOrganizationTest, EachWindowsCycleUsesItsOwnSwitchesAndCount) {
  TSimulation other(Settings, Random, FuzzyDecisionModels());
  other.NewNetwork();
  other.SingleFragment = false;
  for (TSimulation* window : {&Simulation, &other}) {
    TFragment& fragment = *window->Network->FindNode(6)->Fragments().front();
    for (auto& cluster : fragment.Clusters()) {
      cluster->SetDemand(0, 100);
      cluster->UpdateDemand();
    }
    fragment.SetSelfOrganizing(true);
  }
  Simulation.MigrationEnabled = true;

  other.SelfOrganizationCycle();
  EXPECT_EQ(other.Network->FindNode(6)->Fragments().front()->Id, 60);
  EXPECT_EQ(other.OperationCount, 0);
  EXPECT_EQ(Simulation.OperationCount, 0);

  Simulation.SelfOrganizationCycle();
  EXPECT_NE(Find(1, 60), nullptr);
  EXPECT_EQ(Simulation.OperationCount, 1);
  EXPECT_EQ(other.OperationCount, 0);
  EXPECT_EQ(Simulation.CurrentActivity(), 3);  // 1 per 30 fragments
  EXPECT_EQ(other.CurrentActivity(), 0);
}

}  // namespace
