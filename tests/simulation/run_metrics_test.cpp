/*
 * Checks the path of a metric from its name in a selection, through reading the model and sampling
 * over ticks, to a line of CSV. A selection is parsed from text into catalogue order, ReadMetrics
 * appends rows in that order, and a sampler passes such rows to a callback while it observes a
 * run. The shared busy run drives a simulation with its operations switched on and records the
 * tick trace beside the sampler. That trace is the yardstick: network metrics have to reproduce
 * it, and sampling must not alter it.
 */
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decisions/fuzzy_decisions.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/run_metrics.h"
#include "simulation/simulation.h"
#include "simulation/tick_trace.h"

namespace {

// A self-organizing run of the default network with generated demands on every fragment.
struct TBusyRun {
  // Settings and Random are declared before Simulation because its initializer uses them; members
  // are constructed in the order of declaration.
  TSimulationSettings Settings;
  TRandom Random;
  TSimulation Simulation{Settings, Random, FuzzyDecisionModels()};

  TBusyRun() {
    Simulation.NewNetwork();
    Simulation.AutoDemands = true;
    Simulation.SingleFragment = false;
    Settings.SelfOrganizationEnabled = true;
    Simulation.EnableSelfOrganization();
    Simulation.MigrationEnabled = Simulation.ReplicationEnabled = true;
    Simulation.DestructionEnabled = Simulation.PartitioningEnabled = true;
    Simulation.CombiningEnabled = true;
  }

  // Works the ticks, each seen by the observer, and answers the trace.
  std::string Run(int ticks, TSimTickObserver* observer) {
    // Takes the trace as text without its header line, since WriteHeader is not called here. A
    // null observer stands for a run that is only traced.
    std::ostringstream out;
    TSimTrace trace(out);
    TSimTickObservers observers;
    observers.Add(&trace);
    observers.Add(observer);
    for (int k = 0; k < ticks; ++k) {
      Simulation.StartRun();
      // The observers enclose the tick, so they can see the simulation on both sides of it.
      observers.BeforeTick(Simulation);
      Simulation.Tick();
      observers.AfterTick(Simulation);
    }
    return out.str();
  }
};

// Reduces rows to keys such as "node:1:utilization", so that their order and completeness can be
// compared without their values.
std::vector<std::string> Keys(const std::vector<TMetricRow>& rows) {
  std::vector<std::string> keys;
  for (const TMetricRow& row : rows) {
    keys.push_back(std::string(MetricEntityName(row.Entity)) + ":" + std::to_string(row.EntityId) +
                   ":" + row.Metric);
  }
  return keys;
}

}  // namespace

TEST(MetricSelection, ReadsKindsMetricsAndAllInCatalogueOrder) {
  // An empty constructor selects the nine network metrics, which the sampler tests below rely on
  // when they step through rows by nine.
  EXPECT_EQ(TMetricSelection().Text(),
            "response,resource,activity,fragments,replicas,fastest,slowest,minimum_usage,"
            "maximum_usage");
  // The order of the request is dropped in favour of the catalogue's. Network metrics are written
  // without a prefix, so "network.activity" comes back as "activity".
  EXPECT_EQ(TMetricSelection::Parse("link.delay,response,network.activity").Text(),
            "response,activity,link.delay");
  EXPECT_EQ(TMetricSelection::Parse("fragment").Text(),
            "fragment.response_time,fragment.node,fragment.copies,fragment.size");
  EXPECT_EQ(TMetricSelection::Parse("all").Text(),
            TMetricSelection::Parse("network,node,link,fragment").Text());
  // What Text writes, Parse reads back.
  const TMetricSelection mixed = TMetricSelection::Parse("node,link.load,slowest");
  EXPECT_EQ(TMetricSelection::Parse(mixed.Text()).Text(), mixed.Text());
}

TEST(MetricSelection, RefusesWhatNamesNoMetric) {
  // Covers empty entries at either end of a comma, an unknown kind, a kind with no metric after
  // the dot, and "node.size", whose metric exists for fragments but not for nodes.
  for (const char* text : {"", "node,", "nodes", "node.size", "cluster.demand", "link.", ",link"}) {
    EXPECT_THROW(TMetricSelection::Parse(text), std::invalid_argument) << text;
  }
  try {
    TMetricSelection::Parse("router.load");
    FAIL();
  } catch (const std::invalid_argument& error) {
    // The message has to quote the entry that was refused, so a user can find it in a longer list.
    EXPECT_NE(std::string(error.what()).find("'router.load'"), std::string::npos);
  }
}

TEST(MetricValue, WritesTheShortestTextOfItsType) {
  EXPECT_EQ(TMetricValue::Integer(-42).Text(), "-42");
  // The text is the shortest that reads back as the same value of its own type. Widened to double
  // first, 17.4f would come out as 17.399999618530273.
  EXPECT_EQ(TMetricValue::Float(17.4f).Text(), "17.4");
  // The sum is not the double nearest to 0.3, so all 17 digits are needed to tell them apart.
  EXPECT_EQ(TMetricValue::Double(0.1 + 0.2).Text(), "0.30000000000000004");
  EXPECT_EQ(TMetricValue::Missing().Text(), "");
}

TEST(ReadMetrics, ReadsWhatTheModelHolds) {
  TBusyRun run;
  // Thirty ticks give the model demands, loads and possibly replicas to report. The trace is not
  // needed here.
  run.Run(30, nullptr);
  const TSimulation& simulation = run.Simulation;
  const TNetwork& network = *simulation.Network;
  std::vector<TMetricRow> rows;
  // The trace row can stay empty because no network metric is selected.
  ReadMetrics(simulation, TTickTraceRow{}, TMetricSelection::Parse("node,link,fragment"), rows);

  std::vector<std::string> expected;
  for (const auto& node : network.Nodes()) {
    for (const char* metric : {"utilization", "storage_utilization", "processor_utilization",
                               "fragments", "stored_size", "local_demand"}) {
      expected.push_back("node:" + std::to_string(node->Id) + ":" + metric);
    }
  }
  for (const auto& link : network.Links()) {
    for (const char* metric : {"load", "utilization", "delay"}) {
      expected.push_back("link:" + std::to_string(link->Id) + ":" + metric);
    }
  }
  int primaries = 0;
  for (const auto& node : network.Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      // Replicas get no rows of their own; a fragment is reported once, at the place of its
      // primary in the node order.
      if (fragment->IsReplica) continue;
      ++primaries;
      for (const char* metric : {"response_time", "node", "copies", "size"}) {
        expected.push_back("fragment:" + std::to_string(fragment->Id) + ":" + metric);
      }
    }
  }
  // Without this the fragment part of the comparison could pass with nothing in it.
  ASSERT_GT(primaries, 0);
  EXPECT_EQ(Keys(rows), expected);

  // Spot checks against the model's own fields.
  const TNode& first = *network.Nodes()[0];
  int size = 0;
  for (const auto& fragment : first.Fragments()) size += fragment->Size();
  // Rows 0 to 5 belong to the first node in the order listed above: 0 is utilization, 3 the number
  // of fragments and 4 the stored size, which counts replicas too.
  EXPECT_EQ(rows[0].Value.Number, static_cast<double>(first.Utilization));
  EXPECT_EQ(rows[3].Value.Number, static_cast<double>(first.Fragments().size()));
  EXPECT_EQ(rows[4].Value.Number, size);
  const TLink& link = *network.Links()[0];
  // Link rows start after six rows per node; with 6 nodes the first would be row 36. Each link
  // takes three rows, so its delay is two further on.
  const std::size_t linkRow = network.Nodes().size() * 6;
  // Load is the used part of the capacity, as utilization is a percentage: 50 percent of a
  // capacity of 40 is 20.
  EXPECT_EQ(rows[linkRow].Value.Number,
            static_cast<double>(link.Utilization) * link.Capacity() / 100.0);
  EXPECT_EQ(rows[linkRow + 2].Value.Number, link.Delay());
}

TEST(ReadMetrics, LocalDemandIsTheShareServedOnTheNodeItself) {
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.NewNetwork();
  TNetwork& network = *simulation.Network;
  // Nobody demands anything yet: no share to speak of.
  std::vector<TMetricRow> rows;
  // With no demand the share would be 0 / 0, so the value is missing and not 0.
  ReadMetrics(simulation, TTickTraceRow{}, TMetricSelection::Parse("node.local_demand"), rows);
  ASSERT_EQ(rows.size(), network.Nodes().size());
  for (const TMetricRow& row : rows) EXPECT_TRUE(row.Value.IsMissing());

  // Node 1 demands one cluster of its own fragment and one of a fragment on node 2, equally.
  TFragment& own = *network.Nodes()[0]->Fragments()[0];
  TFragment& remote = *network.Nodes()[1]->Fragments()[0];
  // Index 0 in the demand array is node 1. UpdateDemand follows each change, and the model is
  // refreshed once after both, before any node demand is read.
  own.Clusters()[0]->SetDemand(0, 40);
  own.Clusters()[0]->UpdateDemand();
  remote.Clusters()[0]->SetDemand(0, 40);
  remote.Clusters()[0]->UpdateDemand();
  simulation.RefreshModel();
  rows.clear();
  ReadMetrics(simulation, TTickTraceRow{}, TMetricSelection::Parse("node.local_demand"), rows);
  ASSERT_FALSE(rows[0].Value.IsMissing());
  const double local = own.NodeDemand()[0];
  const double total = local + remote.NodeDemand()[0];
  ASSERT_GT(total, 0.0);
  // The share is local demand over all demand of the node, in percent. With d on its own fragment
  // and d on the remote one it is d * 100 / 2d = 50.
  EXPECT_DOUBLE_EQ(rows[0].Value.Number, local * 100.0 / total);
  // Node 2 stores a demanded fragment but demands nothing itself, so it still has no share.
  EXPECT_TRUE(rows[1].Value.IsMissing());
}

TEST(MetricSampler, SamplesEveryNTicksAndTheLastOnce) {
  struct TCase {
    int Ticks;
    int Every;
    std::vector<int> Sampled;
  };
  const TCase cases[] = {
      {7, 3, {0, 3, 6}},     // the last tick is a multiple: sampled once
      {8, 3, {0, 3, 6, 7}},  // the last tick is not: sampled at the end
      {3, 1, {0, 1, 2}},    {1, 10, {0}}, {0, 5, {}},
  };
  for (const TCase& c : cases) {
    TBusyRun run;
    std::vector<int> ticks;
    // One selected metric makes one row per sample, so the collected ticks show each sample
    // exactly once.
    TMetricSampler sampler(TMetricSelection::Parse("response"), c.Every,
                           [&](const TMetricRow& row) { ticks.push_back(row.Tick); });
    run.Run(c.Ticks, &sampler);
    sampler.Finish(run.Simulation);
    // A second Finish must add nothing, even where the first one added the last tick.
    sampler.Finish(run.Simulation);
    EXPECT_EQ(ticks, c.Sampled) << c.Ticks << " ticks every " << c.Every;
  }
}

TEST(MetricSampler, NetworkMetricsAreTheTraceRow) {
  TBusyRun run;
  std::vector<TMetricRow> rows;
  TMetricSampler sampler(TMetricSelection(), 1,
                         [&](const TMetricRow& row) { rows.push_back(row); });
  const std::string trace = run.Run(40, &sampler);
  // Rebuild the trace's rows from the samples.
  std::string rebuilt = std::string(TSimTrace::Header) + "\n";
  // Each sample is nine consecutive rows with the same tick, in the column order of the trace; a
  // trace line is that tick followed by the nine values.
  for (std::size_t k = 0; k < rows.size(); k += 9) {
    rebuilt += std::to_string(rows[k].Tick);
    for (std::size_t m = 0; m < 9; ++m) rebuilt += "," + rows[k + m].Value.Text();
    rebuilt += "\n";
  }
  std::ostringstream header;
  TSimTrace(header).WriteHeader();
  EXPECT_EQ(rebuilt, header.str() + trace);
}

// Reading the metrics never changes a result: the same run with every metric sampled after
// every tick gives the same trace, byte for byte.
TEST(MetricSampler, SamplingChangesNoResult) {
  TBusyRun plain;
  const std::string without = plain.Run(250, nullptr);
  TBusyRun sampled;
  std::size_t count = 0;
  TMetricSampler sampler(TMetricSelection::Parse("all"), 1, [&](const TMetricRow&) { ++count; });
  const std::string with = sampled.Run(250, &sampler);
  EXPECT_EQ(with, without);
  // The nine network metrics alone would give 250 * 9 = 2250 rows. More than that shows that
  // nodes, links or fragments were read as well.
  EXPECT_GT(count, 250u * 9);
  // Equal states also rule out a stray draw after the last tick, which the trace could not show.
  EXPECT_EQ(sampled.Random.GetState(), plain.Random.GetState());
}

TEST(MetricsCsv, WritesOneRowPerFigureWithOrWithoutTheRun) {
  const TMetricRow row{12, TMetricEntity::Link, 3, "load", TMetricValue::Double(2.5)};
  std::ostringstream plain;
  TMetricsCsv single(plain);
  single.WriteHeader();
  single.Write(row);
  EXPECT_EQ(plain.str(), "tick,entity_kind,entity_id,metric,value\n12,link,3,load,2.5\n");
  std::ostringstream withRun;
  TMetricsCsv many(withRun, "7");
  many.WriteHeader();
  // A missing value leaves its field empty but keeps the comma, so the number of columns stays the
  // same.
  many.Write({0, TMetricEntity::Node, 1, "local_demand", TMetricValue::Missing()});
  EXPECT_EQ(withRun.str(),
            "run,tick,entity_kind,entity_id,metric,value\n7,0,node,1,local_demand,\n");
}
