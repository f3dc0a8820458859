/*
 * Turns a live network into ordered JSON, whose members keep the order in which they are assigned
 * here. ToJson first maps each fragment to its place, then writes nodes down through fragments to
 * clusters, then links, and last the delay and route tables. Pointers between elements become ids,
 * positions or places, which the network builder turns back into pointers. A pointer to a copy, an
 * end node or a route link is first looked up among the elements the network holds, and a failed
 * lookup throws TDesignError, so no partial result is returned.
 */
#include "design/network_writer.h"

#include <map>
#include <string>
#include <utility>

#include "decisions/fuzzy_decisions.h"
#include "design/decision_models.h"
#include "design/error.h"
#include "design/number.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"

namespace {

using TJson = nlohmann::ordered_json;

// Writes each slot of the fixed array, zeros included, so the list has exactly N entries and a
// slot's position keeps its meaning.
template <typename T, std::size_t N>
TJson IntSlots(const std::array<T, N>& values) {
  TJson list = TJson::array();
  for (const T value : values) list.push_back(value);
  return list;
}

// Each value passes through DesignFloat, so a single infinity or NaN in a slot makes the whole
// writing fail.
template <std::size_t N>
TJson FloatSlots(const std::array<float, N>& values) {
  TJson list = TJson::array();
  for (const float value : values) list.push_back(DesignFloat(value));
  return list;
}

TJson ClusterToJson(const TCluster& cluster) {
  TJson json;
  json["id"] = cluster.Id;
  json["x"] = cluster.X;
  json["y"] = cluster.Y;
  json["size"] = cluster.Size();
  json["demand"] = IntSlots(cluster.Demand());
  json["update_level"] = IntSlots(cluster.UpdateLevel());
  json["update_percent"] = cluster.UpdatePercent;
  json["average_demand"] = cluster.AverageDemand;
  json["colour"] = cluster.Colour;
  json["selected"] = cluster.Selected;
  json["selection_colour"] = cluster.SelectionColour;
  return json;
}

// Where each fragment copy sits: its node's id and its position there.
using TPlaces = std::map<const TFragment*, std::pair<int, int>>;

// `places` must already cover the whole network, since a copy may sit on a node that is written
// later than this one.
TJson FragmentToJson(const TFragment& fragment, const TPlaces& places) {
  TJson json;
  json["id"] = fragment.Id;
  json["replica"] = fragment.IsReplica;
  TJson copies = TJson::array();
  for (const TFragment* copy : fragment.Replicas()) {
    // The pointer serves only as a key here; the copy itself is not read, so one that is no longer
    // in the network leads to the error below.
    const auto place = places.find(copy);
    if (place == places.end()) {
      throw TDesignError("a copy of fragment " + std::to_string(fragment.Id) +
                         " is on no node of the network");
    }
    // A copy is written as a pair of node id and position: [7, 2] is the third fragment of the
    // node with id 7. The fragment's own id is not used for this.
    copies.push_back(TJson::array({place->second.first, place->second.second}));
  }
  json["copies"] = std::move(copies);
  json["self_organizing"] = fragment.SelfOrganizing;
  json["cluster_counter"] = fragment.ClusterCounter;
  json["split_counter"] = fragment.SplitCounter;
  json["offset_x"] = fragment.OffsetX;
  json["offset_y"] = fragment.OffsetY;
  json["selected"] = fragment.Selected;
  json["selection_colour"] = fragment.SelectionColour;
  json["selected_cluster"] = fragment.SelectedCluster;
  json["colour"] = fragment.Colour;
  json["average_demand"] = DesignFloat(fragment.AverageDemand);
  json["average_update"] = DesignFloat(fragment.AverageUpdate);
  json["update_ratio"] = DesignFloat(fragment.UpdateRatio);
  json["average_response_time"] = DesignFloat(fragment.AverageResponseTime);
  json["node_demand"] = FloatSlots(fragment.NodeDemand());
  json["node_update"] = FloatSlots(fragment.NodeUpdate);
  json["node_update_ratio"] = FloatSlots(fragment.NodeUpdateRatio);
  json["node_demand_sum"] = FloatSlots(fragment.NodeDemandSum);
  json["node_update_sum"] = FloatSlots(fragment.NodeUpdateSum);
  json["node_response_time"] = FloatSlots(fragment.NodeResponseTime);
  // Built as a list from the start, so that a fragment without entries gives [] and not null.
  TJson entries = TJson::array();
  for (const TDemandEntry& entry : fragment.DemandEntries) {
    TJson item;
    item["node_id"] = entry.NodeId;
    item["demand"] = DesignDouble(entry.Demand);
    item["update_ratio"] = DesignDouble(entry.UpdateRatio);
    entries.push_back(std::move(item));
  }
  json["demand_entries"] = std::move(entries);
  TJson clusters = TJson::array();
  for (const auto& cluster : fragment.Clusters()) clusters.push_back(ClusterToJson(*cluster));
  json["clusters"] = std::move(clusters);
  // A copy that took over from a destroyed primary has no decision models.
  if (MigrationModel(fragment) && ReplicationModel(fragment)) {
    // Both members are written or neither is, which matches the builder: it applies the models
    // only when it has the two of them.
    json["migration_model"] = TDesignDecisionModels::MigrationToJson(fragment);
    json["replication_model"] = TDesignDecisionModels::ReplicationToJson(fragment);
  }
  return json;
}

TJson NodeToJson(const TNode& node, const TPlaces& places) {
  TJson json;
  json["id"] = node.Id;
  json["x"] = node.X;
  json["y"] = node.Y;
  json["processors"] = node.Processors;
  json["processor_capacity"] = node.ProcessorCapacity();
  json["storage_capacity"] = node.StorageCapacity();
  json["capacity"] = node.Capacity;
  json["processor_utilization"] = DesignFloat(node.ProcessorUtilization);
  json["storage_utilization"] = DesignFloat(node.StorageUtilization);
  json["utilization"] = DesignFloat(node.Utilization);
  json["connectivity"] = node.Connectivity;
  json["colour"] = node.Colour;
  json["selected"] = node.Selected;
  json["selection_colour"] = node.SelectionColour;
  json["selected_fragment"] = node.SelectedFragment;
  json["fragment_counter"] = node.FragmentCounter;
  json["box_left"] = node.BoxLeft;
  json["box_top"] = node.BoxTop;
  TJson links = TJson::array();
  // The order of the ids is the order of the links at this node, and the builder attaches them
  // again in that order.
  for (const TLink* link : node.Links()) links.push_back(link->Id);
  json["links"] = std::move(links);
  TJson fragments = TJson::array();
  for (const auto& fragment : node.Fragments()) {
    fragments.push_back(FragmentToJson(*fragment, places));
  }
  json["fragments"] = std::move(fragments);
  return json;
}

// Finds the id by comparing addresses, so `node` is not read before it is known to belong to the
// network. A null pointer matches no node and gives the error as well. `linkId` serves only the
// message.
int NodeIdOf(const TNetwork& network, const TNode* node, int linkId) {
  for (const auto& candidate : network.Nodes()) {
    if (candidate.get() == node) return candidate->Id;
  }
  throw TDesignError("link " + std::to_string(linkId) +
                     " ends at a node the network no longer holds");
}

TJson LinkToJson(const TNetwork& network, const TLink& link) {
  TJson json;
  json["id"] = link.Id;
  // Each end costs a search through the nodes, and either one may throw.
  json["a"] = NodeIdOf(network, link.NodeA(), link.Id);
  json["b"] = NodeIdOf(network, link.NodeB(), link.Id);
  json["type"] = link.Type;
  json["base_delay"] = DesignFloat(link.BaseDelay());
  json["delay"] = link.Delay();
  json["capacity"] = link.Capacity();
  json["utilization"] = DesignFloat(link.Utilization);
  json["colour"] = link.Colour;
  json["selected"] = link.Selected;
  json["selection_colour"] = link.SelectionColour;
  return json;
}

// The list is created explicitly because an untouched JSON value is null; an empty history
// therefore comes out as [].
TJson History(const std::vector<int>& values) {
  TJson list = TJson::array();
  for (const int value : values) list.push_back(value);
  return list;
}

}  // namespace

// Collects the places of all fragments before writing any node, because copies can refer to nodes
// in both directions. The network is only read.
nlohmann::ordered_json TDesignNetworkWriter::ToJson(const TNetwork& network) {
  TPlaces places;
  for (const auto& node : network.Nodes()) {
    for (std::size_t p = 0; p < node->Fragments().size(); ++p) {
      // The key is the fragment's address, so the map is good only while no fragment is added,
      // removed or moved to another node, which holds for the length of this call.
      places[node->Fragments()[p].get()] = {node->Id, static_cast<int>(p)};
    }
  }

  TJson json;
  json["path_info_mode"] = network.PathInfoMode;
  json["node_id_counter"] = network.NodeIdCounter;
  json["link_id_counter"] = network.LinkIdCounter;
  json["selected_node"] = network.SelectedNode;
  json["selected_link"] = network.SelectedLink;
  json["response_history"] = History(network.ResponseHistory);
  json["fastest_response"] = network.FastestResponse;
  json["slowest_response"] = network.SlowestResponse;
  json["resource_history"] = History(network.ResourceHistory);
  json["minimum_usage"] = network.MinimumUsage;
  json["maximum_usage"] = network.MaximumUsage;
  TJson nodes = TJson::array();
  for (const auto& node : network.Nodes()) nodes.push_back(NodeToJson(*node, places));
  json["nodes"] = std::move(nodes);
  TJson links = TJson::array();
  for (const auto& link : network.Links()) links.push_back(LinkToJson(network, *link));
  json["links"] = std::move(links);

  // The tables are written as n rows of n entries for the nodes that exist, in the order of the
  // "nodes" list, so row i and column j refer to positions there and not to ids.
  const std::size_t n = network.Nodes().size();
  TJson delay = TJson::array();
  TJson pathNodes = TJson::array();
  TJson pathLinks = TJson::array();
  for (std::size_t i = 0; i < n; ++i) {
    TJson delayRow = TJson::array();
    TJson nodesRow = TJson::array();
    TJson linksRow = TJson::array();
    for (std::size_t j = 0; j < n; ++j) {
      delayRow.push_back(network.Delay()[i][j]);
      TJson route = TJson::array();
      for (const int index : network.PathNodes()[i][j]) {
        // The first -1 ends the route: 0, 2, 5, -1, -1 is written as [0, 2, 5]. A row that starts
        // with -1 gives an empty list, and one without any -1 is written in full.
        if (index == -1) break;
        route.push_back(index);
      }
      nodesRow.push_back(std::move(route));
      TJson routeLinks = TJson::array();
      for (const TLink* link : network.PathLinks()[i][j]) {
        // A stored route can outlast a link, so the pointer is looked up in the network first, and
        // a negative index stands for a link that is not there.
        const int index = network.LinkIndex(link);
        if (index < 0) {
          throw TDesignError("the routing tables name a link the network no longer holds");
        }
        // The id is read through the network's own list and not through the pointer from the
        // table. Ids are written here, whereas the route's nodes above are written as they stand
        // in the table.
        routeLinks.push_back(network.Links()[static_cast<std::size_t>(index)]->Id);
      }
      linksRow.push_back(std::move(routeLinks));
    }
    delay.push_back(std::move(delayRow));
    pathNodes.push_back(std::move(nodesRow));
    pathLinks.push_back(std::move(linksRow));
  }
  json["delay"] = std::move(delay);
  json["path_nodes"] = std::move(pathNodes);
  json["path_links"] = std::move(pathLinks);
  return json;
}
