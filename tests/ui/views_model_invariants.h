/*
 * Walks a simulation's network and returns a line of text for each rule found broken. It first
 * collects the addresses of the nodes, links and fragments the network holds, then checks the
 * pointers between them against these sets, so that a stray pointer is reported instead of
 * followed. The window's selection comes last, through the simulation's own lookups. A broken rule
 * does not end the walk, so one call can return several lines.
 */
#pragma once

// The model's structural invariants after any sequence of user actions: every link sits in the
// network and at both its ends, every fragment names its node, every cluster its fragment,
// the copies of a fragment form one complete group with at most one primary, primaries own
// their decision models, and the window's selection names existing elements or nothing.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "decisions/fuzzy_decisions.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "simulation/simulation.h"

// An empty list when everything holds, else one line per broken rule.
inline std::vector<std::string> BrokenInvariants(const TSimulation& simulation) {
  std::vector<std::string> broken;
  // Only records the message and lets the walk go on, so code that follows a pointer must test it
  // again itself.
  auto check = [&](bool holds, const std::string& what) {
    if (!holds) broken.push_back(what);
  };
  const TNetwork* network = simulation.Network.get();
  // Without a network the list is empty, and the selection indices are not looked at.
  if (network == nullptr) return broken;
  const int nodeCount = static_cast<int>(network->Nodes().size());
  check(nodeCount <= TNetwork::MaxNodes, "more than nine nodes");

  std::set<const TNode*> nodes;
  for (const auto& node : network->Nodes()) nodes.insert(node.get());
  std::set<const TLink*> links;
  for (const auto& link : network->Links()) links.insert(link.get());
  // All nodes are gone through before any check, because the copies of a fragment may sit on nodes
  // that come later in the list.
  std::set<const TFragment*> fragments;
  for (const auto& node : network->Nodes()) {
    for (const auto& fragment : node->Fragments()) fragments.insert(fragment.get());
  }

  for (const auto& link : network->Links()) {
    const std::string name = "link " + std::to_string(link->Id);
    check(link->Network() == network, name + " names another network");
    for (const TNode* end : {link->NodeA(), link->NodeB()}) {
      check(end != nullptr && nodes.count(end) == 1, name + " has an end outside the network");
      // The end is followed only once it is known to be one of the network's nodes.
      if (end != nullptr && nodes.count(end) == 1) {
        check(std::count(end->Links().begin(), end->Links().end(), link.get()) >= 1,
              name + " is missing at its end node " + std::to_string(end->Id));
      }
    }
    check(link->NodeA() != link->NodeB(), name + " joins a node to itself");
  }
  for (const auto& node : network->Nodes()) {
    const std::string name = "node " + std::to_string(node->Id);
    check(node->Network() == network, name + " names another network");
    for (const TLink* link : node->Links()) {
      check(links.count(link) == 1, name + " lists a link outside the network");
      if (links.count(link) == 1) {
        check(link->NodeA() == node.get() || link->NodeB() == node.get(),
              name + " lists a link that does not end there");
      }
    }
    for (const auto& fragment : node->Fragments()) {
      const std::string fname = "fragment " + std::to_string(fragment->Id);
      check(fragment->Node() == node.get(), fname + " names another node");
      // Compares two truth values: a primary must have a model and a replica must have none. The
      // same holds for the replication model below.
      check(fragment->IsReplica == (MigrationModel(*fragment) == nullptr),
            fname + ": decision models do not match its role");
      check(fragment->IsReplica == (ReplicationModel(*fragment) == nullptr),
            fname + ": decision models do not match its role");
      for (const auto& cluster : fragment->Clusters()) {
        check(cluster->Fragment() == fragment.get(), fname + " holds a cluster of another one");
      }
      // The count starts with the fragment itself, since its own list must not contain it.
      int primaries = fragment->IsReplica ? 0 : 1;
      for (const TFragment* copy : fragment->Replicas()) {
        check(copy != fragment.get(), fname + " lists itself as a copy");
        check(fragments.count(copy) == 1, fname + " lists a copy that is not in the network");
        // A stray copy must not be dereferenced, and the fragment itself would be counted twice.
        if (fragments.count(copy) != 1 || copy == fragment.get()) continue;
        primaries += copy->IsReplica ? 0 : 1;
        // Each fragment takes its turn in the outer loop, so comparing pairs covers the whole
        // group. If A lists B and C but B lists only A, the sizes 2 and 1 differ.
        check(copy->Replicas().size() == fragment->Replicas().size(),
              fname + ": its copies list groups of other sizes");
        check(std::count(copy->Replicas().begin(), copy->Replicas().end(), fragment.get()) == 1,
              fname + " is missing from a copy's list");
        check(copy->Clusters().size() == fragment->Clusters().size(),
              fname + ": copies with different numbers of clusters");
      }
      // No primary at all is allowed: a group may consist of replicas only.
      check(primaries <= 1, fname + ": a group with two primaries");
    }
  }

  const TNode* selectedNode = simulation.SelectedNode();
  // An index of -1 means no selection and passes. Any other value must lead to an existing
  // element, here and in the three checks below.
  check(simulation.SelectedNodeIndex == -1 || selectedNode != nullptr,
        "selected node index names no node");
  check(simulation.SelectedLinkIndex == -1 || simulation.SelectedLink() != nullptr,
        "selected link index names no link");
  check(simulation.SelectedFragmentIndex == -1 || simulation.SelectedFragment() != nullptr,
        "selected fragment index names no fragment");
  check(simulation.SelectedClusterIndex == -1 || simulation.SelectedCluster() != nullptr,
        "selected cluster index names no cluster");
  return broken;
}
