/*
 * Checks the arithmetic of the response and resource figures, first on bare numbers and then
 * through a simulation recording into its network's history. Values are cut to whole numbers along
 * the way, so the expected results depend on where that happens.
 */
#include "decisions/fuzzy_decisions.h"
#include "simulation/resource_sample.h"
#include "simulation/response_sample.h"
#include "simulation_fixture.h"

TEST(ResponseSampleTest, OnlyFragmentsWithDemandAddButAllCount) {
  // The arguments are the starting values of Fastest and Slowest, so the first time added replaces
  // both.
  TResponseSample sample(100, 0);
  sample.Add(12.7f, 10.0f);
  EXPECT_EQ(sample.Fastest, 12);
  EXPECT_EQ(sample.Slowest, 12);
  sample.Add(3.4f, 2.0f);
  EXPECT_EQ(sample.Fastest, 3);
  EXPECT_EQ(sample.Slowest, 12);
  sample.Add(0.0f, 0.0f);
  EXPECT_EQ(sample.Fastest, 0);
  EXPECT_EQ(sample.Slowest, 12);
  // 16.1 / 3 = 5.37
  EXPECT_EQ(sample.Count, 3);
  // 12.7 + 3.4 + 0 is 16.1, and the fragment without demand still counts in the divisor.
  EXPECT_EQ(sample.Average(), 5);
}

TEST(ResponseSampleTest, NoFragmentsGiveZero) {
  TResponseSample sample(100, 0);
  EXPECT_EQ(sample.Average(), 0);
  EXPECT_EQ(sample.Fastest, 100);
}

TEST(ResourceSampleTest, NodeAndLinkAveragesTruncateAtEveryStep) {
  // Nodes: totals 40 and 60, average 30; links: 10 and 40, average 20; 9.9 + 13.2.
  EXPECT_EQ(ResourceUsage({40.7f, 20.2f}, {10.5f, 30.9f}), 23);
  // Half of 7 is added and the fraction dropped: 23 + 3.5 gives 26.
  EXPECT_EQ(ResourceUsageWithActivity(23, 7), 26);
  // With nodes but no links the link average is 0.
  EXPECT_EQ(ResourceUsage({40.7f, 20.2f}, {}), 9);
  EXPECT_EQ(ResourceUsage({}, {}), 0);
}

// Two nodes and two parallel links carry the same utilizations as the bare-number test, so the
// usage is again 23 before any activity.
class ResourceSampleTickTest : public SimulationTest {
 protected:
  void SetUp() override {
    Simulation.Network = std::make_unique<TNetwork>(Settings, Random, FuzzyDecisionModels(),
                                                    TNetwork::TContent::Empty);
    TNode* a = Network().AddNode(35, 45);
    TNode* b = Network().AddNode(110, 45);
    Network().AddLink(a, b);
    Network().AddLink(a, b);
    a->Utilization = 40.7f;
    b->Utilization = 20.2f;
    Network().Links()[0]->Utilization = 10.5f;
    Network().Links()[1]->Utilization = 30.9f;
  }
};

TEST_F(ResourceSampleTickTest, CycleTicksAddHalfTheirActivity) {
  Simulation.TickCount = 10;  // cycle 1
  // Tick 10 belongs to cycle 1, so this entry is what its usage picks up: 26 instead of 23.
  Simulation.ActivityEntry(1) = 7;
  Simulation.RecordResourceUsage();
  Simulation.TickCount = 11;  // no cycle
  Simulation.RecordResourceUsage();
  EXPECT_EQ(Network().ResourceHistory, (std::vector<int>{26, 23}));
  EXPECT_EQ(Network().MinimumUsage, 23);
  EXPECT_EQ(Network().MaximumUsage, 26);

  // Without a self-organization frequency no tick is a cycle tick.
  Simulation.Frequencies[TFrequency::SelfOrganization] = 0;
  Simulation.TickCount = 10;
  Simulation.RecordResourceUsage();
  EXPECT_EQ(Network().ResourceHistory.back(), 23);
}

TEST_F(ResourceSampleTickTest, UtilizationsAreReadNotRecomputed) {
  // The higher index goes first, so the other link keeps its place.
  Network().RemoveLink(1);
  Network().RemoveLink(0);
  Network().Nodes()[0]->Utilization = 40.7f;  // stale figures stay as they are
  Simulation.TickCount = 3;
  Simulation.RecordResourceUsage();
  EXPECT_EQ(Network().ResourceHistory.back(), 9);  // 0.33 * 30, no links
}
