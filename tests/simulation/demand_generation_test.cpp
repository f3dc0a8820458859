/*
 * Predicts the random draws a simulation tick makes when it generates demands, then compares the
 * clusters' demands and update levels with that prediction. Most tests set the modes and
 * TickCount, copy the generator into a TReferenceDraws, replay the expected draws and only then
 * call Tick, because both sides must start from the same state. Equal generator states afterwards
 * show that the tick drew exactly as the replay did, so adding, dropping or reordering a draw in
 * the program fails here even where the demands look plausible. The last tests place demands by
 * hand and check which copy of a fragment holds them after the tick.
 */
#include <algorithm>

#include "simulation_fixture.h"

namespace {

// The draws of generation, made on a copy of the program's generator.
struct TReferenceDraws {
  // Copies only the state, so replaying draws here leaves the simulation's own generator where it
  // was. The ratio must equal Settings.UpdateRatio at the time of the tick, or the predicted
  // update levels are off.
  explicit TReferenceDraws(const TRandom& random, int updateRatio = 50) : UpdateRatio(updateRatio) {
    Random.SetState(random.GetState());
  }
  int Demand() { return Random.Random(75) + 25; }
  // With a ratio of 95, a draw of 3 gives 98, while a draw of 7 gives 102 and is lowered to 100.
  int UpdateLevel() { return std::min(Random.Random(10) + UpdateRatio, 100); }
  // A draw of 42 steps down and 43 steps up, so upward steps are somewhat likelier.
  int Step() { return Random.Random(100) < 43 ? -10 : 10; }
  // Uses two draws whatever the outcome, and the first result is the bound of the second, so
  // neither can be skipped or swapped.
  bool Seed(int nodes) {
    const int r = Random.Random(nodes);
    return Random.Random(r) == 0;
  }

  TRandom Random;
  int UpdateRatio;
};

}  // namespace

// Starts from automatic demands with one fragment selected. Tests that need another mode change it
// before their first tick; those that leave SameClusterDemands or SingleFragment alone depend on
// the values the base fixture gives them.
class DemandGenerationTest : public SimulationTest {
 protected:
  void SetUp() override {
    SimulationTest::SetUp();
    Simulation.AutoDemands = true;
    SelectFragment(1, 2);  // fragment 22 on node 2
    Simulation.StartRun();
  }
  TFragment& Selected() { return FragmentAt(1, 2); }
};

TEST_F(DemandGenerationTest, FirstTickAutoSameDrawsDemandUpdateStepAndSeedPerNode) {
  // Earlier demand of the selected fragment: a node whose seed test fails keeps it.
  for (const auto& cluster : Selected().Clusters()) {
    for (int i = 0; i < 6; ++i) {
      cluster->SetDemand(i, 33);
      cluster->SetUpdateLevel(i, 44);
    }
  }
  // Taken after the demands are planted and before the tick, so that the replay and the tick read
  // the same sequence.
  TReferenceDraws draws(Random);
  std::array<int, 6> demand{}, update{};
  std::array<bool, 6> seeded{};
  for (int i = 0; i < 6; ++i) {
    demand[i] = draws.Demand();
    update[i] = draws.UpdateLevel();
    // The first tick has no use for the step but still draws it; without this line each later
    // prediction would be shifted by one draw.
    draws.Step();
    seeded[i] = draws.Seed(6);
  }
  // Both outcomes must occur among the six nodes, or one side of the expectations below would go
  // unchecked.
  ASSERT_TRUE(std::count(seeded.begin(), seeded.end(), true) > 0);
  ASSERT_TRUE(std::count(seeded.begin(), seeded.end(), false) > 0) << "the sequence seeds all";

  Simulation.Tick();

  for (const auto& cluster : Selected().Clusters()) {
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(cluster->Demand()[i], seeded[i] ? demand[i] : 33) << "node index " << i;
      EXPECT_EQ(cluster->UpdateLevel()[i], seeded[i] ? update[i] : 44) << "node index " << i;
    }
  }
  // The fragment is recomputed from its new demands.
  EXPECT_GT(Selected().AverageDemand, 0.0f);
  // Nothing else in the tick draws.
  EXPECT_EQ(Random.GetState(), draws.Random.GetState());
  // Only the selected fragment changes.
  EXPECT_EQ(FragmentAt(1, 1).Clusters()[0]->Demand()[0], 0);
}

// Here the seed test comes first for each node, and demand and update level are then drawn per
// cluster. A node that fails the test costs only its two seed draws, and its entries stay at the
// initial 0, which the zeroed arrays expect.
TEST_F(DemandGenerationTest, FirstTickAutoDifferentDrawsPerClusterAfterTheSeed) {
  Simulation.SameClusterDemands = false;
  Settings.UpdateRatio = 95;  // update levels above 100 are lowered to 100
  TReferenceDraws draws(Random, 95);
  std::array<std::array<int, 6>, 5> demand{}, update{};
  std::array<bool, 6> seeded{};
  for (int i = 0; i < 6; ++i) {
    seeded[i] = draws.Seed(6);
    if (!seeded[i]) continue;
    // Clusters are the inner loop: the draws run through the five clusters of one node before the
    // next node's seed test.
    for (int c = 0; c < 5; ++c) {
      demand[c][i] = draws.Demand();
      update[c][i] = draws.UpdateLevel();
    }
  }
  Simulation.Tick();
  for (int c = 0; c < 5; ++c) {
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(Selected().Clusters()[c]->Demand()[i], demand[c][i]);
      EXPECT_EQ(Selected().Clusters()[c]->UpdateLevel()[i], update[c][i]);
      EXPECT_LE(Selected().Clusters()[c]->UpdateLevel()[i], 100);
    }
  }
  EXPECT_EQ(Random.GetState(), draws.Random.GetState());
}

TEST_F(DemandGenerationTest, AutoSameStepsAreClampedAndZeroStaysZero) {
  // Any tick but the first changes existing demands by steps and makes no seed test.
  Simulation.TickCount = 1;
  TReferenceDraws draws(Random);
  std::array<int, 6> step{};
  for (int i = 0; i < 6; ++i) {
    // Demand and update level are drawn on later ticks too, though only the step takes effect.
    draws.Demand();
    draws.UpdateLevel();
    step[i] = draws.Step();
  }
  ASSERT_NE(std::count(step.begin(), step.end(), 10), 0);
  ASSERT_NE(std::count(step.begin(), step.end(), -10), 0);
  TCluster& edge = *Selected().Clusters()[0];
  // This cluster keeps its initial demand of 0 and gets only an update level. An upward step must
  // not raise it, and the level of 40 survives because the demand was not stepped down to 0.
  TCluster& zero = *Selected().Clusters()[1];
  TCluster& middle = *Selected().Clusters()[2];
  for (int i = 0; i < 6; ++i) {
    // 95 steps up to 100 (clamped); 5 steps down to 0 and loses its update level.
    edge.SetDemand(i, step[i] > 0 ? 95 : 5);
    edge.SetUpdateLevel(i, 40);
    zero.SetUpdateLevel(i, 40);
    middle.SetDemand(i, 50);
    middle.SetUpdateLevel(i, 40);
  }

  Simulation.Tick();

  for (int i = 0; i < 6; ++i) {
    // 95 + 10 = 105 is cut to 100, and 5 - 10 = -5 is raised to 0.
    EXPECT_EQ(edge.Demand()[i], step[i] > 0 ? 100 : 0);
    EXPECT_EQ(edge.UpdateLevel()[i], step[i] > 0 ? 40 : 0);
    EXPECT_EQ(zero.Demand()[i], 0);
    EXPECT_EQ(zero.UpdateLevel()[i], 40);
    EXPECT_EQ(middle.Demand()[i], 50 + step[i]);
  }
  EXPECT_EQ(Random.GetState(), draws.Random.GetState());
}

TEST_F(DemandGenerationTest, AutoDifferentDrawsStepsOnlyForPositiveEntries) {
  Simulation.SameClusterDemands = false;
  Simulation.TickCount = 7;
  for (int c = 0; c < 5; ++c) {
    // A checkerboard of 50 and 0, so that each node has both stepped and untouched clusters.
    for (int i = 0; i < 6; ++i) Selected().Clusters()[c]->SetDemand(i, (c + i) % 2 == 0 ? 50 : 0);
  }
  TReferenceDraws draws(Random);
  std::array<std::array<int, 6>, 5> expected{};
  for (int i = 0; i < 6; ++i) {
    // Only an entry of 50 uses a draw: node index 0 draws for clusters 0, 2 and 4, node index 1
    // for clusters 1 and 3. Drawing for the zeros as well would shift the steps that follow.
    for (int c = 0; c < 5; ++c) expected[c][i] = (c + i) % 2 == 0 ? 50 + draws.Step() : 0;
  }
  Simulation.Tick();
  for (int c = 0; c < 5; ++c) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Selected().Clusters()[c]->Demand()[i], expected[c][i]);
  }
  EXPECT_EQ(Random.GetState(), draws.Random.GetState());
}

TEST_F(DemandGenerationTest, ManualModesOnlyClampAfterTheFirstTick) {
  Simulation.AutoDemands = false;
  Simulation.SingleFragment = false;
  Simulation.TickCount = 1;
  TCluster& cluster = *FragmentAt(0, 0).Clusters()[0];
  cluster.SetDemand(0, 130);
  cluster.SetDemand(1, -5);
  cluster.SetUpdateLevel(1, 30);
  cluster.SetDemand(2, 45);

  // Same cluster demands: a demand and an update level are drawn for every node and unused.
  TReferenceDraws draws(Random);
  // 30 fragments with 6 nodes each make 180 pairs of draws. Manual modes draw no step, and no seed
  // test follows the first tick.
  for (int k = 0; k < 30 * 6; ++k) {
    draws.Demand();
    draws.UpdateLevel();
  }
  Simulation.Tick();
  EXPECT_EQ(cluster.Demand()[0], 100);
  EXPECT_EQ(cluster.Demand()[1], 0);
  // A demand raised from below 0 to 0 loses its update level, like one that is stepped down to 0.
  EXPECT_EQ(cluster.UpdateLevel()[1], 0);
  EXPECT_EQ(cluster.Demand()[2], 45);
  EXPECT_EQ(Random.GetState(), draws.Random.GetState());

  // Different cluster demands draw nothing.
  Simulation.SameClusterDemands = false;
  const auto state = Random.GetState();
  Simulation.Tick();
  EXPECT_EQ(Random.GetState(), state);
  EXPECT_EQ(cluster.Demand()[2], 45);
}

// Manual generation draws demand, update level and seed test per node, without the step that
// automatic mode puts before the seed test.
TEST_F(DemandGenerationTest, ManualMultiFragmentSeedsEveryPrimaryInTheFirstTick) {
  Simulation.AutoDemands = false;
  Simulation.SingleFragment = false;
  TReferenceDraws draws(Random);
  std::vector<std::array<int, 6>> demand;
  std::vector<std::array<bool, 6>> seeded;
  for (int f = 0; f < 30; ++f) {
    demand.emplace_back();
    seeded.emplace_back();
    for (int i = 0; i < 6; ++i) {
      demand.back()[i] = draws.Demand();
      draws.UpdateLevel();
      seeded.back()[i] = draws.Seed(6);
    }
  }
  Simulation.Tick();
  for (int f = 0; f < 30; ++f) {
    // Five fragments per node, in node order: f = 7 is the fragment at place 2 on node index 1.
    const TFragment& fragment = FragmentAt(f / 5, f % 5);
    for (int i = 0; i < 6; ++i) {
      for (const auto& cluster : fragment.Clusters()) {
        EXPECT_EQ(cluster->Demand()[i], seeded[f][i] ? demand[f][i] : 0);
      }
    }
  }
  EXPECT_EQ(Random.GetState(), draws.Random.GetState());
}

TEST_F(DemandGenerationTest, ManualSingleFragmentGeneratesNothingEvenInTheFirstTick) {
  Simulation.AutoDemands = false;
  const auto state = Random.GetState();
  Simulation.Tick();
  EXPECT_EQ(Random.GetState(), state);
  EXPECT_EQ(Selected().AverageDemand, 0.0f);
}

TEST_F(DemandGenerationTest, SingleFragmentWithoutModelSelectionStillSamples) {
  // The window's indices name a fragment, but the model's own selection is cleared.
  Network().DeselectAll();
  const auto state = Random.GetState();
  Simulation.Tick();
  EXPECT_EQ(Random.GetState(), state);
  EXPECT_EQ(Selected().Clusters()[0]->Demand()[0], 0);
  // A tick that generates nothing still adds one sample to each history.
  EXPECT_EQ(Network().ResponseHistory.size(), 1u);
  EXPECT_EQ(Network().ResourceHistory.size(), 1u);
}

TEST_F(DemandGenerationTest, SingleFragmentLeavesTheCopiesAlone) {
  // Fragment 10 on node 1 with a copy on node 3; node 1's demand sits on the copy.
  SelectFragment(0, 0);
  TFragment& primary = FragmentAt(0, 0);
  TFragment& copy = *primary.Replicate(&NodeAt(2));
  copy.Clusters()[0]->SetDemand(0, 40);
  // Past the first tick nothing is seeded, so the primary's 0 can only change if demand is
  // gathered from the copy, which happens in multi-fragment mode alone.
  Simulation.TickCount = 1;
  Simulation.Tick();
  EXPECT_EQ(copy.Clusters()[0]->Demand()[0], 40);
  EXPECT_EQ(primary.Clusters()[0]->Demand()[0], 0);
}

TEST_F(DemandGenerationTest, MultiFragmentGathersFromCopiesAndSpreadsToTheNearest) {
  Simulation.AutoDemands = false;
  // With different cluster demands, manual mode draws nothing after the first tick, so the values
  // placed below change only by moving between the copies.
  Simulation.SameClusterDemands = false;
  Simulation.SingleFragment = false;
  Simulation.TickCount = 1;
  TFragment& primary = FragmentAt(0, 0);             // on node 1 (index 0)
  TFragment& copy = *primary.Replicate(&NodeAt(2));  // on node 3 (index 2)
  // Node 1's demand sitting on the far copy, node 3's on the far primary.
  copy.Clusters()[0]->SetDemand(0, 40);
  copy.Clusters()[0]->SetUpdateLevel(0, 10);
  primary.Clusters()[1]->SetDemand(2, 70);
  primary.Clusters()[1]->SetUpdateLevel(2, 20);
  // Node 2 (index 1) is nearer to node 1 than to node 3: its demand stays on the primary.
  primary.Clusters()[2]->SetDemand(1, 55);

  Simulation.Tick();

  // Demand and update level move together within the same cluster, and the entry they leave
  // becomes 0, so a node's demand is not counted twice.
  EXPECT_EQ(primary.Clusters()[0]->Demand()[0], 40);
  EXPECT_EQ(primary.Clusters()[0]->UpdateLevel()[0], 10);
  EXPECT_EQ(copy.Clusters()[0]->Demand()[0], 0);
  EXPECT_EQ(copy.Clusters()[0]->UpdateLevel()[0], 0);
  EXPECT_EQ(copy.Clusters()[1]->Demand()[2], 70);
  EXPECT_EQ(copy.Clusters()[1]->UpdateLevel()[2], 20);
  EXPECT_EQ(primary.Clusters()[1]->Demand()[2], 0);
  EXPECT_EQ(primary.Clusters()[2]->Demand()[1], 55);
  EXPECT_EQ(copy.Clusters()[2]->Demand()[1], 0);
  // Both copies carry current statistics: node 3 reads its local copy for free.
  EXPECT_FLOAT_EQ(copy.NodeDemand()[2], 14.0f);
  EXPECT_EQ(copy.NodeResponseTime[2], 0.0f);
  // A node's demand is averaged over the fragment's five clusters: 40 / 5 = 8 here and 70 / 5 = 14
  // for node 3 above.
  EXPECT_FLOAT_EQ(primary.NodeDemand()[0], 8.0f);
}
