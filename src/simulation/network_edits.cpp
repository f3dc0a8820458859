/*
 * Carries out edits on a simulation's network and then adjusts the selection, so that it does not
 * point at something removed. Deletion first settles what is to go and then acts on that one
 * level. Adding fragments first works out the tightest of three limits and stays within it. The
 * return values tell the caller what was done or what stood in the way.
 */
#include "simulation/network_edits.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/selection.h"
#include "simulation/simulation.h"

// The order of the tests matters: a selected cluster lies in a selected fragment, as
// DeleteSelection relies on, so testing the outer levels first would delete more than the cluster.
TDeletion DeletionOf(const TSimulation& simulation) {
  if (simulation.SelectedCluster() != nullptr) return TDeletion::Cluster;
  if (simulation.SelectedFragment() != nullptr) return TDeletion::Fragment;
  if (simulation.SelectedNode() != nullptr) return TDeletion::Node;
  if (simulation.SelectedLink() != nullptr) return TDeletion::Link;
  return TDeletion::None;
}

TDeletion DeleteSelection(TSimulation& simulation) {
  if (!simulation.Network) return TDeletion::None;
  TNetwork& network = *simulation.Network;
  const TDeletion deletion = DeletionOf(simulation);
  switch (deletion) {
    case TDeletion::Cluster: {
      TFragment* fragment = simulation.SelectedFragment();
      fragment->RemoveCluster(simulation.SelectedClusterIndex);
      if (!fragment->Clusters().empty()) {
        DeselectClusters(simulation, *fragment);
      } else {
        // The last cluster is gone, so the fragment goes too, and the whole selection is cleared
        // because its fragment no longer exists.
        fragment->Node()->RemoveFragment(fragment, true);
        ClearSelection(simulation);
      }
      break;
    }
    case TDeletion::Fragment: {
      TFragment* fragment = simulation.SelectedFragment();
      // Fetched before the removal: the node owns its fragments, so the fragment cannot be asked
      // for its node afterwards.
      TNode* node = fragment->Node();
      node->RemoveFragment(fragment, true);
      DeselectFragments(simulation, *node);
      break;
    }
    case TDeletion::Node:
      network.RemoveNode(simulation.SelectedNodeIndex);
      ClearSelection(simulation);
      break;
    case TDeletion::Link:
      network.RemoveLink(simulation.SelectedLinkIndex);
      ClearSelection(simulation);
      break;
    case TDeletion::None:
      break;
  }
  return deletion;
}

bool CanAddNode(const TSimulation& simulation) {
  // Compares the id counter, not the number of nodes present.
  return simulation.Network && simulation.Network->NodeIdCounter < TNetwork::MaxNodes;
}

TNode* AddNode(TSimulation& simulation) {
  if (!CanAddNode(simulation)) return nullptr;
  TNode* node = simulation.Network->AddNode(100, 100);
  ClearSelection(simulation);
  return node;
}

TLink* AddLink(TNetwork& network, const TNewLink& choice) {
  TNode* a = network.NodeAt(choice.NodeAIndex);
  TNode* b = network.NodeAt(choice.NodeBIndex);
  if (a == nullptr || b == nullptr || a == b) return nullptr;
  TLink* link = network.AddLink(a, b);
  // The new link has already drawn a type and delay from the network's generator; the choice
  // replaces them.
  link->SetType(choice.Type);
  link->SetDelay(choice.Delay);
  link->SetCapacity(choice.Capacity);
  return link;
}

namespace {

// A node's own fragments take the ids node id * 10 + 0..9.
constexpr int FragmentIdsPerNode = 10;

int ClustersIn(const TNetwork& network) {
  std::size_t clusters = 0;
  for (const auto& node : network.Nodes()) {
    for (const auto& fragment : node->Fragments()) clusters += fragment->Clusters().size();
  }
  return static_cast<int>(clusters);
}

}  // namespace

// Starts with the ids left and lets a later limit take over only when it is strictly smaller, so a
// tie names the earlier one. With FragmentCounter at 7 there are 3 ids left; 10 fragments on a
// node that may hold 12 leave 2, so the limit becomes FragmentsOnNode. Counts already beyond a
// limit give room 0, not a negative number.
TFragmentRoom FragmentRoom(const TNode& node, const TDesignCapacity& capacity) {
  TFragmentRoom room{std::max(0, FragmentIdsPerNode - node.FragmentCounter), TFragmentLimit::Ids};
  const int onNode =
      std::max(0, capacity.FragmentsPerNode - static_cast<int>(node.Fragments().size()));
  if (onNode < room.Count) room = {onNode, TFragmentLimit::FragmentsOnNode};
  if (node.Network() != nullptr) {
    // The division rounds down, so a fragment counts only when all its initial clusters fit.
    const int clusters =
        std::max(0, capacity.Clusters - ClustersIn(*node.Network())) / TFragment::InitialClusters;
    if (clusters < room.Count) room = {clusters, TFragmentLimit::ClustersInNetwork};
  }
  return room;
}

TFragmentRoom AddFragments(TNode& node, int count, const TDesignCapacity& capacity) {
  const TFragmentRoom room = FragmentRoom(node, capacity);
  // A negative count makes nothing. The clamp needs an upper bound of at least 0, which
  // FragmentRoom ensures.
  const int made = std::clamp(count, 0, room.Count);
  for (int i = 0; i < made; ++i) node.AddFragment(std::make_unique<TFragment>(&node));
  node.UpdateUtilization();
  return {made, made < count ? room.Limit : TFragmentLimit::None};
}

void ClearNetwork(TSimulation& simulation) {
  if (!simulation.Network) return;
  simulation.Network->Clear();
  ClearSelection(simulation);
}

bool ChangeDemand(TSimulation& simulation, int i, int demand, int updateLevel) {
  TCluster* cluster = simulation.SelectedCluster();
  if (cluster == nullptr) return false;
  // An index outside the network skips only this write; the cluster is still recomputed and
  // marked, and the answer is still true.
  if (i >= 0 && i < simulation.Network->NodeCount()) {
    cluster->SetDemand(i, demand, updateLevel);
  }
  cluster->UpdateDemand();
  MarkSelectedCluster(simulation);
  return true;
}
