#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "simulation/metric_value.h"
#include "simulation/tick_observer.h"
#include "simulation/tick_trace.h"

class TSimulation;

// What a metric describes: the whole network, or one node, link or fragment of it.
enum class TMetricEntity { Network, Node, Link, Fragment };

// "network", "node", "link", "fragment".
const char* MetricEntityName(TMetricEntity entity);

// One metric the model offers: its entity kind, its name, its unit and what it means.
struct TMetricInfo {
  TMetricEntity Entity;
  const char* Name;
  const char* Unit;
  const char* Meaning;
};

// Every metric, network-wide ones first, then per node, per link and per fragment; within a
// kind in the order the rows of one sample list them.
const std::vector<TMetricInfo>& MetricCatalogue();

// A metric named by kind and name; the network's metrics also by their bare name.
struct TMetricKey {
  TMetricEntity Entity = TMetricEntity::Network;
  std::string Name;
  bool operator==(const TMetricKey&) const = default;
  // "response", "node.utilization".
  std::string Text() const;
};

// Reads "response", "network.response" or "node.utilization"; throws std::invalid_argument
// with a one-line reason naming the text when no such metric exists.
TMetricKey ParseMetricKey(const std::string& text);

// Which metrics a sample records, in catalogue order whatever order they were named in.
class TMetricSelection {
 public:
  // The network-wide trace columns.
  TMetricSelection();
  // A comma-separated list of kinds ("node": all of its metrics) and metrics
  // ("link.load", "response"); "all" is every metric. Throws std::invalid_argument with a
  // one-line reason.
  static TMetricSelection Parse(const std::string& text);

  bool Has(TMetricEntity entity, const std::string& name) const;
  bool HasAny(TMetricEntity entity) const;
  // The selection as Parse reads it back, in catalogue order.
  std::string Text() const;

 private:
  std::vector<bool> Chosen;  // one per catalogue entry
};

// One sampled figure: the tick it follows, the entity (its kind and id: 0 for the network,
// the node, link or fragment id otherwise), the metric and its value.
struct TMetricRow {
  int Tick = 0;
  TMetricEntity Entity = TMetricEntity::Network;
  int EntityId = 0;
  const char* Metric = "";
  TMetricValue Value;
};

// Every selected metric of the simulation as it stands after the tick whose trace row is
// given, in catalogue order per entity: the network, then the nodes and the links in list order,
// then each primary fragment node by node in list order. Only reads the simulation.
void ReadMetrics(const TSimulation& simulation, const TTickTraceRow& row,
                 const TMetricSelection& selection, std::vector<TMetricRow>& rows);

// Samples the selected metrics after every tick whose number is a multiple of `every`, and
// after the last tick of the run (Finish), handing each row to the sink. Reading changes
// nothing in the simulation, so a run with a sampler gives the same results as one without.
class TMetricSampler : public TSimTickObserver {
 public:
  using TSink = std::function<void(const TMetricRow&)>;

  TMetricSampler(TMetricSelection selection, int every, TSink sink);

  void BeforeTick(const TSimulation& simulation) override;
  void AfterTick(const TSimulation& simulation) override;
  // Samples the last tick worked unless its sample is taken already; nothing when no tick was
  // worked.
  void Finish(const TSimulation& simulation);

 private:
  void Sample(const TSimulation& simulation, const TTickTraceRow& row);

  TMetricSelection Selection;
  int Every;
  TSink Sink;
  TTickTraceReader Reader;
  TTickTraceRow LastRow;
  bool Worked = false;
  bool LastSampled = false;
  std::vector<TMetricRow> Rows;
};

// Writes sampled rows as one long CSV, "tick,entity_kind,entity_id,metric,value", with a first
// column "run" holding the given run id when there is one.
class TMetricsCsv {
 public:
  static constexpr const char* Header = "tick,entity_kind,entity_id,metric,value";

  explicit TMetricsCsv(std::ostream& out, std::optional<std::string> run = std::nullopt)
      : Out(out), Run(std::move(run)) {}
  void WriteHeader();
  void Write(const TMetricRow& row);

 private:
  std::ostream& Out;
  std::optional<std::string> Run;
};
