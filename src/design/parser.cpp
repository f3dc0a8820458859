/*
 * Turns a saved design, given as text or as JSON that is already read, into a TDesign, and stops
 * with an exception at the first thing that does not fit. The three public methods at the end lead
 * into ParseWholeDocument, which checks format and version and then works down through program,
 * simulation, network, nodes, fragments and clusters. Each value is range-checked as it is read.
 * Rules that tie several parts together, such as link ends, routes and copy groups, are checked in
 * ParseNetwork once the parts they need are there. The code after a failed check relies on Fail
 * not returning.
 */
#include "design/parser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "design/error.h"
#include "design/format.h"
#include "design/json_field.h"
#include "design/json_reader.h"
#include "model/cluster.h"

namespace {

constexpr int IntMax = std::numeric_limits<int>::max();
// Clusters are made at one size and keep it.
constexpr int ClusterSizeLimit = TCluster::DefaultSize;
constexpr int IntMin = std::numeric_limits<int>::min();

// Figures the model derives from others are bounded to what it can compute from values in
// their ranges (with room to spare), which keeps the sums and conversions of the next ticks
// inside their types.
// A node's demand or update level on a fragment, in percent.
constexpr float DemandLimit = 100;
// Averages over nine nodes, divided by six.
constexpr float AverageDemandLimit = 150;
// Update ratios in percent; float rounding may carry one slightly past 100.
constexpr float RatioLimit = 1000;
// Sums of a node's demand over the clusters of a fragment.
constexpr float DemandSumLimit = 100.0f * DesignFormat::MaximumClustersPerFragment;
// Response times: demand times the longest route's delay, reads and writes together.
constexpr int ResponseTimeLimit = 1000000;
// Node and link utilizations, each and summed over the network (the resource sample adds them).
constexpr float UtilizationLimit = 1e9f;
// Migrations and replications in one cycle, and the cycle's activity in percent of them.
constexpr int OperationCountLimit = 1000000;
// A full cycle is 100 percent of the largest operation count: 100 * 1000000 = 100000000, which
// still fits an int.
constexpr int ActivityLimit = 100 * OperationCountLimit;
// Counters advance by one for each fragment, cluster, split or link made: no run comes near a
// billion, and the arithmetic on them stays inside int.
constexpr int CounterLimit = 1000000000;
// Positions and offsets may lie this far to either side of zero. Adding a position and an offset
// gives at most 2000000 in size, far inside an int.
constexpr int CoordinateLimit = 1000000;

// Reads one stage of nine rules from three parallel lists, where entry k of each list belongs to
// rule k. Output terms count from 0, so outputTerms = 3 admits the codes 0, 1 and 2.
TDesignRuleStage ParseRuleStage(const TDesignJsonField& field, int outputTerms) {
  TDesignRuleStage stage;
  const TDesignJsonField terms = field.Member("output_terms");
  const TDesignJsonField alphas = field.Member("alphas");
  const TDesignJsonField weights = field.Member("weights");
  // The lengths are settled before the loop, so Item(k) below is asked only for entries that
  // exist.
  terms.ArraySize(9, 9);
  alphas.ArraySize(9, 9);
  weights.ArraySize(9, 9);
  for (std::size_t k = 0; k < 9; ++k) {
    stage.OutputTerm[k] = terms.Item(k).Int(0, outputTerms - 1);
    stage.Alpha[k] = alphas.Item(k).Double(0.0, 1.0);
    stage.Weight[k] = weights.Item(k).Double(0.0, 1.0);
  }
  return stage;
}

// The first two stages choose among three output terms (0..2), the last among five (0..4). The
// braces evaluate from left to right, so with several bad stages the earliest one is reported.
std::array<TDesignRuleStage, 3> ParseRuleStages(const TDesignJsonField& field) {
  const TDesignJsonField rules = field.Member("rules");
  rules.ArraySize(3, 3);
  return {ParseRuleStage(rules.Item(0), 3), ParseRuleStage(rules.Item(1), 3),
          ParseRuleStage(rules.Item(2), 5)};
}

// Term centres stay strictly inside the range of their variable, as the model editor keeps them.
template <class TCentre>
TModelCentres<TCentre> Centres(const TDesignJsonField& field,
                               const std::array<const char*, ModelCentreCount>& options) {
  // Slot k is filled from the key made of options[k]. The order of the options array therefore
  // decides which centre lands in which slot, and changing it would swap centres without any
  // error.
  TModelCentres<TCentre> centres;
  for (std::size_t k = 0; k < options.size(); ++k)
    centres.Values[k] = field.Member(DesignCentreKey(options[k]).c_str()).Int(10, 90);
  return centres;
}

// Shared by both kinds of model. The lower bound of 0.01 keeps zero and negative exponents out.
double Exponent(const TDesignJsonField& field) {
  return field.Member("a4").Double(0.01, 100.0);
}

// The optional decision operators of a model: three stages of five codes each.
std::optional<std::array<TDesignOperators, 3>> ParseOperators(const TDesignJsonField& field) {
  // A model without this member yields an empty optional, which keeps "not given" apart from a
  // stage whose codes are all 0. Once the member is there, all three stages are read with all five
  // codes.
  if (!field.Has("decision_operators")) return std::nullopt;
  const TDesignJsonField stages = field.Member("decision_operators");
  stages.ArraySize(3, 3);
  // Aggregation and composition have six codes, correlation and alpha cut two, defuzzification
  // four.
  constexpr std::pair<const char*, int> Codes[] = {{"aggregation", 5},
                                                   {"correlation", 1},
                                                   {"alpha_cut", 1},
                                                   {"composition", 5},
                                                   {"defuzzification", 3}};
  // The number beside each name in Codes is the highest code, not the count: 5 admits the six
  // codes 0..5. The row's position is also the index in operators[k], so the rows must keep their
  // order.
  std::array<TDesignOperators, 3> operators{};
  for (std::size_t k = 0; k < 3; ++k) {
    const TDesignJsonField stage = stages.Item(k);
    for (std::size_t c = 0; c < 5; ++c) {
      operators[k][c] = stage.Member(Codes[c].first).Int(0, Codes[c].second);
    }
  }
  return operators;
}

// Reads the members it shares with the replication model through the same helpers, and adds the
// target node, which replication does not have.
TDesignMigrationModel ParseMigrationModel(const TDesignJsonField& field) {
  TDesignMigrationModel model;
  model.A4 = Exponent(field);
  model.Centres = Centres<TMigrationCentre>(field, MigrationCentreOptions);
  model.Stages = ParseRuleStages(field);
  const TDesignJsonField target = field.Member("target");
  // The range -1..9 still contains 0, which is neither a node id nor the mark for "none", so 0 is
  // turned away separately.
  model.Target = target.Int(-1, DesignFormat::NodeSlots);
  if (model.Target == 0) target.Fail("0 is not a node id (ids are 1..9, -1 for none)");
  model.Operators = ParseOperators(field);
  return model;
}

TDesignReplicationModel ParseReplicationModel(const TDesignJsonField& field) {
  TDesignReplicationModel model;
  model.A4 = Exponent(field);
  model.Centres = Centres<TReplicationCentre>(field, ReplicationCentreOptions);
  model.Stages = ParseRuleStages(field);
  model.Operators = ParseOperators(field);
  return model;
}

// Reads one cluster. It depends on nothing outside its own JSON object; the number of clusters is
// the caller's concern, and ParseFragment has checked it before this runs.
TDesignCluster ParseCluster(const TDesignJsonField& field) {
  TDesignCluster cluster;
  // Any int will do as an id here, negative ones included, unlike node and link ids, which start
  // at 1.
  cluster.Id = field.Member("id").Int(IntMin, IntMax);
  cluster.X = field.Member("x").Int(-CoordinateLimit, CoordinateLimit);
  cluster.Y = field.Member("y").Int(-CoordinateLimit, CoordinateLimit);
  cluster.Size = field.Member("size").Int(0, ClusterSizeLimit);
  cluster.Demand = field.Member("demand").IntSlots(0, 100);
  cluster.UpdateLevel = field.Member("update_level").IntSlots(0, 100);
  cluster.UpdatePercent = field.Member("update_percent").Int(0, 100);
  // Nine nodes at 100 percent add up to 900, and 900 / 6 = 150, the same bound as
  // AverageDemandLimit.
  cluster.AverageDemand = field.Member("average_demand").Int(0, 150);
  cluster.Colour = field.Member("colour").Colour();
  cluster.Selected = field.Member("selected").Bool();
  cluster.SelectionColour = field.Member("selection_colour").Colour();
  return cluster;
}

// Reads one fragment with its clusters and, for a primary, its decision models. clusterBudget is
// what the whole network may still hold; it is passed by reference through all nodes and
// fragments, and each fragment takes its share from it.
TDesignFragment ParseFragment(const TDesignJsonField& field, int& clusterBudget) {
  TDesignFragment fragment;
  fragment.Id = field.Member("id").Int(IntMin, IntMax);
  fragment.IsReplica = field.Member("replica").Bool();
  const TDesignJsonField copies = field.Member("copies");
  // There are no more places than node slots times positions per node, so a longer list would have
  // to name some place twice.
  const std::size_t copyCount = copies.ArraySize(
      0, static_cast<std::size_t>(DesignFormat::NodeSlots) * DesignFormat::MaximumFragmentsPerNode);
  for (std::size_t i = 0; i < copyCount; ++i) {
    // A copy is written as a pair, node id first and then the position in that node's fragment
    // list, counted from 0. Whether a fragment really stands there can be told only when all nodes
    // are read, so CheckCopyGroups does that.
    const TDesignJsonField place = copies.Item(i);
    place.ArraySize(2, 2);
    fragment.Copies.push_back({place.Item(0).Int(1, DesignFormat::NodeSlots),
                               place.Item(1).Int(0, DesignFormat::MaximumFragmentsPerNode - 1)});
  }
  fragment.SelfOrganizing = field.Member("self_organizing").Bool();
  fragment.ClusterCounter = field.Member("cluster_counter").Int(0, CounterLimit);
  fragment.SplitCounter = field.Member("split_counter").Int(0, CounterLimit);
  fragment.OffsetX = field.Member("offset_x").Int(-CoordinateLimit, CoordinateLimit);
  fragment.OffsetY = field.Member("offset_y").Int(-CoordinateLimit, CoordinateLimit);
  fragment.Selected = field.Member("selected").Bool();
  fragment.SelectionColour = field.Member("selection_colour").Colour();
  fragment.SelectedCluster = field.Member("selected_cluster").Int(-1, IntMax);
  fragment.Colour = field.Member("colour").Colour();
  fragment.AverageDemand = field.Member("average_demand").Float(0, AverageDemandLimit);
  fragment.AverageUpdate = field.Member("average_update").Float(0, AverageDemandLimit);
  fragment.UpdateRatio = field.Member("update_ratio").Float(0, RatioLimit);
  fragment.AverageResponseTime = field.Member("average_response_time").Float(0, ResponseTimeLimit);
  fragment.NodeDemand = field.Member("node_demand").FloatSlots(0, DemandLimit);
  fragment.NodeUpdate = field.Member("node_update").FloatSlots(0, DemandLimit);
  fragment.NodeUpdateRatio = field.Member("node_update_ratio").FloatSlots(0, RatioLimit);
  fragment.NodeDemandSum = field.Member("node_demand_sum").FloatSlots(0, DemandSumLimit);
  fragment.NodeUpdateSum = field.Member("node_update_sum").FloatSlots(0, DemandSumLimit);
  fragment.NodeResponseTime = field.Member("node_response_time").FloatSlots(0, ResponseTimeLimit);

  const TDesignJsonField entries = field.Member("demand_entries");
  const std::size_t entryCount = entries.ArraySize(0, DesignFormat::NodeSlots);
  for (std::size_t i = 0; i < entryCount; ++i) {
    const TDesignJsonField entry = entries.Item(i);
    TDesignDemandEntry demandEntry;
    demandEntry.NodeId = entry.Member("node_id").Int(1, DesignFormat::NodeSlots);
    const TDesignJsonField demand = entry.Member("demand");
    demandEntry.Demand = demand.Double(0.0, DemandLimit);
    // The range check lets 0 through because its bounds are inclusive, so the exclusive lower
    // bound needs this second test. A node without demand has no entry at all.
    if (!(demandEntry.Demand > 0.0)) demand.Fail("a demand entry holds a demand above 0");
    demandEntry.UpdateRatio = entry.Member("update_ratio").Double(0.0, RatioLimit);
    fragment.DemandEntries.push_back(demandEntry);
  }

  const TDesignJsonField clusters = field.Member("clusters");
  const std::size_t clusterCount = clusters.ArraySize(0, DesignFormat::MaximumClustersPerFragment);
  // Tested before any cluster is parsed, so an oversized list is refused without building it. With
  // 30 clusters left, a list of 31 fails, while a list of 30 passes and leaves 0 for the fragments
  // after it.
  if (static_cast<int>(clusterCount) > clusterBudget) {
    clusters.Fail("too many clusters in the design (at most " +
                  std::to_string(DesignFormat::MaximumClusters) + ")");
  }
  clusterBudget -= static_cast<int>(clusterCount);
  for (std::size_t i = 0; i < clusterCount; ++i) {
    fragment.Clusters.push_back(ParseCluster(clusters.Item(i)));
  }

  // For a replica, a model member that is null counts as no model; any other value is refused.
  if (fragment.IsReplica) {
    for (const char* name : {"migration_model", "replication_model"}) {
      if (field.Has(name) && !field.Member(name).Value().is_null()) {
        field.Member(name).Fail("a replica has no decision models");
      }
    }
  } else if (field.Has("migration_model") || field.Has("replication_model")) {
    // A primary owns both models, or none when it took over from a destroyed primary.
    fragment.MigrationModel = ParseMigrationModel(field.Member("migration_model"));
    // Either member alone leads into this branch, and then both are read, so a primary cannot end
    // up with just one of the two models.
    fragment.ReplicationModel = ParseReplicationModel(field.Member("replication_model"));
  }
  return fragment;
}

// Reads one node with its fragments. Rules that involve other nodes or the links, such as unique
// ids and the matching link list, are left to ParseNetwork.
TDesignNode ParseNode(const TDesignJsonField& field, int& clusterBudget) {
  TDesignNode node;
  node.Id = field.Member("id").Int(1, DesignFormat::NodeSlots);
  node.X = field.Member("x").Int(-CoordinateLimit, CoordinateLimit);
  node.Y = field.Member("y").Int(-CoordinateLimit, CoordinateLimit);
  const TDesignJsonField processors = field.Member("processors");
  node.Processors = processors.Int(1, 65536);
  // A power of two has a single bit set, and subtracting 1 clears it: 8 & 7 is 0, but 6 & 5 is 4,
  // so 6 is refused. Zero would pass this test too, which is why the range above starts at 1.
  if ((node.Processors & (node.Processors - 1)) != 0) {
    processors.Fail(std::to_string(node.Processors) + " is not a power of two");
  }
  node.ProcessorCapacity = field.Member("processor_capacity").Int(0, 100);
  node.StorageCapacity = field.Member("storage_capacity").Int(0, 100);
  node.Capacity = field.Member("capacity").Int(10, 100);
  node.ProcessorUtilization = field.Member("processor_utilization").Float(0, UtilizationLimit);
  node.StorageUtilization = field.Member("storage_utilization").Float(0, UtilizationLimit);
  node.Utilization = field.Member("utilization").Float(0, UtilizationLimit);
  node.Connectivity = field.Member("connectivity").Int(0, IntMax);
  node.Colour = field.Member("colour").Colour();
  node.Selected = field.Member("selected").Bool();
  node.SelectionColour = field.Member("selection_colour").Colour();
  node.SelectedFragment = field.Member("selected_fragment").Int(-1, IntMax);
  node.FragmentCounter = field.Member("fragment_counter").Int(0, CounterLimit);
  node.BoxLeft = field.Member("box_left").Int(-CoordinateLimit, CoordinateLimit);
  node.BoxTop = field.Member("box_top").Int(-CoordinateLimit, CoordinateLimit);
  // The ids are kept in the order of the document. Whether they match the links that end here is
  // checked in ParseNetwork, since the links are read after the nodes.
  const TDesignJsonField links = field.Member("links");
  const std::size_t linkCount = links.ArraySize(0, 10000);
  for (std::size_t i = 0; i < linkCount; ++i) node.LinkIds.push_back(links.Item(i).Int(1, IntMax));
  const TDesignJsonField fragments = field.Member("fragments");
  const std::size_t count = fragments.ArraySize(0, DesignFormat::MaximumFragmentsPerNode);
  // The index a fragment gets here is the position that copies refer to, so the order of the
  // document must be kept and no entry skipped.
  for (std::size_t i = 0; i < count; ++i) {
    node.Fragments.push_back(ParseFragment(fragments.Item(i), clusterBudget));
  }
  return node;
}

// Checks the ends for their range alone. That both nodes exist, that they differ, and that the id
// is unique and was issued is checked by ParseNetwork, which knows the other nodes and links.
TDesignLink ParseLink(const TDesignJsonField& field) {
  TDesignLink link;
  link.Id = field.Member("id").Int(1, IntMax);
  link.NodeAId = field.Member("a").Int(1, DesignFormat::NodeSlots);
  link.NodeBId = field.Member("b").Int(1, DesignFormat::NodeSlots);
  link.Type = field.Member("type").Int(0, 1);
  link.BaseDelay = field.Member("base_delay").Float(1, 100);
  link.Delay = field.Member("delay").Int(1, 999);
  link.Capacity = field.Member("capacity").Int(0, 100);
  link.Utilization = field.Member("utilization").Float(0, UtilizationLimit);
  link.Colour = field.Member("colour").Colour();
  link.Selected = field.Member("selected").Bool();
  link.SelectionColour = field.Member("selection_colour").Colour();
  return link;
}

// The histories read apart from the document, where there are such.
struct THistoriesApart {
  // A null pointer, or an optional without a value, means that the history stands in the document
  // itself and is read from there.
  std::optional<TDesignHistoryList>* Response = nullptr;
  std::optional<TDesignHistoryList>* Resource = nullptr;
};

// A history read apart from the document, checked as the document's list would be.
std::vector<int> ParseHistory(const TDesignJsonField& field, TDesignHistoryList& read) {
  // The length comes before the entries, the same order as for a list in the document, so both
  // ways report the same fault first.
  if (read.Entries > static_cast<std::size_t>(DesignFormat::MaximumHistoryLength)) {
    field.Fail("has " + std::to_string(read.Entries) + " entries, expected 0 to " +
               std::to_string(DesignFormat::MaximumHistoryLength));
  }
  if (read.FirstOddEntry) {
    // Not a whole number in the range, which the check of the entry says.
    const TDesignJsonField entry(read.OddEntry,
                                 field.Place() + "[" + std::to_string(*read.FirstOddEntry) + "]");
    // The entry is put through the usual range check under its own place, so the complaint names
    // it, as in "[17]" after the list's place. Should that check accept the value, the next line
    // still stops the parse, because the values were not read completely.
    entry.Int(0, IntMax);
    entry.Fail("is not a sample");
  }
  // The numbers are moved out, not copied, which leaves the list that was passed in without them.
  // Each history read apart can therefore be taken once.
  return std::move(read.Values);
}

// Picks the source of a history. When it was read apart, the field serves only to name the place
// in complaints, and the list in the document is not looked at.
std::vector<int> ParseHistory(const TDesignJsonField& field,
                              std::optional<TDesignHistoryList>* apart) {
  if (apart != nullptr && apart->has_value()) return ParseHistory(field, **apart);
  const std::size_t size = field.ArraySize(0, DesignFormat::MaximumHistoryLength);
  std::vector<int> history(size);
  const nlohmann::json& values = field.Value();
  for (std::size_t i = 0; i < size; ++i) {
    // The common case without building the entry's place, which only a complaint needs.
    const nlohmann::json& value = values[i];
    // IntMax is converted to the unsigned 64-bit type for the comparison, so a huge number cannot
    // wrap into the range. Negative numbers, fractions, non-numbers and whole numbers stored as
    // signed take the slower branch, where Int accepts or refuses them.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= IntMax) {
      history[i] = static_cast<int>(value.get<std::uint64_t>());
    } else {
      history[i] = field.Item(i).Int(0, IntMax);
    }
  }
  return history;
}

// A list of n lists of n values each.
std::size_t CheckSquare(const TDesignJsonField& field, std::size_t n, std::size_t i) {
  // The number of rows is the same for all i, so it is looked at with the first row only; the
  // length of row i is checked on each call.
  if (i == 0) field.ArraySize(n, n);
  const TDesignJsonField row = field.Item(i);
  row.ArraySize(n, n);
  return n;
}

// Reads the three n-by-n route tables: delay, nodes passed and links used from node i to node j.
// Nodes and Links must be complete before the call, because they give n and the set of valid link
// ids.
void ParseRoutes(const TDesignJsonField& field, TDesignNetwork& network) {
  const std::size_t n = network.Nodes.size();
  std::set<int> linkIds;
  for (const TDesignLink& link : network.Links) linkIds.insert(link.Id);

  const TDesignJsonField delay = field.Member("delay");
  const TDesignJsonField pathNodes = field.Member("path_nodes");
  const TDesignJsonField pathLinks = field.Member("path_links");
  // With no nodes the loop below never runs, so these checks are what makes the three tables empty
  // in that case.
  delay.ArraySize(n, n);
  pathNodes.ArraySize(n, n);
  pathLinks.ArraySize(n, n);
  network.Delay.assign(n, std::vector<int>(n, 0));
  network.PathNodes.assign(n, std::vector<std::vector<int>>(n));
  network.PathLinks.assign(n, std::vector<std::vector<int>>(n));
  for (std::size_t i = 0; i < n; ++i) {
    CheckSquare(delay, n, i);
    CheckSquare(pathNodes, n, i);
    CheckSquare(pathLinks, n, i);
    for (std::size_t j = 0; j < n; ++j) {
      network.Delay[i][j] = delay.Item(i).Item(j).Int(0, 10000);

      // Route nodes are indices into network.Nodes, not node ids. With nodes 2, 5 and 7, index 1
      // means node 5, and the valid range is 0..2.
      const TDesignJsonField nodes = pathNodes.Item(i).Item(j);
      const std::size_t nodeCount = nodes.ArraySize(0, DesignFormat::NodeSlots - 1);
      // Made anew for each pair i, j: a node may lie on many routes but not twice on the same one,
      // so a route cannot run in a circle.
      std::set<int> seen;
      for (std::size_t k = 0; k < nodeCount; ++k) {
        const TDesignJsonField entry = nodes.Item(k);
        const int index = entry.Int(0, static_cast<long long>(n) - 1);
        if (!seen.insert(index).second)
          entry.Fail("node index " + std::to_string(index) + " appears twice on one route");
        network.PathNodes[i][j].push_back(index);
      }

      // Unlike the route's nodes, its links are given by id, so each must be found among the ids
      // collected above.
      const TDesignJsonField links = pathLinks.Item(i).Item(j);
      const std::size_t linkCount = links.ArraySize(0, DesignFormat::NodeSlots);
      for (std::size_t k = 0; k < linkCount; ++k) {
        const TDesignJsonField entry = links.Item(k);
        const int id = entry.Int(1, IntMax);
        if (linkIds.count(id) == 0) entry.Fail("link " + std::to_string(id) + " does not exist");
        network.PathLinks[i][j].push_back(id);
      }
    }
  }
}

std::string PlaceText(const TDesignFragmentPlace& place) {
  return "node " + std::to_string(place.NodeId) + ", position " + std::to_string(place.Position);
}

// A fragment's copy group: its own place and the places its copies list, sorted, each once.
std::vector<TDesignFragmentPlace> CopyGroup(const TDesignFragmentPlace& self,
                                            const TDesignFragment& fragment) {
  // Sorting makes the result independent of who lists whom and in what order: place (1, 0) listing
  // (2, 3), and (2, 3) listing (1, 0), give the same vector. It must come before unique, which
  // drops only equal neighbours.
  std::vector<TDesignFragmentPlace> members(fragment.Copies.begin(), fragment.Copies.end());
  members.push_back(self);
  std::sort(members.begin(), members.end());
  members.erase(std::unique(members.begin(), members.end()), members.end());
  return members;
}

// Copies of one fragment list each other completely, carry one id and have exactly one primary;
// only the primary owns decision models (checked while parsing the fragment). Every distinct
// group gets a number first, so that comparing two groups costs one comparison and the check
// stays linear in the number of listed copies.
void CheckCopyGroups(const TDesignJsonField& nodesField, const TDesignNetwork& network) {
  // The map holds pointers into network.Nodes, so the nodes must not be moved or changed while
  // this check runs.
  std::map<TDesignFragmentPlace, const TDesignFragment*> fragments;
  std::map<std::vector<TDesignFragmentPlace>, std::size_t> groupNumbers;
  std::map<TDesignFragmentPlace, std::size_t> groupOf;
  for (const TDesignNode& node : network.Nodes) {
    for (std::size_t p = 0; p < node.Fragments.size(); ++p) {
      const TDesignFragmentPlace self{node.Id, static_cast<int>(p)};
      fragments[self] = &node.Fragments[p];
      // The size is taken before the insertion, so new groups are numbered 0, 1, 2 and so on. For
      // a group already known, emplace inserts nothing and returns the existing entry with its
      // number.
      const auto number =
          groupNumbers.emplace(CopyGroup(self, node.Fragments[p]), groupNumbers.size()).first;
      groupOf[self] = number->second;
    }
  }
  // A second pass is needed because a copy may stand on a node that comes later; only now are all
  // places and group numbers known.
  for (std::size_t n = 0; n < network.Nodes.size(); ++n) {
    const TDesignNode& node = network.Nodes[n];
    for (std::size_t p = 0; p < node.Fragments.size(); ++p) {
      const TDesignFragmentPlace self{node.Id, static_cast<int>(p)};
      const TDesignFragment& fragment = node.Fragments[p];
      // Nodes and fragments were stored in document order, so the same indices lead back to the
      // JSON entry that a complaint should name.
      const TDesignJsonField copies =
          nodesField.Item(n).Member("fragments").Item(p).Member("copies");
      std::set<TDesignFragmentPlace> seen;
      for (std::size_t c = 0; c < fragment.Copies.size(); ++c) {
        const TDesignFragmentPlace& place = fragment.Copies[c];
        const TDesignJsonField entry = copies.Item(c);
        if (place == self) entry.Fail("a fragment is not a copy of itself");
        if (!seen.insert(place).second)
          entry.Fail("the copy on " + PlaceText(place) + " is listed twice");
        // This must precede the lookups with at() below, which would otherwise throw the standard
        // library's out_of_range and not a complaint with a place.
        if (fragments.count(place) == 0) {
          entry.Fail("there is no fragment on " + PlaceText(place));
        }
      }
      const std::size_t group = groupOf.at(self);
      int primaries = 0;
      for (const TDesignFragmentPlace& place : CopyGroup(self, fragment)) {
        const TDesignFragment& member = *fragments.at(place);
        // If A lists B and C but B lists only A, their groups are {A, B, C} and {A, B} with
        // different numbers, and the design is refused.
        if (groupOf.at(place) != group) {
          copies.Fail("the copy on " + PlaceText(place) +
                      " does not list the same copies (copies must list each other)");
        }
        if (member.Id != fragment.Id) {
          copies.Fail("the copy on " + PlaceText(place) + " has id " + std::to_string(member.Id) +
                      ", not " + std::to_string(fragment.Id));
        }
        if (!member.IsReplica) ++primaries;
      }
      // A fragment without copies forms a group of one, so it has to be a primary itself; a lone
      // replica counts 0 primaries and fails here.
      if (primaries != 1) {
        copies.Fail("the copies of fragment " + std::to_string(fragment.Id) + " have " +
                    std::to_string(primaries) + " primaries, expected exactly one");
      }
    }
  }
}

// Reads the network in an order its checks depend on: the id counters before the nodes and links
// compared with them, nodes before the links that end at them, and both before the routes and copy
// groups.
TDesignNetwork ParseNetwork(const TDesignJsonField& field, const THistoriesApart& apart) {
  TDesignNetwork network;
  network.PathInfoMode = field.Member("path_info_mode").Int(0, 3);
  network.NodeIdCounter = field.Member("node_id_counter").Int(0, DesignFormat::NodeSlots);
  network.LinkIdCounter = field.Member("link_id_counter").Int(0, CounterLimit);
  network.SelectedNode = field.Member("selected_node").Int(-1, IntMax);
  network.SelectedLink = field.Member("selected_link").Int(-1, IntMax);
  network.ResponseHistory = ParseHistory(field.Member("response_history"), apart.Response);
  network.FastestResponse = field.Member("fastest_response").Int(0, ResponseTimeLimit);
  network.SlowestResponse = field.Member("slowest_response").Int(0, ResponseTimeLimit);
  network.ResourceHistory = ParseHistory(field.Member("resource_history"), apart.Resource);
  network.MinimumUsage = field.Member("minimum_usage").Int(0, IntMax);
  network.MaximumUsage = field.Member("maximum_usage").Int(0, IntMax);
  if (network.ResponseHistory.size() != network.ResourceHistory.size()) {
    field.Member("resource_history")
        .Fail("has " + std::to_string(network.ResourceHistory.size()) +
              " entries but the response history has " +
              std::to_string(network.ResponseHistory.size()) + " (one of each per tick)");
  }

  const TDesignJsonField nodes = field.Member("nodes");
  // Too many nodes get a message of their own below, so ArraySize is called here only for a value
  // that is no array.
  if (!nodes.Value().is_array()) nodes.ArraySize(0, 0);
  if (nodes.Value().size() > static_cast<std::size_t>(DesignFormat::NodeSlots)) {
    nodes.Fail("has " + std::to_string(nodes.Value().size()) +
               " nodes, but a network holds at most nine");
  }
  // One budget for the whole network: what the fragments of the first node use up is no longer
  // there for the later ones.
  int clusterBudget = DesignFormat::MaximumClusters;
  std::set<int> nodeIds;
  for (std::size_t i = 0; i < nodes.Value().size(); ++i) {
    TDesignNode node = ParseNode(nodes.Item(i), clusterBudget);
    const TDesignJsonField id = nodes.Item(i).Member("id");
    if (!nodeIds.insert(node.Id).second) {
      id.Fail("node id " + std::to_string(node.Id) + " is used twice");
    }
    // Gaps are allowed, ids above the counter are not: with a counter of 4, nodes 1 and 4 pass and
    // node 5 is refused.
    if (node.Id > network.NodeIdCounter) {
      id.Fail("node id " + std::to_string(node.Id) + " was never issued (node_id_counter is " +
              std::to_string(network.NodeIdCounter) + ")");
    }
    network.Nodes.push_back(std::move(node));
  }

  const TDesignJsonField links = field.Member("links");
  const std::size_t linkCount = links.ArraySize(0, 10000);
  std::set<int> linkIds;
  for (std::size_t i = 0; i < linkCount; ++i) {
    const TDesignJsonField item = links.Item(i);
    TDesignLink link = ParseLink(item);
    if (!linkIds.insert(link.Id).second) {
      item.Member("id").Fail("link id " + std::to_string(link.Id) + " is used twice");
    }
    if (link.Id > network.LinkIdCounter) {
      item.Member("id").Fail("link id " + std::to_string(link.Id) +
                             " was never issued (link_id_counter is " +
                             std::to_string(network.LinkIdCounter) + ")");
    }
    // Looks at each end under its own key, so the complaint points at "a" or "b", whichever names
    // the missing node.
    for (const char* end : {"a", "b"}) {
      const int nodeId = std::string(end) == "a" ? link.NodeAId : link.NodeBId;
      if (nodeIds.count(nodeId) == 0) {
        item.Member(end).Fail("link " + std::to_string(link.Id) + " ends at node " +
                              std::to_string(nodeId) + ", which does not exist");
      }
    }
    if (link.NodeAId == link.NodeBId) {
      item.Member("b").Fail("link " + std::to_string(link.Id) + " joins node " +
                            std::to_string(link.NodeAId) + " to itself");
    }
    network.Links.push_back(link);
  }

  // The resource sample adds up the utilizations of all nodes and of all links in an int.
  const auto checkTotal = [](const TDesignJsonField& list, const char* what, long double total) {
    // The limit on each single value is not enough: three nodes at 1000000000 each would add up to
    // 3000000000, past the largest int of 2147483647. Adding in long double keeps the sum itself
    // from overflowing before it is compared.
    if (total > UtilizationLimit) {
      list.Fail(std::string("the utilizations of the ") + what + " add up to more than " +
                std::to_string(static_cast<long long>(UtilizationLimit)));
    }
  };
  long double nodeTotal = 0;
  for (const TDesignNode& node : network.Nodes) nodeTotal += node.Utilization;
  checkTotal(nodes, "nodes", nodeTotal);
  long double linkTotal = 0;
  for (const TDesignLink& link : network.Links) linkTotal += link.Utilization;
  checkTotal(links, "links", linkTotal);

  // Each node lists exactly the links that end at it, in the order they were attached.
  for (std::size_t i = 0; i < network.Nodes.size(); ++i) {
    const TDesignNode& node = network.Nodes[i];
    // A multiset ignores the order but keeps repeats, so a node that lists link 3 twice does not
    // match, which a plain set would hide. Link ids are unique and no link joins a node to itself,
    // so each id is expected once.
    std::multiset<int> expected;
    for (const TDesignLink& link : network.Links) {
      if (link.NodeAId == node.Id || link.NodeBId == node.Id) expected.insert(link.Id);
    }
    const std::multiset<int> listed(node.LinkIds.begin(), node.LinkIds.end());
    if (listed != expected) {
      nodes.Item(i).Member("links").Fail("must list exactly the links that end at node " +
                                         std::to_string(node.Id));
    }
  }

  // Both checks work on the finished nodes and links, so they come last.
  ParseRoutes(field, network);
  CheckCopyGroups(nodes, network);
  return network;
}

TDesignProgram ParseProgram(const TDesignJsonField& field) {
  TDesignProgram program;
  program.PartitioningThreshold = field.Member("partitioning_threshold").Double(0, 100);
  program.MigrationThreshold = field.Member("migration_threshold").Double(0, 100);
  program.CombiningThreshold = field.Member("combining_threshold").Double(0, 100);
  program.ReplicationThreshold = field.Member("replication_threshold").Double(0, 100);
  program.DestructionThreshold = field.Member("destruction_threshold").Double(0, 100);
  program.ReplicationLevel = field.Member("replication_level").Int(0, 100);
  program.UpdateRatio = field.Member("update_ratio").Int(0, 100);
  program.ReplicaSynchronization = field.Member("replica_synchronization").Int(0, 100);
  program.SelfOrganizationEnabled = field.Member("self_organization_enabled").Bool();
  program.PartitionTurn = field.Member("partition_turn").Bool();
  program.RandomState = field.Member("random_state").UnsignedDecimalString();
  // Comparing doubles exactly works here because whole numbers up to 100 have exact values: level
  // 30 requires 70, and 70.5 is refused.
  if (program.ReplicationThreshold != 100.0 - program.ReplicationLevel) {
    field.Member("replication_threshold")
        .Fail("must be 100 - replication_level (" + std::to_string(100 - program.ReplicationLevel) +
              ")");
  }
  return program;
}

// Reads the state of the simulation run. Its tick count is used again in ParseWholeDocument as the
// upper limit for the length of the histories.
TDesignSimulation ParseSimulation(const TDesignJsonField& field) {
  TDesignSimulation simulation;
  simulation.AutoDemands = field.Member("auto_demands").Bool();
  simulation.SingleFragment = field.Member("single_fragment").Bool();
  simulation.SameClusterDemands = field.Member("same_cluster_demands").Bool();
  const TDesignJsonField frequencies = field.Member("frequencies");
  for (std::size_t k = 0; k < FrequencyKeys.size(); ++k)
    simulation.Frequencies.Values[k] = frequencies.Member(FrequencyKeys[k]).Int(0, 100);
  const TDesignJsonField operations = field.Member("operations");
  simulation.PartitioningEnabled = operations.Member("partitioning").Bool();
  simulation.MigrationEnabled = operations.Member("migration").Bool();
  simulation.CombiningEnabled = operations.Member("combining").Bool();
  simulation.ReplicationEnabled = operations.Member("replication").Bool();
  simulation.DestructionEnabled = operations.Member("destruction").Bool();
  simulation.TickCount = field.Member("tick_count").Int(0, IntMax);
  simulation.OperationCount = field.Member("operation_count").Int(0, OperationCountLimit);
  const TDesignJsonField activity = field.Member("activity_history");
  // The activity history has a fixed length of 1000; a shorter or longer list is refused, not
  // filled up or cut.
  activity.ArraySize(1000, 1000);
  simulation.ActivityHistory.resize(1000);
  for (std::size_t i = 0; i < 1000; ++i) {
    simulation.ActivityHistory[i] = activity.Item(i).Int(0, ActivityLimit);
  }
  simulation.SelectedNodeIndex = field.Member("selected_node_index").Int(-1, IntMax);
  simulation.SelectedLinkIndex = field.Member("selected_link_index").Int(-1, IntMax);
  simulation.SelectedFragmentIndex = field.Member("selected_fragment_index").Int(-1, IntMax);
  simulation.SelectedClusterIndex = field.Member("selected_cluster_index").Int(-1, IntMax);
  simulation.SelectionColour = field.Member("selection_colour").Colour();
  return simulation;
}

// The common path of all three entry points. It knows nothing of where the JSON came from except
// for the histories, which may be handed over beside it.
TDesign ParseWholeDocument(const nlohmann::json& document, const THistoriesApart& apart) {
  const TDesignJsonField root(document, "");
  const std::string notADesign =
      std::string("is not a network design (no \"format\": \"") + DesignFormat::Name + "\")";
  // The order of the tests matters: the const operator[] of the JSON library must not be used for
  // a missing key, and get would throw the library's own exception for a value that is not a
  // string.
  if (!document.is_object() || !document.contains("format") || !document["format"].is_string() ||
      document["format"].get<std::string>() != DesignFormat::Name) {
    throw TDesignError(notADesign);
  }
  // The version is settled before the contents, so a design from a newer format gets this message
  // and not a complaint about some member that has changed.
  const TDesignJsonField version = root.Member("version");
  const int number = version.Int(1, IntMax);
  if (number > DesignFormat::Version) {
    throw TDesignError("was saved by a newer version of Quorlane (design format version " +
                       std::to_string(number) + "; this program reads up to version " +
                       std::to_string(DesignFormat::Version) + ")");
  }

  TDesign design;
  design.Program = ParseProgram(root.Member("program"));
  design.Simulation = ParseSimulation(root.Member("simulation"));
  const TDesignJsonField network = root.Member("network");
  // A null network is a valid design without one; design.Network then stays empty and the checks
  // on it are skipped.
  if (!network.Value().is_null()) {
    design.Network = ParseNetwork(network, apart);
    const TDesignNetwork& parsed = *design.Network;
    const std::size_t ticks = static_cast<std::size_t>(design.Simulation.TickCount);
    // Fewer entries than ticks are accepted, more are not: 50 entries after 40 ticks fail.
    // ParseNetwork has made sure that both histories are equally long, so testing one covers both.
    if (parsed.ResponseHistory.size() > ticks) {
      network.Member("response_history")
          .Fail("has " + std::to_string(parsed.ResponseHistory.size()) +
                " entries, more than the " + std::to_string(ticks) + " ticks run");
    }
  }
  return design;
}

}  // namespace

TDesign TDesignParser::ParseText(const std::string& text) {
  // Catches empty text and text of nothing but blanks before the JSON reader sees it, so that such
  // a file gets a message of its own.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    throw TDesignError("is not a network design (the file is empty)");
  }
  return ParseJson(TDesignJsonReader::Read(text));
}

// The histories are passed by address and their values moved into the design, so the caller must
// not count on finding them in json afterwards.
TDesign TDesignParser::ParseJson(TDesignJson&& json) {
  return ParseWholeDocument(json.Document, {&json.ResponseHistory, &json.ResourceHistory});
}

// The empty braces leave both history pointers null, so the histories are read from the document,
// which stays unchanged.
TDesign TDesignParser::ParseDocument(const nlohmann::json& document) {
  return ParseWholeDocument(document, {});
}
