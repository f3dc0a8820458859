/*
 * Turns the state of a simulation after a tick into rows of named figures and writes such rows as
 * CSV. One constant table of metrics ties it together: a selection holds a flag per table entry,
 * parsing checks names against the table, and reading walks it to decide which figures to compute.
 * The sampler brackets each tick with BeforeTick and AfterTick, takes the trace row from its
 * reader, has ReadMetrics fill a row buffer and passes each row to the sink. Finish belongs after
 * the last tick, while the simulation still stands as that tick left it.
 */
#include "simulation/run_metrics.h"

#include <stdexcept>
#include <utility>

#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"

namespace {

using TEntity = TMetricEntity;

// An entry's position is also its flag's position in TMetricSelection, and the order here is the
// order of the output. The names must match the comparisons in the value functions below: each of
// those ends in a plain return for the one name left over, so an entry added without its own
// branch would report another metric's figure.
const std::vector<TMetricInfo> Catalogue = {
    {TEntity::Network, "response", "time units",
     "average response time over all fragments, copies included (those without demand adding 0)"},
    {TEntity::Network, "resource", "%",
     "resource usage: node and link utilization averaged, plus half the activity in a cycle tick"},
    {TEntity::Network, "activity", "%",
     "migrations and replications of the tick's self-organization cycle per 100 fragments"},
    {TEntity::Network, "fragments", "count", "fragments on all nodes, copies included"},
    {TEntity::Network, "replicas", "count", "how many of them are replicas"},
    {TEntity::Network, "fastest", "time units", "smallest fragment response time seen so far"},
    {TEntity::Network, "slowest", "time units", "largest fragment response time seen so far"},
    {TEntity::Network, "minimum_usage", "%", "smallest resource usage seen so far"},
    {TEntity::Network, "maximum_usage", "%", "largest resource usage seen so far"},
    {TEntity::Node, "utilization", "%", "0.4 x storage plus 0.6 x processor utilization"},
    {TEntity::Node, "storage_utilization", "%", "the node's storage utilization"},
    {TEntity::Node, "processor_utilization", "%", "the node's processor utilization"},
    {TEntity::Node, "fragments", "count", "fragments stored on the node, copies included"},
    {TEntity::Node, "stored_size", "size units", "the sizes of those fragments added up"},
    {TEntity::Node, "local_demand", "%",
     "share of the node's demand that copies on the node itself serve; empty while it demands "
     "nothing"},
    {TEntity::Link, "load", "size units",
     "demand routed over the link: its utilization times its capacity / 100"},
    {TEntity::Link, "utilization", "%", "the link's load relative to its capacity"},
    {TEntity::Link, "delay", "time units", "the link's current delay, slower when loaded"},
    {TEntity::Fragment, "response_time", "time units",
     "the average response times of the fragment's copies added up"},
    {TEntity::Fragment, "node", "node id", "the node the primary copy is stored on"},
    {TEntity::Fragment, "copies", "count", "copies stored, the primary included"},
    {TEntity::Fragment, "size", "size units", "the fragment's size"},
};

// Returns the catalogue's size when nothing matches, which callers test for. The kind has to be
// compared too, because names repeat across kinds: "fragments" exists for the network and for a
// node, "utilization" for a node and for a link.
std::size_t CatalogueIndex(TEntity entity, const std::string& name) {
  for (std::size_t k = 0; k < Catalogue.size(); ++k) {
    if (Catalogue[k].Entity == entity && name == Catalogue[k].Name) return k;
  }
  return Catalogue.size();
}

// Leaves `entity` untouched when the text names no kind.
bool EntityFromName(const std::string& text, TEntity& entity) {
  for (const TEntity candidate :
       {TEntity::Network, TEntity::Node, TEntity::Link, TEntity::Fragment}) {
    if (text == MetricEntityName(candidate)) {
      entity = candidate;
      return true;
    }
  }
  return false;
}

// Keeps "no figure this tick" distinct from a figure of 0.
TMetricValue Optional(const std::optional<int>& value) {
  return value ? TMetricValue::Integer(*value) : TMetricValue::Missing();
}

// The network-wide figures are the trace row's.
TMetricValue NetworkValue(const TTickTraceRow& row, const std::string& name) {
  if (name == "response") return Optional(row.Response);
  if (name == "resource") return Optional(row.Resource);
  if (name == "activity") return TMetricValue::Integer(row.Activity);
  if (name == "fragments") return TMetricValue::Integer(row.Fragments);
  if (name == "replicas") return TMetricValue::Integer(row.Replicas);
  // The names still open here are the four extremes, which have no value until the row says it
  // carries them.
  if (!row.HasExtremes) return TMetricValue::Missing();
  if (name == "fastest") return TMetricValue::Integer(row.Fastest);
  if (name == "slowest") return TMetricValue::Integer(row.Slowest);
  if (name == "minimum_usage") return TMetricValue::Integer(row.MinimumUsage);
  return TMetricValue::Integer(row.MaximumUsage);
}

// Adds up what this node demands of every stored copy in the network, and separately of the copies
// it holds itself. With 30 demanded from its own copies and 90 from copies elsewhere, the result
// is 30 * 100 / 120 = 25.
TMetricValue LocalDemand(const TNetwork& network, const TNode& node) {
  const int index = network.NodeIndex(&node);
  // The index selects the node's entry in each fragment's demand figures, so a node that is not in
  // the network, or lies beyond MaxNodes, gets no figure.
  if (index < 0 || index >= TFragment::MaxNodes) return TMetricValue::Missing();
  const auto i = static_cast<std::size_t>(index);
  double local = 0.0;
  double total = 0.0;
  for (const auto& holder : network.Nodes()) {
    for (const auto& fragment : holder->Fragments()) {
      total += fragment->NodeDemand()[i];
      if (holder.get() == &node) local += fragment->NodeDemand()[i];
    }
  }
  // Avoids a division by zero for a node that demands nothing.
  if (total <= 0.0) return TMetricValue::Missing();
  return TMetricValue::Double(local * 100.0 / total);
}

TMetricValue NodeValue(const TNetwork& network, const TNode& node, const std::string& name) {
  if (name == "utilization") return TMetricValue::Float(node.Utilization);
  if (name == "storage_utilization") return TMetricValue::Float(node.StorageUtilization);
  if (name == "processor_utilization") return TMetricValue::Float(node.ProcessorUtilization);
  if (name == "fragments")
    return TMetricValue::Integer(static_cast<long long>(node.Fragments().size()));
  if (name == "stored_size") {
    long long size = 0;
    for (const auto& fragment : node.Fragments()) size += fragment->Size();
    return TMetricValue::Integer(size);
  }
  return LocalDemand(network, node);
}

TMetricValue LinkValue(const TLink& link, const std::string& name) {
  if (name == "load") {
    // Utilization is a percentage of capacity, so 50 on a link of capacity 80 is a load of 40.
    return TMetricValue::Double(static_cast<double>(link.Utilization) * link.Capacity() / 100.0);
  }
  if (name == "utilization") return TMetricValue::Float(link.Utilization);
  return TMetricValue::Integer(link.Delay());
}

// Expects the primary copy, since the other copies are reached through its Replicas().
TMetricValue FragmentValue(const TFragment& primary, const std::string& name) {
  if (name == "response_time") {
    double sum = primary.AverageResponseTime;
    for (const TFragment* copy : primary.Replicas()) sum += copy->AverageResponseTime;
    return TMetricValue::Double(sum);
  }
  // A primary that is stored on no node reports -1.
  if (name == "node")
    return TMetricValue::Integer(primary.Node() != nullptr ? primary.Node()->Id : -1);
  if (name == "copies") {
    // Replicas() leaves out the primary, hence the added one.
    return TMetricValue::Integer(static_cast<long long>(primary.Replicas().size()) + 1);
  }
  return TMetricValue::Integer(primary.Size());
}

}  // namespace

// These words are used in both directions: EntityFromName compares input against them and the CSV
// prints them, so changing one changes the accepted options as well as the output.
const char* MetricEntityName(TMetricEntity entity) {
  switch (entity) {
    case TEntity::Network:
      return "network";
    case TEntity::Node:
      return "node";
    case TEntity::Link:
      return "link";
    case TEntity::Fragment:
      return "fragment";
  }
  return "";
}

const std::vector<TMetricInfo>& MetricCatalogue() {
  return Catalogue;
}

// Network metrics go without a prefix, which ParseMetricKey reads back because its key starts out
// as a network key.
std::string TMetricKey::Text() const {
  if (Entity == TEntity::Network) return Name;
  return std::string(MetricEntityName(Entity)) + "." + Name;
}

// Splits at the first dot: "link.load" becomes kind link and name "load". Without a dot the kind
// stays network, so "load" alone is refused by the catalogue lookup.
TMetricKey ParseMetricKey(const std::string& text) {
  TMetricKey key;
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos) {
    key.Name = text;
  } else if (!EntityFromName(text.substr(0, dot), key.Entity)) {
    throw std::invalid_argument("'" + text +
                                "' names no kind of entity (network, node, link, fragment)");
  } else {
    key.Name = text.substr(dot + 1);
  }
  if (CatalogueIndex(key.Entity, key.Name) == Catalogue.size()) {
    throw std::invalid_argument("'" + text + "' is not a metric (see --help)");
  }
  return key;
}

TMetricSelection::TMetricSelection() : Chosen(Catalogue.size(), false) {
  for (std::size_t k = 0; k < Catalogue.size(); ++k) {
    Chosen[k] = Catalogue[k].Entity == TEntity::Network;
  }
}

// Starts with nothing chosen, unlike the default constructor, and lets each item switch flags on.
// Repeated or overlapping items therefore do no harm, and "node,node.utilization" equals "node".
// Blanks are not trimmed, and an empty text, a doubled comma or a trailing comma counts as an
// empty item.
TMetricSelection TMetricSelection::Parse(const std::string& text) {
  TMetricSelection selection;
  selection.Chosen.assign(Catalogue.size(), false);
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // After the last comma the length is npos, which takes the rest of the text.
    const std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
    TEntity entity;
    if (item.empty()) {
      throw std::invalid_argument("'" + text + "' has an empty item");
    } else if (item == "all") {
      selection.Chosen.assign(Catalogue.size(), true);
    } else if (EntityFromName(item, entity)) {
      // Kinds are tried before metrics, so a bare "node" selects the node kind; the fragment
      // metric of that name must be written "fragment.node".
      for (std::size_t k = 0; k < Catalogue.size(); ++k) {
        if (Catalogue[k].Entity == entity) selection.Chosen[k] = true;
      }
    } else {
      const TMetricKey key = ParseMetricKey(item);
      selection.Chosen[CatalogueIndex(key.Entity, key.Name)] = true;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return selection;
}

// An unknown name gives an index just past the flags, so the bounds check turns it into false.
bool TMetricSelection::Has(TMetricEntity entity, const std::string& name) const {
  const std::size_t k = CatalogueIndex(entity, name);
  return k < Chosen.size() && Chosen[k];
}

bool TMetricSelection::HasAny(TMetricEntity entity) const {
  for (std::size_t k = 0; k < Catalogue.size(); ++k) {
    if (Chosen[k] && Catalogue[k].Entity == entity) return true;
  }
  return false;
}

// Spells out each chosen metric and never shortens to a kind or "all", so "link" comes back as
// "link.load,link.utilization,link.delay".
std::string TMetricSelection::Text() const {
  std::string text;
  for (std::size_t k = 0; k < Catalogue.size(); ++k) {
    if (!Chosen[k]) continue;
    if (!text.empty()) text += ',';
    text += TMetricKey{Catalogue[k].Entity, Catalogue[k].Name}.Text();
  }
  return text;
}

// Appends to `rows` without clearing it. Network figures come from `row` but the others are read
// from the live objects, so the call must come before the next tick changes them.
void ReadMetrics(const TSimulation& simulation, const TTickTraceRow& row,
                 const TMetricSelection& selection, std::vector<TMetricRow>& rows) {
  // `value` is called only for selected metrics, so figures nobody asked for cost nothing.
  const auto add = [&](TEntity entity, int id, auto value) {
    for (const TMetricInfo& info : Catalogue) {
      if (info.Entity != entity || !selection.Has(entity, info.Name)) continue;
      // The row keeps the catalogue's name pointer, which refers to a string literal and stays
      // valid after the sample.
      rows.push_back({row.Tick, entity, id, info.Name, value(std::string(info.Name))});
    }
  };
  add(TEntity::Network, 0, [&](const std::string& name) { return NetworkValue(row, name); });
  const TNetwork* network = simulation.Network.get();
  if (network == nullptr) return;
  for (const auto& node : network->Nodes()) {
    add(TEntity::Node, node->Id,
        [&](const std::string& name) { return NodeValue(*network, *node, name); });
  }
  for (const auto& link : network->Links()) {
    add(TEntity::Link, link->Id, [&](const std::string& name) { return LinkValue(*link, name); });
  }
  // Spares the walk over all fragments when no fragment metric is selected.
  if (!selection.HasAny(TEntity::Fragment)) return;
  for (const auto& node : network->Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      // Replicas are already counted in their primary's figures.
      if (fragment->IsReplica) continue;
      add(TEntity::Fragment, fragment->Id,
          [&](const std::string& name) { return FragmentValue(*fragment, name); });
    }
  }
}

// An interval below 1 becomes 1, which also keeps the remainder in AfterTick from dividing by
// zero.
TMetricSampler::TMetricSampler(TMetricSelection selection, int every, TSink sink)
    : Selection(std::move(selection)), Every(every < 1 ? 1 : every), Sink(std::move(sink)) {}

void TMetricSampler::BeforeTick(const TSimulation& simulation) {
  Reader.Before(simulation);
}

// The row is kept even for a tick that is not sampled, because Finish may still need it. With an
// interval of 10 and a run ending at tick 25, ticks 10 and 20 are sampled here and 25 in Finish.
void TMetricSampler::AfterTick(const TSimulation& simulation) {
  LastRow = Reader.After(simulation);
  Worked = true;
  LastSampled = LastRow.Tick % Every == 0;
  if (LastSampled) Sample(simulation, LastRow);
}

void TMetricSampler::Finish(const TSimulation& simulation) {
  if (!Worked || LastSampled) return;
  // Makes a second Finish do nothing.
  LastSampled = true;
  Sample(simulation, LastRow);
}

void TMetricSampler::Sample(const TSimulation& simulation, const TTickTraceRow& row) {
  // ReadMetrics appends, so the previous sample has to go first; keeping the buffer as a member
  // lets its storage be reused.
  Rows.clear();
  ReadMetrics(simulation, row, Selection, Rows);
  for (const TMetricRow& metric : Rows) Sink(metric);
}

void TMetricsCsv::WriteHeader() {
  if (Run) Out << "run,";
  Out << Header << '\n';
}

// Tests Run just as WriteHeader does, so that header and rows have the same number of columns.
void TMetricsCsv::Write(const TMetricRow& row) {
  if (Run) Out << *Run << ',';
  Out << row.Tick << ',' << MetricEntityName(row.Entity) << ',' << row.EntityId << ',' << row.Metric
      << ',' << row.Value.Text() << '\n';
}
