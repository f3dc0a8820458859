/*
 * Walks a network and collects one sentence for each broken rule it finds instead of stopping at
 * the first. The checker first records the address of every fragment held by a node, then checks
 * the selection indices, and then looks at each fragment's placement and its group of copies. The
 * recorded addresses let a pointer in a Replicas list be tested before it is followed. The
 * overload for a simulation runs the network check first and adds problems with the window's own
 * indices, which are measured against the currently selected node and fragment.
 */
#include "simulation/model_invariants.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <sstream>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"

namespace {

// Made for a single run: it refers to the network without owning it, so the network must outlive
// it and stay unchanged while Check runs.
class TInvariantChecker {
 public:
  // Live must be complete before any group is checked, because a copy may sit on a node that comes
  // later in the list.
  explicit TInvariantChecker(const TNetwork& network) : Network(network) {
    for (const auto& node : Network.Nodes())
      for (const auto& fragment : node->Fragments()) Live.insert(fragment.get());
  }

  // Call this once per checker. The problems are moved out at the end and Visited stays filled, so
  // a second call would skip the groups already seen.
  std::vector<std::string> Check() {
    CheckSelection();
    for (std::size_t n = 0; n < Network.Nodes().size(); ++n) {
      const TNode& node = *Network.Nodes()[n];
      if (node.Network() != &Network) Report("node " + Name(node) + " names another network");
      for (const auto& fragment : node.Fragments()) {
        CheckPlacement(node, *fragment);
        CheckGroup(*fragment);
      }
    }
    return std::move(Problems);
  }

  void Report(const std::string& problem) { Problems.push_back(problem); }

  static std::string Name(const TNode& node) { return std::to_string(node.Id); }
  // Reads the fragment and its node, so pass it a fragment known to exist. A replica with id 12 on
  // node 3 becomes "12 (replica on node 3)".
  static std::string Name(const TFragment& fragment) {
    std::ostringstream out;
    out << fragment.Id << (fragment.IsReplica ? " (replica" : " (primary");
    if (fragment.Node() != nullptr) out << " on node " << fragment.Node()->Id;
    out << ")";
    return out.str();
  }

  // Whether `index` is -1 or names one of `count` elements.
  static bool ValidIndex(int index, std::size_t count) {
    // With a count of 3, the values -1, 0, 1 and 2 pass while 3 and -2 fail. With a count of 0
    // just -1 passes. The sign is tested before the cast to an unsigned type.
    return index == -1 || (index >= 0 && static_cast<std::size_t>(index) < count);
  }

 private:
  // Indices kept inside nodes and fragments are checked whether or not that node or fragment is
  // itself selected.
  void CheckSelection() {
    if (!ValidIndex(Network.SelectedNode, Network.Nodes().size()))
      Report("network SelectedNode " + std::to_string(Network.SelectedNode) + " is invalid");
    if (!ValidIndex(Network.SelectedLink, Network.Links().size()))
      Report("network SelectedLink " + std::to_string(Network.SelectedLink) + " is invalid");
    for (const auto& node : Network.Nodes()) {
      if (!ValidIndex(node->SelectedFragment, node->Fragments().size()))
        Report("node " + Name(*node) + " SelectedFragment " +
               std::to_string(node->SelectedFragment) + " is invalid");
      for (const auto& fragment : node->Fragments())
        if (!ValidIndex(fragment->SelectedCluster, fragment->Clusters().size()))
          Report("fragment " + Name(*fragment) + " SelectedCluster " +
                 std::to_string(fragment->SelectedCluster) + " is invalid");
    }
  }

  // Back pointers are compared by address, so an equal id on another object does not satisfy the
  // check.
  void CheckPlacement(const TNode& node, const TFragment& fragment) {
    if (fragment.Node() != &node)
      Report("fragment " + Name(fragment) + " is held by node " + Name(node) +
             " but names another node");
    for (const auto& cluster : fragment.Clusters())
      if (cluster->Fragment() != &fragment)
        Report("cluster " + std::to_string(cluster->Id) + " of fragment " + Name(fragment) +
               " names another fragment");
  }

  // Builds the group from the fragment and its Replicas list, then compares the members with each
  // other. The first loop returns at once on a bad list, since the later steps follow each pointer
  // and rely on the group's size.
  void CheckGroup(const TFragment& fragment) {
    std::vector<const TFragment*> group{&fragment};
    for (const TFragment* copy : fragment.Replicas()) {
      if (copy == &fragment) {
        Report("fragment " + Name(fragment) + " lists itself as a copy");
        return;
      }
      // This lookup uses the address alone and must come before anything reads the copy, which may
      // already be destroyed. That is also why the message does not name it.
      if (Live.count(copy) == 0) {
        Report("fragment " + Name(fragment) + " lists a copy that is on no node");
        return;
      }
      // A repeated entry would inflate the group: a list of B and B would count as three members
      // and spoil the size comparison below.
      if (std::find(group.begin(), group.end(), copy) != group.end()) {
        Report("fragment " + Name(fragment) + " lists copy " + Name(*copy) + " twice");
        return;
      }
      group.push_back(copy);
    }
    // The group is checked once, from the copy that comes first in node order.
    for (const TFragment* copy : group)
      if (Visited.count(copy) != 0) return;
    // A list rejected above has returned before this point, so its members are not marked and can
    // still be examined from another copy.
    for (const TFragment* copy : group) Visited.insert(copy);

    // More than one primary is reported; a group of replicas without a primary is accepted.
    int primaries = 0;
    for (const TFragment* copy : group) {
      if (!copy->IsReplica) ++primaries;
      if (copy->Id != fragment.Id)
        Report("copies " + Name(fragment) + " and " + Name(*copy) + " carry different ids");
      // The 1 stands for the copy itself, which its own list leaves out: in a group of three, each
      // list holds two.
      if (copy->Replicas().size() + 1 != group.size())
        Report("copy " + Name(*copy) + " lists " + std::to_string(copy->Replicas().size()) +
               " copies in a group of " + std::to_string(group.size()));
      for (const TFragment* other : group) {
        if (other == copy) continue;
        if (std::count(copy->Replicas().begin(), copy->Replicas().end(), other) != 1)
          Report("copy " + Name(*copy) + " does not list " + Name(*other) + " exactly once");
      }
      // Comparing each member with the same fragment is enough, as two lists equal to a third are
      // equal to each other.
      if (!SameClusters(fragment, *copy))
        Report("copies " + Name(fragment) + " and " + Name(*copy) + " hold different clusters");
    }
    if (primaries > 1)
      Report("the copies of fragment " + std::to_string(fragment.Id) + " have " +
             std::to_string(primaries) + " primaries");
    if (group.size() > 1) CheckDemandOnOneCopy(group);
  }

  // Ids must match position by position, so {1, 2} and {2, 1} count as different. The demand check
  // relies on this when it pairs clusters by index.
  static bool SameClusters(const TFragment& a, const TFragment& b) {
    if (a.Clusters().size() != b.Clusters().size()) return false;
    for (std::size_t k = 0; k < a.Clusters().size(); ++k)
      if (a.Clusters()[k]->Id != b.Clusters()[k]->Id) return false;
    return true;
  }

  void CheckDemandOnOneCopy(const std::vector<const TFragment*>& group) {
    const int n = std::min(Network.NodeCount(), TNetwork::MaxNodes);
    std::size_t clusters = group.front()->Clusters().size();
    // Copies with different cluster counts were reported but not skipped, so the loop stops at the
    // shortest list. Counts of 4 and 3 compare clusters 0 to 2.
    for (const TFragment* copy : group) clusters = std::min(clusters, copy->Clusters().size());
    for (std::size_t k = 0; k < clusters; ++k) {
      for (int i = 0; i < n; ++i) {
        // Demands of 30, 0 and 0 on three copies give one holder and pass; 30, 10 and 0 give two
        // and are reported.
        int holders = 0;
        for (const TFragment* copy : group)
          if (copy->Clusters()[k]->Demand()[static_cast<std::size_t>(i)] != 0) ++holders;
        if (holders > 1)
          Report("demand of node index " + std::to_string(i) + " on cluster " +
                 std::to_string(group.front()->Clusters()[k]->Id) + " sits on " +
                 std::to_string(holders) + " copies of fragment " +
                 std::to_string(group.front()->Id));
      }
    }
  }

  const TNetwork& Network;
  std::set<const TFragment*> Live;
  std::set<const TFragment*> Visited;
  std::vector<std::string> Problems;
};

}  // namespace

std::vector<std::string> CheckModelInvariants(const TNetwork& network) {
  return TInvariantChecker(network).Check();
}

std::vector<std::string> CheckModelInvariants(const TSimulation& simulation) {
  // Without a network there is nothing to measure the indices against, so none of them is checked.
  if (!simulation.Network) return {};
  std::vector<std::string> problems = CheckModelInvariants(*simulation.Network);
  const TNetwork& network = *simulation.Network;
  const auto report = [&problems](const char* name, int index) {
    problems.push_back(std::string("window ") + name + " " + std::to_string(index) + " is invalid");
  };
  if (!TInvariantChecker::ValidIndex(simulation.SelectedLinkIndex, network.Links().size()))
    report("SelectedLinkIndex", simulation.SelectedLinkIndex);
  if (!TInvariantChecker::ValidIndex(simulation.SelectedNodeIndex, network.Nodes().size()))
    report("SelectedNodeIndex", simulation.SelectedNodeIndex);
  const TNode* node = simulation.SelectedNode();
  // With no selected node the count is 0, so any fragment index other than -1 is reported. The
  // cluster index below depends on the selected fragment in the same way.
  const std::size_t fragments = node != nullptr ? node->Fragments().size() : 0;
  if (!TInvariantChecker::ValidIndex(simulation.SelectedFragmentIndex, fragments))
    report("SelectedFragmentIndex", simulation.SelectedFragmentIndex);
  const TFragment* fragment = simulation.SelectedFragment();
  const std::size_t clusters = fragment != nullptr ? fragment->Clusters().size() : 0;
  if (!TInvariantChecker::ValidIndex(simulation.SelectedClusterIndex, clusters))
    report("SelectedClusterIndex", simulation.SelectedClusterIndex);
  return problems;
}
