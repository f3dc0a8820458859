/*
 * Builds a snapshot of the simulation by walking from the network to its nodes, their fragments
 * and those fragments' clusters, then the links and the routing tables. The node count is read
 * once at the top and handed down, so the per-node arrays at every depth have the same length. The
 * JSON type keeps insertion order, so the order of the assignments is the order of the keys in the
 * output. The model is only read.
 */
#include "app/sim/sim_state.h"

#include "app/sim/json_writer.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"

using json = nlohmann::ordered_json;

namespace {

// Takes the first n values, so the container must hold at least n; whatever it holds beyond the
// node count is left out.
template <typename Array>
json IntArray(const Array& values, int n) {
  // Starts as an array because a default json value is null: with n = 0 the result is then [] and
  // not null.
  json array = json::array();
  for (int i = 0; i < n; ++i) array.push_back(values[static_cast<std::size_t>(i)]);
  return array;
}

// Works as IntArray does, but passes each value through JsonFloat, as the single floating-point
// fields of fragments, nodes and links that need it do.
template <typename Array>
json FloatArray(const Array& values, int n) {
  json array = json::array();
  for (int i = 0; i < n; ++i) array.push_back(JsonFloat(values[static_cast<std::size_t>(i)]));
  return array;
}

// Gives -1 for a null node, so that a link end or a copy without a node still yields a number.
int NodeId(const TNode* node) {
  return node != nullptr ? node->Id : -1;
}

json ClusterJson(const TCluster& cluster, int n) {
  json object;
  object["id"] = cluster.Id;
  object["demand"] = IntArray(cluster.Demand(), n);
  object["update_level"] = IntArray(cluster.UpdateLevel(), n);
  object["average_demand"] = cluster.AverageDemand;
  object["update_percent"] = cluster.UpdatePercent;
  object["colour"] = cluster.Colour;
  return object;
}

// n is the network's node count, needed for the four per-node arrays here and for those of the
// clusters.
json FragmentJson(const TFragment& fragment, int n) {
  json object;
  object["id"] = fragment.Id;
  object["replica"] = fragment.IsReplica;
  object["self_organizing"] = fragment.SelfOrganizing;
  object["size"] = fragment.Size();
  object["radius"] = fragment.Radius;
  object["average_demand"] = JsonFloat(fragment.AverageDemand);
  object["average_update"] = JsonFloat(fragment.AverageUpdate);
  object["update_ratio"] = JsonFloat(fragment.UpdateRatio);
  object["average_response_time"] = JsonFloat(fragment.AverageResponseTime);
  object["node_demand"] = FloatArray(fragment.NodeDemand(), n);
  object["node_update"] = FloatArray(fragment.NodeUpdate, n);
  object["node_update_ratio"] = FloatArray(fragment.NodeUpdateRatio, n);
  object["node_response_time"] = FloatArray(fragment.NodeResponseTime, n);
  // Lists where the copies sit, not which fragments they are: one node id for each entry of
  // Replicas(), in that order, with -1 for a copy that is on no node.
  json copies = json::array();
  for (const TFragment* copy : fragment.Replicas()) copies.push_back(NodeId(copy->Node()));
  object["copies"] = copies;
  object["colour"] = fragment.Colour;
  json clusters = json::array();
  for (const auto& cluster : fragment.Clusters()) clusters.push_back(ClusterJson(*cluster, n));
  object["clusters"] = clusters;
  return object;
}

json NodeJson(const TNode& node, int n) {
  json object;
  object["id"] = node.Id;
  object["x"] = node.X;
  object["y"] = node.Y;
  object["processors"] = node.Processors;
  object["storage_capacity"] = node.StorageCapacity();
  object["processor_capacity"] = node.ProcessorCapacity();
  object["capacity"] = node.Capacity;
  object["radius"] = node.Radius;
  object["storage_utilization"] = JsonFloat(node.StorageUtilization);
  object["processor_utilization"] = JsonFloat(node.ProcessorUtilization);
  object["utilization"] = JsonFloat(node.Utilization);
  object["connectivity"] = node.Connectivity;
  object["colour"] = node.Colour;
  object["fragment_counter"] = node.FragmentCounter;
  json fragments = json::array();
  for (const auto& fragment : node.Fragments()) fragments.push_back(FragmentJson(*fragment, n));
  object["fragments"] = fragments;
  return object;
}

json LinkJson(const TLink& link) {
  json object;
  object["id"] = link.Id;
  object["a"] = NodeId(link.NodeA());
  object["b"] = NodeId(link.NodeB());
  object["type"] = link.Type;
  object["base_delay"] = JsonFloat(link.BaseDelay());
  object["delay"] = link.Delay();
  object["capacity"] = link.Capacity();
  object["width"] = link.Width;
  object["utilization"] = JsonFloat(link.Utilization);
  object["colour"] = link.Colour;
  return object;
}

// The intermediate nodes of the route i to j, as node ids, up to the first -1.
json PathNodeIds(const TNetwork& network, int i, int j) {
  // The table stores node indices, which NodeAt turns into ids: a row starting 2, 5, -1 gives the
  // ids of the nodes at indices 2 and 5. A row that starts with -1 gives an empty array.
  json ids = json::array();
  for (const int index :
       network.PathNodes()[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]) {
    if (index < 0) break;
    ids.push_back(NodeId(network.NodeAt(index)));
  }
  return ids;
}

// The ids of the links on the route i to j, in stored order. Unlike the node rows, these need no
// end marker: every element is taken as a link, so none may be null.
json PathLinkIds(const TNetwork& network, int i, int j) {
  json ids = json::array();
  for (const TLink* link :
       network.PathLinks()[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]) {
    ids.push_back(link->Id);
  }
  return ids;
}

}  // namespace

json SimStateJson(const TSimulation& simulation) {
  const TNetwork* network = simulation.Network.get();
  const int n = network != nullptr ? network->NodeCount() : 0;

  json state;
  state["tick_count"] = simulation.TickCount;
  state["operation_count"] = simulation.OperationCount;
  if (network != nullptr) {
    state["fastest_response"] = network->FastestResponse;
    state["slowest_response"] = network->SlowestResponse;
    state["minimum_usage"] = network->MinimumUsage;
    state["maximum_usage"] = network->MaximumUsage;
    state["response_history"] = network->ResponseHistory;
    state["resource_history"] = network->ResourceHistory;
  } else {
    // Without a network the same keys are written, with null for the extremes and empty arrays for
    // the histories, so a reader finds the same top-level keys either way.
    state["fastest_response"] = nullptr;
    state["slowest_response"] = nullptr;
    state["minimum_usage"] = nullptr;
    state["maximum_usage"] = nullptr;
    state["response_history"] = json::array();
    state["resource_history"] = json::array();
  }

  // Created as arrays up front so that they come out as [] when there is no network to fill them.
  json nodes = json::array();
  json links = json::array();
  json delay = json::array();
  json pathNodes = json::array();
  json pathLinks = json::array();
  if (network != nullptr) {
    for (const auto& node : network->Nodes()) nodes.push_back(NodeJson(*node, n));
    for (const auto& link : network->Links()) links.push_back(LinkJson(*link));
    // The three tables share their indexing: delay[i][j], path_nodes[i][j] and path_links[i][j]
    // describe the same pair of node indices, i == j included. Three nodes give three rows of
    // three, and each path cell is itself an array of ids.
    for (int i = 0; i < n; ++i) {
      delay.push_back(IntArray(network->Delay()[static_cast<std::size_t>(i)], n));
      json nodeRow = json::array();
      json linkRow = json::array();
      for (int j = 0; j < n; ++j) {
        nodeRow.push_back(PathNodeIds(*network, i, j));
        linkRow.push_back(PathLinkIds(*network, i, j));
      }
      pathNodes.push_back(nodeRow);
      pathLinks.push_back(linkRow);
    }
  }
  state["nodes"] = nodes;
  state["links"] = links;
  state["delay"] = delay;
  state["path_nodes"] = pathNodes;
  state["path_links"] = pathLinks;
  return state;
}
