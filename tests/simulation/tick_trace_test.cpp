#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decisions/fuzzy_decisions.h"
#include "model/network.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"
#include "simulation/tick_trace.h"

namespace {

// Works ticks as the runner does, keeping each tick's row and writing the trace beside it.
std::vector<TTickTraceRow> Work(TSimulation& simulation, int ticks, std::ostream& trace) {
  TSimTrace writer(trace);
  writer.WriteHeader();
  TTickTraceReader reader;
  std::vector<TTickTraceRow> rows;
  for (int k = 0; k < ticks; ++k) {
    simulation.StartRun();
    reader.Before(simulation);
    writer.BeforeTick(simulation);
    simulation.Tick();
    rows.push_back(reader.After(simulation));
    writer.AfterTick(simulation);
  }
  return rows;
}

}  // namespace

// What the trace wrote reads back as the rows the reader took from the simulation: with samples
// and self-organization, and without a network (no samples, no extremes).
TEST(TickTrace, WrittenRowsReadBackAsTheyWere) {
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.NewNetwork();
  simulation.AutoDemands = true;
  simulation.SingleFragment = false;
  settings.SelfOrganizationEnabled = true;
  std::ostringstream trace;
  const std::vector<TTickTraceRow> rows = Work(simulation, 60, trace);
  EXPECT_EQ(ReadTraceRows(trace.str()), rows);
  ASSERT_TRUE(rows.back().Response && rows.back().HasExtremes);

  TSimulation empty(settings, random, FuzzyDecisionModels());
  std::ostringstream none;
  const std::vector<TTickTraceRow> bare = Work(empty, 3, none);
  ASSERT_FALSE(bare[0].Response || bare[0].Resource || bare[0].HasExtremes);
  EXPECT_EQ(ReadTraceRows(none.str()), bare);
  EXPECT_EQ(none.str().substr(none.str().find('\n') + 1, 11), "0,,,0,0,0,,");
}

TEST(TickTrace, AHeaderAloneOrNothingHasNoRows) {
  EXPECT_TRUE(ReadTraceRows("").empty());
  EXPECT_TRUE(ReadTraceRows(std::string(TSimTrace::Header) + "\n").empty());
  const auto rows = ReadTraceRows("header\n7,12,,0,30,2,3,9,10,40");  // no final line break
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Tick, 7);
  EXPECT_EQ(rows[0].Response, 12);
  EXPECT_FALSE(rows[0].Resource);
  EXPECT_EQ(rows[0].MaximumUsage, 40);
}
