#include <limits>

#include "simulation_fixture.h"

namespace {

std::vector<std::string> WorkingTickCalls() {
  return {"menus", "views"};
}

}  // namespace

TEST_F(SimulationTest, TickDoesNothingWhileNotRunning) {
  const auto state = Random.GetState();
  Simulation.Tick();
  EXPECT_EQ(Simulation.TickCount, 0);
  EXPECT_TRUE(Network().ResponseHistory.empty());
  EXPECT_TRUE(Network().ResourceHistory.empty());
  EXPECT_EQ(Random.GetState(), state);
}

TEST_F(SimulationTest, FreshRunStopsByItselfDuringTickNinetyNine) {
  TRecordingWindow window(Simulation);
  Simulation.StartRun();
  int worked = 0;
  for (int k = 0; k < 150; ++k) {
    if (Simulation.IsRunning()) ++worked;
    Simulation.Tick(window);
  }

  EXPECT_EQ(worked, 100);
  EXPECT_FALSE(Simulation.IsRunning());
  EXPECT_EQ(Simulation.TickCount, 100);
  // The stopping tick still records its samples.
  EXPECT_EQ(Network().ResponseHistory.size(), 100u);
  EXPECT_EQ(Network().ResourceHistory.size(), 100u);
  // Every working tick refreshes menus then views; the stop comes first in tick 99, with the run
  // already stopped.
  ASSERT_EQ(window.Calls.size(), 201u);
  for (int tick = 0; tick < 99; ++tick) {
    EXPECT_EQ(std::vector<std::string>(window.Calls.begin() + 2 * tick,
                                       window.Calls.begin() + 2 * tick + 2),
              WorkingTickCalls())
        << "tick " << tick;
  }
  EXPECT_EQ(window.Calls[198], "stop@99 stopped");
  EXPECT_EQ(window.Calls[199], "menus");
  EXPECT_EQ(window.Calls[200], "views");
}

TEST_F(SimulationTest, LaterRunsEndOneTickBelowTheNextHundred) {
  Simulation.TickCount = 150;
  Simulation.StartRun();
  EXPECT_EQ(RunTicks(120), 50);
  EXPECT_EQ(Simulation.TickCount, 200);

  // A run started at once after the stop lasts a full hundred ticks.
  Simulation.StartRun();
  EXPECT_EQ(RunTicks(120), 100);
  EXPECT_EQ(Simulation.TickCount, 300);
  EXPECT_EQ(Network().ResponseHistory.size(), 150u);
}

TEST_F(SimulationTest, EmptyNetworkCountsTicksAndStopsButSamplesNothing) {
  Network().Clear();
  TRecordingWindow window(Simulation);
  Simulation.StartRun();
  for (int k = 0; k < 100; ++k) Simulation.Tick(window);
  EXPECT_EQ(Simulation.TickCount, 100);
  EXPECT_FALSE(Simulation.IsRunning());
  EXPECT_TRUE(Network().ResponseHistory.empty());
  EXPECT_TRUE(Network().ResourceHistory.empty());
  EXPECT_EQ(window.Calls, (std::vector<std::string>{"stop@99 stopped"}));
}

TEST_F(SimulationTest, NoDemandAnywhereGivesZeroResponseTimes) {
  // Manual demands, single fragment, nothing selected: no demand is ever generated.
  Simulation.StartRun();
  RunTicks(3);
  EXPECT_EQ(Network().ResponseHistory, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Network().FastestResponse, 0);
  EXPECT_EQ(Network().SlowestResponse, 0);
  EXPECT_EQ(Network().ResourceHistory.size(), 3u);
}

TEST_F(SimulationTest, EqualPartitionAndCombineFrequenciesTakeTurnsEveryCycle) {
  Simulation.StartRun();
  std::vector<bool> turns;
  for (int k = 0; k < 31; ++k) {
    Simulation.Tick();
    turns.push_back(Settings.PartitionTurn);
  }
  // Cycles at ticks 0, 10, 20 and 30 invert the turn, also with self-organization off.
  EXPECT_TRUE(turns[0]);
  EXPECT_TRUE(turns[9]);
  EXPECT_FALSE(turns[10]);
  EXPECT_TRUE(turns[20]);
  EXPECT_FALSE(turns[30]);
}

TEST_F(SimulationTest, DifferentPartitionAndCombineFrequenciesKeepTheTurn) {
  Simulation.Frequencies[TFrequency::Combining] = 4;
  Simulation.StartRun();
  RunTicks(25);
  EXPECT_FALSE(Settings.PartitionTurn);
}

TEST_F(SimulationTest, NoCycleWithoutSelfOrganizationFrequency) {
  Simulation.Frequencies[TFrequency::SelfOrganization] = 0;
  Simulation.OperationCount = 9;
  Simulation.StartRun();
  RunTicks(25);
  EXPECT_FALSE(Settings.PartitionTurn);
  for (const int entry : Simulation.ActivityHistory) EXPECT_EQ(entry, 0);
}

TEST_F(SimulationTest, CycleActivityCountsOperationsPerHundredFragments) {
  Simulation.StartRun();
  // Self-organization off: the last cycle's operation count stands, over the current
  // fragment total (30).
  Simulation.OperationCount = 6;
  Simulation.Tick();  // tick 0, cycle 0
  EXPECT_EQ(Simulation.ActivityEntry(0), 20);

  // Self-organization on: the count starts again at 0 in every cycle.
  Settings.SelfOrganizationEnabled = true;
  RunTicks(10);  // ticks 1..10, cycle 1 at tick 10
  EXPECT_EQ(Simulation.OperationCount, 0);
  EXPECT_EQ(Simulation.ActivityEntry(1), 0);
}

TEST_F(SimulationTest, CycleWithoutFragmentsRecordsNoActivity) {
  for (const auto& node : Network().Nodes()) {
    while (!node->Fragments().empty()) node->RemoveFragment(0, true);
  }
  Simulation.OperationCount = 6;
  Simulation.StartRun();
  Simulation.Tick();
  EXPECT_EQ(Simulation.ActivityEntry(0), 0);
}

TEST_F(SimulationTest, CycleTickAddsHalfTheActivityToTheResourceSample) {
  // Seven operations over 30 fragments: activity 23, so the cycle tick's sample gains 11.
  Simulation.StartRun();
  RunTicks(10);
  Simulation.OperationCount = 7;
  ASSERT_EQ(Simulation.TickCount, 10);
  Simulation.Tick();
  Simulation.Tick();
  EXPECT_EQ(Simulation.ActivityEntry(1), 23);
  const auto& resource = Network().ResourceHistory;
  // No demand anywhere: the loads stay as they are (storage only), so only the activity shows.
  EXPECT_EQ(resource[9], resource[11]);
  EXPECT_EQ(resource[10], resource[11] + 11);  // trunc(usage + 11.5)
  EXPECT_EQ(Network().MaximumUsage, resource[10]);
}

TEST_F(SimulationTest, ClockAtItsLargestCountStopsTheRunAndStaysPut) {
  Simulation.TickCount = std::numeric_limits<int>::max() - 1;
  const std::size_t samples = Network().ResponseHistory.size();
  TRecordingWindow window(Simulation);
  Simulation.StartRun();

  Simulation.Tick(window);  // the last tick the clock can count still works
  EXPECT_EQ(Simulation.TickCount, std::numeric_limits<int>::max());
  EXPECT_EQ(Network().ResponseHistory.size(), samples + 1);
  EXPECT_TRUE(Simulation.IsRunning());

  Simulation.Tick(window);
  EXPECT_EQ(Simulation.TickCount, std::numeric_limits<int>::max());
  EXPECT_EQ(Network().ResponseHistory.size(), samples + 1);
  EXPECT_FALSE(Simulation.IsRunning());
  EXPECT_EQ(window.Calls.back(), "stop@2147483647 stopped");
}
