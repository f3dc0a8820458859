/*
 * Tests the conditions that end a run early, first as text and then at work. A text such as
 * "response:0:50" is parsed into a metric, a bound and a window of ticks, and TStopWatch follows a
 * set of such conditions while the simulation runs. StopTick shows the order of calls: BeforeTick,
 * the tick itself, then AfterTick, whose answer tells whether to stop; Met then names the
 * condition that held.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "decisions/fuzzy_decisions.h"
#include "model/network.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"
#include "simulation/stop_condition.h"

// The written form may be shorter than the text read: "network.resource" comes back as "resource",
// while the "node." prefix stays. Parsing the written form again must give the same text.
TEST(StopCondition, ReadsAndWritesBothKinds) {
  struct TCase {
    const char* Text;
    TStopCondition::TKind Kind;
    int Window;
    const char* Metric;
    double Bound;
    const char* Written;
  };
  const TCase cases[] = {
      {"steady:200", TStopCondition::TKind::Steady, 200, "", 0.0, "steady:200"},
      {"response:0:50", TStopCondition::TKind::MetricChange, 50, "response", 0.0, "response:0:50"},
      {"network.resource:1.5:10", TStopCondition::TKind::MetricChange, 10, "resource", 1.5,
       "resource:1.5:10"},
      {"node.utilization:0.25:30", TStopCondition::TKind::MetricChange, 30, "node.utilization",
       0.25, "node.utilization:0.25:30"},
  };
  for (const TCase& c : cases) {
    const TStopCondition condition = TStopCondition::Parse(c.Text);
    EXPECT_EQ(condition.Kind, c.Kind) << c.Text;
    EXPECT_EQ(condition.Window, c.Window) << c.Text;
    // Steady conditions skip this block, so the empty metric and the 0.0 in their row are never
    // compared.
    if (condition.Kind == TStopCondition::TKind::MetricChange) {
      EXPECT_EQ(condition.Metric.Text(), c.Metric) << c.Text;
      EXPECT_EQ(condition.Bound, c.Bound) << c.Text;
    }
    EXPECT_EQ(condition.Text(), c.Written);
    EXPECT_EQ(TStopCondition::Parse(condition.Text()).Text(), condition.Text());
  }
}

TEST(StopCondition, RefusesMalformedConditions) {
  for (const char* text :
       {"", "steady", "steady:", "steady:0", "steady:-3", "steady:1.5", "steady:10:2", "response:1",
        "response:x:10", "response:-1:10", "response:inf:10", "response:1:0", "speed:1:10",
        "node.size:1:10", "response:1:10:2", "steady:99999999999"}) {
    EXPECT_THROW(TStopCondition::Parse(text), std::invalid_argument) << text;
  }
}

namespace {

// Ticks the simulation until a condition holds or the limit is reached; answers the number of
// the last tick worked, or -1 when none held.
int StopTick(TSimulation& simulation, TStopWatch& watch, int limit) {
  for (int k = 0; k < limit; ++k) {
    // Started anew before each tick, since a run can stop by itself and further ticks would then
    // do no work.
    simulation.StartRun();
    // Read before the tick, because Tick moves the count on.
    const int tick = simulation.TickCount;
    watch.BeforeTick(simulation);
    simulation.Tick();
    if (watch.AfterTick(simulation)) return tick;
  }
  return -1;
}

}  // namespace

// Manual demands without self-organization never change: activity 0 and the same samples from
// the first tick on, so steady:N holds after N ticks.
TEST(StopWatch, SteadyHoldsOnceTheWindowIsFull) {
  for (const int window : {1, 5, 40}) {
    TSimulationSettings settings;
    TRandom random;
    TSimulation simulation(settings, random, FuzzyDecisionModels());
    simulation.NewNetwork();
    TStopWatch watch({TStopCondition::Parse("steady:" + std::to_string(window))});
    // Ticks are numbered from 0, so a window of 5 is filled by ticks 0 to 4 and the answer is 4.
    EXPECT_EQ(StopTick(simulation, watch, 100), window - 1) << window;
    ASSERT_NE(watch.Met(), nullptr);
    EXPECT_EQ(watch.Met()->Text(), "steady:" + std::to_string(window));
  }
}

TEST(StopWatch, ChangingRunsDoNotStopAndTheFirstConditionThatHoldsIsNamed) {
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.NewNetwork();
  simulation.AutoDemands = true;
  simulation.SingleFragment = false;
  // Generated demands keep the response moving; the fragment counts never change.
  TStopWatch watch({TStopCondition::Parse("response:0:30"), TStopCondition::Parse("fragments:0:30"),
                    TStopCondition::Parse("node.fragments:0:20")});
  // Twenty ticks, 0 to 19, fill the shortest window. The fragments condition would need until tick
  // 29, so the last one listed is met first: time decides here, not the order in the list.
  EXPECT_EQ(StopTick(simulation, watch, 100), 19);
  ASSERT_NE(watch.Met(), nullptr);
  EXPECT_EQ(watch.Met()->Text(), "node.fragments:0:20");
}

TEST(StopWatch, ATickWithoutAValueStartsTheWindowAgain) {
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.NewNetwork();
  simulation.Network->Clear();
  // An empty network takes no samples, so it is never steady.
  TStopWatch watch(
      {TStopCondition::Parse("steady:3"), TStopCondition::Parse("node.utilization:0:3")});
  // Twenty ticks are far more than either window of 3, so -1 shows that ticks without a value do
  // not count as unchanged ones.
  EXPECT_EQ(StopTick(simulation, watch, 20), -1);
}
