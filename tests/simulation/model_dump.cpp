/*
 * Turns a simulation into plain text so that two models can be compared as strings. DumpModel
 * writes the window state on the first line and then, when there is a network, walks it from the
 * outside in: network fields and routing tables, then every node with its fragments and their
 * clusters, then the links. All functions append to one TDump, so the order of calls is the order
 * of the text. Pointers to other model objects are written as ids or positions, because addresses
 * would differ between two equal models.
 */
#include "simulation/model_dump.h"

#include <bit>
#include <cstdint>
#include <sstream>
#include <type_traits>

#include "decisions/fuzzy_decisions.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"

namespace {

// Calls chain because each operator() returns the dump itself, and the type of the value picks the
// overload and so the format. For example dump("x", 3)("y", 4) with integers appends "x=3 y=4 ".
class TDump {
 public:
  // The cast gives one decimal form to ints, bools and sizes alike: true becomes 1, and a
  // character type would print as its number instead of a character.
  template <typename T>
  requires std::is_integral_v<T> TDump& operator()(const char* name, T value) {
    Out << name << '=' << static_cast<long long>(value) << ' ';
    return *this;
  }
  // Printing the bits avoids the stream's rounding to six digits, which could make two different
  // floats look equal. 1.0f is written as f1065353216, and 0.0f and -0.0f differ.
  TDump& operator()(const char* name, float value) {
    Out << name << "=f" << std::bit_cast<std::uint32_t>(value) << ' ';
    return *this;
  }
  // The prefix d keeps a double apart from a float, so a field that changes its type also changes
  // the text.
  TDump& operator()(const char* name, double value) {
    Out << name << "=d" << std::bit_cast<std::uint64_t>(value) << ' ';
    return *this;
  }
  // Elements go through Item, which accepts int and float; an array of double would be ambiguous
  // between the two and would not compile. The integers {1, 2} come out as "[1,2,] ".
  template <typename T, std::size_t N>
  TDump& operator()(const char* name, const std::array<T, N>& values) {
    Out << name << "=[";
    for (const T& value : values) Item(value);
    Out << "] ";
    return *this;
  }
  void Line() { Out << '\n'; }
  std::string Text() const { return Out.str(); }

 private:
  void Item(int value) { Out << value << ','; }
  void Item(float value) { Out << std::bit_cast<std::uint32_t>(value) << ','; }
  std::ostringstream Out;
};

// The owner is written by id, with -1 for a cluster that has no fragment.
void DumpCluster(TDump& dump, const TCluster& cluster) {
  dump("cluster", cluster.Id)("demand", cluster.Demand())("update", cluster.UpdateLevel())(
      "percent", cluster.UpdatePercent)("x", cluster.X)("y", cluster.Y)("size", cluster.Size())(
      "radius", cluster.Radius)("average", cluster.AverageDemand)("colour", cluster.Colour)(
      "selected", cluster.Selected)("outline", cluster.SelectionColour)(
      "owner", cluster.Fragment() != nullptr ? cluster.Fragment()->Id : -1);
  dump.Line();
}

// The fragment's own fields, copies and demand entries share one line; its clusters follow on
// lines of their own.
void DumpFragment(TDump& dump, const TFragment& fragment) {
  dump("fragment", fragment.Id)("clusterCounter", fragment.ClusterCounter)(
      "splitCounter", fragment.SplitCounter)("averageDemand", fragment.AverageDemand)(
      "averageUpdate", fragment.AverageUpdate)("updateRatio", fragment.UpdateRatio)(
      "nodeDemand", fragment.NodeDemand())("nodeUpdate", fragment.NodeUpdate)(
      "nodeUpdateRatio", fragment.NodeUpdateRatio)("nodeDemandSum", fragment.NodeDemandSum)(
      "nodeUpdateSum", fragment.NodeUpdateSum)("responseTimes", fragment.NodeResponseTime)(
      "averageResponse", fragment.AverageResponseTime)("offsetX", fragment.OffsetX)(
      "offsetY", fragment.OffsetY)("size", fragment.Size())("radius", fragment.Radius)(
      "colour", fragment.Colour)("selected", fragment.Selected)(
      "outline", fragment.SelectionColour)("selectedCluster", fragment.SelectedCluster)(
      "replica", fragment.IsReplica)("selfOrganizing", fragment.SelfOrganizing)(
      "node", fragment.Node() != nullptr ? fragment.Node()->Id : -1)(
      "models", MigrationModel(fragment) != nullptr)("copies", fragment.Replicas().size());
  // A copy is written as its node's id and its index there, not by its own id, since copies of one
  // fragment carry the same id. The order of the list counts too: the same copies in another order
  // give another text.
  for (const TFragment* copy : fragment.Replicas())
    dump("copyAt", copy->Node() != nullptr ? copy->Node()->Id : -1)(
        "copyIndex", copy->Node() != nullptr ? copy->Node()->FragmentIndex(copy) : -1);
  for (const TDemandEntry& entry : fragment.DemandEntries)
    dump("entry", entry.NodeId)("demand", entry.Demand)("ratio", entry.UpdateRatio);
  dump.Line();
  for (const auto& cluster : fragment.Clusters()) DumpCluster(dump, *cluster);
}

void DumpNode(TDump& dump, const TNode& node) {
  dump("node", node.Id)("fragmentCounter", node.FragmentCounter)("boxLeft", node.BoxLeft)(
      "boxTop", node.BoxTop)("x", node.X)("y", node.Y)("processors", node.Processors)(
      "processorCapacity", node.ProcessorCapacity())("processorUse", node.ProcessorUtilization)(
      "storageCapacity", node.StorageCapacity())("storageUse", node.StorageUtilization)(
      "capacity", node.Capacity)("radius", node.Radius)("use", node.Utilization)(
      "colour", node.Colour)("selected", node.Selected)("outline", node.SelectionColour)(
      "selectedFragment", node.SelectedFragment)("connectivity", node.Connectivity);
  // Ids are enough here, because DumpNetwork writes the links in full after the nodes.
  for (const TLink* link : node.Links()) dump("link", link->Id);
  dump.Line();
  for (const auto& fragment : node.Fragments()) DumpFragment(dump, *fragment);
}

void DumpLink(TDump& dump, const TLink& link) {
  dump("link", link.Id)("type", link.Type)("delay", link.Delay())("baseDelay", link.BaseDelay())(
      "capacity", link.Capacity())("width", link.Width)("use", link.Utilization)(
      "colour", link.Colour)("selected", link.Selected)("outline", link.SelectionColour)(
      "a", link.NodeA() != nullptr ? link.NodeA()->Id : -1)(
      "b", link.NodeB() != nullptr ? link.NodeB()->Id : -1);
  dump.Line();
}

void DumpNetwork(TDump& dump, const TNetwork& network) {
  dump("selectedNode", network.SelectedNode)("selectedLink", network.SelectedLink)(
      "pathInfo", network.PathInfoMode)("fastest", network.FastestResponse)(
      "slowest", network.SlowestResponse)("minimumUsage", network.MinimumUsage)(
      "maximumUsage", network.MaximumUsage)("nodeIds", network.NodeIdCounter)(
      "linkIds", network.LinkIdCounter);
  for (const int value : network.ResponseHistory) dump("r", value);
  for (const int value : network.ResourceHistory) dump("u", value);
  dump.Line();
  // Every Delay and PathNodes entry is written on each computation; PathLinks only below the
  // node count, and only those entries are ever read.
  for (const auto& row : network.Delay()) dump("delay", row);
  for (const auto& row : network.PathNodes())
    for (const auto& route : row) dump("path", route);
  const int n = network.NodeCount();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // The tag packs the pair into one number, so the route from index 2 to index 5 is headed 25.
      // It stays unique while indices are below ten. An empty route still writes its tag.
      dump("links", i * 10 + j);
      for (const TLink* link : network.PathLinks()[i][j]) dump("l", link->Id);
    }
  dump.Line();
  for (const auto& node : network.Nodes()) DumpNode(dump, *node);
  for (const auto& link : network.Links()) DumpLink(dump, *link);
}

}  // namespace

// Without a network the result is just the window line, so such a simulation can still be dumped
// and compared.
std::string DumpModel(const TSimulation& simulation) {
  TDump dump;
  dump("selectedNode", simulation.SelectedNodeIndex)("selectedLink", simulation.SelectedLinkIndex)(
      "selectedFragment", simulation.SelectedFragmentIndex)(
      "selectedCluster", simulation.SelectedClusterIndex)("running", simulation.Running)(
      "ticks", simulation.TickCount)("operations", simulation.OperationCount)(
      "activity", simulation.ActivityHistory);
  dump.Line();
  if (simulation.Network) DumpNetwork(dump, *simulation.Network);
  return dump.Text();
}
