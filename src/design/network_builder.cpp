/*
 * Turns saved design data into live model objects in passes, because the data refers to elements
 * by id or position where the model holds pointers. Nodes come first with their fragments and
 * clusters, then links, which need the pointers of both end nodes, then the links attached to each
 * node and the lists of fragment copies, and last the delay and route of each pair of nodes. Two
 * maps from id to pointer, filled as elements enter the network, serve the later passes. An id
 * missing from them throws std::out_of_range.
 */
#include "design/network_builder.h"

#include <map>
#include <utility>

#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "design/decision_models.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"

namespace {

// The cluster is returned unattached; RestoreFragment passes it on to its fragment. Demand and
// update level go in together through one call, and the size through its setter.
std::unique_ptr<TCluster> BuildCluster(const TDesignCluster& design) {
  auto cluster = std::make_unique<TCluster>(nullptr);
  cluster->RestoreDemand(design.Demand, design.UpdateLevel);
  cluster->UpdatePercent = design.UpdatePercent;
  cluster->Id = design.Id;
  cluster->X = design.X;
  cluster->Y = design.Y;
  cluster->SetSize(design.Size);
  cluster->AverageDemand = design.AverageDemand;
  cluster->Colour = design.Colour;
  cluster->Selected = design.Selected;
  cluster->SelectionColour = design.SelectionColour;
  return cluster;
}

// Places the fragment on `node` before its clusters arrive, as it was saved.
void RestoreFragment(const TDesignFragment& design, TNode* node) {
  // A fragment made without a node starts with clusters of its own; they are replaced.
  node->RestoreFragment(std::make_unique<TFragment>(nullptr));
  // The node owns the fragment from here on. Taking the last entry relies on RestoreFragment
  // having added the new one at the end.
  TFragment* fragment = node->Fragments().back().get();
  fragment->ClearClusters();
  // The loop further down appends, so entries left from the constructor would end up in front of
  // the saved ones.
  fragment->DemandEntries.clear();
  fragment->ClusterCounter = design.ClusterCounter;
  fragment->SplitCounter = design.SplitCounter;
  fragment->AverageDemand = design.AverageDemand;
  fragment->AverageUpdate = design.AverageUpdate;
  fragment->UpdateRatio = design.UpdateRatio;
  fragment->RestoreNodeDemand(design.NodeDemand);
  fragment->NodeUpdate = design.NodeUpdate;
  fragment->NodeUpdateRatio = design.NodeUpdateRatio;
  fragment->NodeDemandSum = design.NodeDemandSum;
  fragment->NodeUpdateSum = design.NodeUpdateSum;
  fragment->NodeResponseTime = design.NodeResponseTime;
  fragment->AverageResponseTime = design.AverageResponseTime;
  fragment->Id = design.Id;
  fragment->OffsetX = design.OffsetX;
  fragment->OffsetY = design.OffsetY;
  fragment->Colour = design.Colour;
  fragment->Selected = design.Selected;
  fragment->SelectionColour = design.SelectionColour;
  fragment->SelectedCluster = design.SelectedCluster;
  fragment->IsReplica = design.IsReplica;
  fragment->SelfOrganizing = design.SelfOrganizing;
  for (const TDesignCluster& cluster : design.Clusters) {
    fragment->RestoreCluster(BuildCluster(cluster));
  }
  // Has to follow the loop above, because the size is worked out from the clusters the fragment
  // now holds.
  fragment->UpdateSize();
  for (const TDesignDemandEntry& entry : design.DemandEntries) {
    fragment->DemandEntries.push_back({entry.NodeId, entry.Demand, entry.UpdateRatio});
  }
  // Both models must be present to be applied; a fragment saved with only one of them takes the
  // other branch, like one with none.
  if (design.MigrationModel && design.ReplicationModel) {
    TDesignDecisionModels::Apply(*fragment, *design.MigrationModel, *design.ReplicationModel);
  } else {
    // A replica decides nothing and has no decision models.
    fragment->ReplaceDecisions(nullptr);
  }
}

// The network makes the node but does not hold it yet: Build adds it with RestoreNode. Its
// fragments are in place by then, while their copy lists wait until all nodes exist.
std::unique_ptr<TNode> BuildNode(const TDesignNode& design, TNetwork* network) {
  std::unique_ptr<TNode> node = network->MakeRestoredNode(design.X, design.Y);
  node->FragmentCounter = design.FragmentCounter;
  node->BoxLeft = design.BoxLeft;
  node->BoxTop = design.BoxTop;
  node->Id = design.Id;
  node->Processors = design.Processors;
  node->SetProcessorCapacity(design.ProcessorCapacity);
  node->ProcessorUtilization = design.ProcessorUtilization;
  node->SetStorageCapacity(design.StorageCapacity);
  node->StorageUtilization = design.StorageUtilization;
  node->Capacity = design.Capacity;
  // Follows from the capacity instead of being read from the design: a capacity of 200 gives a
  // radius of 50.
  node->Radius = design.Capacity / 4;
  node->Utilization = design.Utilization;
  node->Colour = design.Colour;
  node->Selected = design.Selected;
  node->SelectionColour = design.SelectionColour;
  node->SelectedFragment = design.SelectedFragment;
  node->Connectivity = design.Connectivity;
  for (const TDesignFragment& fragment : design.Fragments) {
    RestoreFragment(fragment, node.get());
  }
  return node;
}

// The caller has already looked up both end nodes, so they must have been built before. Restore
// sets the ends together with both delays.
std::unique_ptr<TLink> BuildLink(const TDesignLink& design, TNetwork* network, TNode* a, TNode* b) {
  std::unique_ptr<TLink> link = network->MakeRestoredLink();
  link->Id = design.Id;
  link->Type = design.Type;
  link->SetCapacity(design.Capacity);
  link->Utilization = design.Utilization;
  link->Colour = design.Colour;
  link->Selected = design.Selected;
  link->SelectionColour = design.SelectionColour;
  link->Restore(a, b, design.Delay, design.BaseDelay);
  return link;
}

}  // namespace

// Expects consistent data: Delay, PathNodes and PathLinks are indexed by node position with no
// bounds check, so each needs a row and a column for every node.
std::unique_ptr<TNetwork> TDesignNetworkBuilder::Build(
    const TDesignNetwork& design, const TSimulationSettings& settings, TRandom& random,
    std::shared_ptr<const TDecisionModelFactory> decisionModels) {
  auto network = std::make_unique<TNetwork>(settings, random, std::move(decisionModels),
                                            TNetwork::TContent::Empty);
  network->PathInfoMode = design.PathInfoMode;
  network->NodeIdCounter = design.NodeIdCounter;
  network->LinkIdCounter = design.LinkIdCounter;
  network->ResponseHistory = design.ResponseHistory;
  network->FastestResponse = design.FastestResponse;
  network->SlowestResponse = design.SlowestResponse;
  network->ResourceHistory = design.ResourceHistory;
  network->MinimumUsage = design.MinimumUsage;
  network->MaximumUsage = design.MaximumUsage;

  std::map<int, TNode*> nodes;
  for (const TDesignNode& node : design.Nodes) {
    network->RestoreNode(BuildNode(node, network.get()));
    // The map keeps a plain pointer to the node just added, which the network owns. If an id
    // occurred twice, the later node would replace the earlier one here.
    nodes[node.Id] = network->Nodes().back().get();
  }
  std::map<int, TLink*> links;
  for (const TDesignLink& link : design.Links) {
    network->RestoreLink(
        BuildLink(link, network.get(), nodes.at(link.NodeAId), nodes.at(link.NodeBId)));
    links[link.Id] = network->Links().back().get();
  }
  // Nodes were added in the design's order, so position i means the same node in the design and in
  // the network. The same holds for fragment position p within a node.
  for (std::size_t i = 0; i < design.Nodes.size(); ++i) {
    TNode& node = *network->Nodes()[i];
    for (const int id : design.Nodes[i].LinkIds) node.AttachLink(links.at(id));
    // Copies list each other; every copy exists now.
    for (std::size_t p = 0; p < design.Nodes[i].Fragments.size(); ++p) {
      std::vector<TFragment*> copies;
      // A place with NodeId 7 and Position 2 means the third fragment of node 7. Both lookups use
      // at(), so a place that does not exist throws instead of giving a stray pointer.
      for (const TDesignFragmentPlace& place : design.Nodes[i].Fragments[p].Copies) {
        TNode* holder = nodes.at(place.NodeId);
        copies.push_back(holder->Fragments().at(place.Position).get());
      }
      node.Fragments()[p]->RestoreCopies(std::move(copies));
    }
  }

  const std::size_t n = design.Nodes.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      network->RestoreDelay(static_cast<int>(i), static_cast<int>(j), design.Delay[i][j]);
      std::array<int, TNetwork::MaxNodes> route;
      // Places past the end of the saved route stay -1, the mark at which the writer stops: a
      // saved route of 0, 2, 5 becomes 0, 2, 5, -1 and so on. The loop below writes by index, so a
      // route may have at most TNetwork::MaxNodes entries.
      route.fill(-1);
      for (std::size_t k = 0; k < design.PathNodes[i][j].size(); ++k) {
        route[k] = design.PathNodes[i][j][k];
      }
      std::vector<TLink*> routeLinks;
      // Route links are saved by id and have to become pointers, while the node entries above stay
      // plain numbers.
      for (const int id : design.PathLinks[i][j]) routeLinks.push_back(links.at(id));
      network->RestoreRoute(static_cast<int>(i), static_cast<int>(j), route, routeLinks);
    }
  }
  network->SelectedNode = design.SelectedNode;
  network->SelectedLink = design.SelectedLink;
  return network;
}

// Takes the histories out first, so that the shared code copies two empty lists, and puts them
// into the finished network afterwards.
std::unique_ptr<TNetwork> TDesignNetworkBuilder::Build(
    TDesignNetwork&& design, const TSimulationSettings& settings, TRandom& random,
    std::shared_ptr<const TDecisionModelFactory> decisionModels) {
  std::vector<int> response = std::move(design.ResponseHistory);
  std::vector<int> resource = std::move(design.ResourceHistory);
  // A moved-from vector has no guaranteed content, so both are emptied explicitly before the
  // copying overload reads them.
  design.ResponseHistory.clear();
  design.ResourceHistory.clear();
  // The const view selects the copying overload, so this call does not come back to this one.
  std::unique_ptr<TNetwork> network =
      Build(std::as_const(design), settings, random, std::move(decisionModels));
  network->ResponseHistory = std::move(response);
  network->ResourceHistory = std::move(resource);
  return network;
}
