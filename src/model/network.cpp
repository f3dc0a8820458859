/*
 * Holds the nodes and links of a simulated network and keeps the two lists consistent while
 * elements are added, removed, restored from a design or torn down. A node's position in its list
 * is its index into the delay and route tables, so changes to the node list move the routing
 * stamp, which tells holders of remembered figures that those are out of date. Elements leave by
 * being moved out of their list first and destroyed second. Restored elements are made detached,
 * filled by the caller and only then appended, without the recomputation that AddLink triggers.
 */
#include "model/network.h"

#include <algorithm>

namespace {

struct TDefaultNode {
  int X, Y, Processors, StorageCapacity, ProcessorCapacity;
};

struct TDefaultLink {
  int NodeA, NodeB, Type, Delay, Capacity;  // ends as node ids
};

constexpr TDefaultNode DefaultNodes[] = {
    {35, 45, 1, 90, 90},   {110, 45, 4, 70, 70},    {185, 45, 16, 80, 80},
    {35, 125, 64, 65, 65}, {110, 125, 256, 80, 80}, {185, 125, 1024, 95, 95},
};

// With these delays node 3 reaches node 5 directly in 15, not through node 6 in 10 + 10 = 20.
constexpr TDefaultLink DefaultLinks[] = {
    {1, 2, TLink::LAN, 10, 30}, {2, 3, TLink::WAN, 50, 90}, {3, 6, TLink::LAN, 10, 30},
    {6, 5, TLink::LAN, 10, 30}, {5, 4, TLink::WAN, 50, 90}, {3, 5, TLink::LAN, 15, 30},
};

}  // namespace

TNetwork::TNetwork(const TSimulationSettings& settings, TRandom& random,
                   std::shared_ptr<const TDecisionModelFactory> decisionModels, TContent content,
                   TRecomputation recomputation)
    : Settings(&settings),
      RandomSource(&random),
      FRecomputation(recomputation),
      FDecisionModels(std::move(decisionModels)) {
  // Zero is a valid node index, so an empty route has to be written as -1, which ends a route
  // wherever it stands.
  for (auto& row : FPathNodes)
    for (auto& route : row) route.fill(-1);
  for (int i = 0; i < MaxNodes; ++i)
    for (int j = 0; j < MaxNodes; ++j) FDelay[i][j] = i == j ? 0 : Unreachable;
  SelectedNode = -1;
  SelectedLink = -1;
  DeselectAll();
  if (content == TContent::DefaultNetwork) BuildDefaultNetwork();
  PathInfoMode = 0;
}

// Emptying the lists in the destructor body lets the elements' own destructors run while the
// network's other members are still alive.
TNetwork::~TNetwork() {
  DestroyAll();
}

void TNetwork::BuildDefaultNetwork() {
  // AddNode cannot return null here: the network is empty and six presets stay below MaxNodes.
  for (const TDefaultNode& preset : DefaultNodes) {
    TNode* node = AddNode(preset.X, preset.Y);
    node->SetProcessors(preset.Processors);
    node->SetStorageCapacity(preset.StorageCapacity);
    node->SetProcessorCapacity(preset.ProcessorCapacity);
  }
  for (const TDefaultLink& preset : DefaultLinks) {
    TLink* link = AddLink(FindNode(preset.NodeA), FindNode(preset.NodeB));
    link->SetType(preset.Type);
    link->SetDelay(preset.Delay);
    link->SetCapacity(preset.Capacity);
  }
  // AddLink refreshed connectivity before the link got its preset type, delay and capacity, so the
  // nodes are brought up to date once more now that the values are final.
  for (auto& node : FNodes) {
    node->UpdateConnectivity();
    node->UpdateCapacity();
    node->UpdateUtilization();
  }
}

// Links go first (their destructors detach them from living nodes); each node is taken out of
// the list before it is destroyed, so whatever its fragments' destructors recompute sees a
// consistent network.
void TNetwork::DestroyAll() {
  while (!FLinks.empty()) {
    std::unique_ptr<TLink> link = std::move(FLinks.back());
    FLinks.pop_back();
    link.reset();
  }
  while (!FNodes.empty()) {
    std::unique_ptr<TNode> node = std::move(FNodes.back());
    FNodes.pop_back();
    // The stamp moves before the node dies, so a recomputation started by its fragments'
    // destructors cannot reuse figures found with the longer list.
    RoutingChanged();
    node.reset();
  }
}

TNode* TNetwork::AddNode(int x, int y) {
  // Every per-node table has room for MaxNodes nodes only.
  if (static_cast<int>(FNodes.size()) >= MaxNodes) return nullptr;
  // The node is constructed before the list grows, so during its constructor NodeIndex does not
  // find it yet.
  FNodes.push_back(std::make_unique<TNode>(this, x, y, TNetworkMembership{}));
  RoutingChanged();
  TNode* node = FNodes.back().get();
  DeselectAll();
  return node;
}

TLink* TNetwork::AddLink(TNode* a, TNode* b) {
  FLinks.push_back(std::make_unique<TLink>(this, a, b, TNetworkMembership{}));
  TLink* link = FLinks.back().get();
  DeselectAll();
  for (auto& node : FNodes) node->UpdateConnectivity();
  return link;
}

void TNetwork::RemoveNode(int index) {
  TNode* node = NodeAt(index);
  if (node == nullptr) return;
  // Each pass must shorten the node's own list, through the link's destructor or DetachLink; the
  // loop ends only because of that.
  while (!node->Links().empty()) {
    const int linkIndex = LinkIndex(node->Links().front());
    if (linkIndex < 0) {
      // A link that the network does not own: only detach it.
      node->DetachLink(node->Links().front());
      continue;
    }
    std::unique_ptr<TLink> link = std::move(FLinks[linkIndex]);
    FLinks.erase(FLinks.begin() + linkIndex);
    link.reset();
  }
  std::unique_ptr<TNode> removed = std::move(FNodes[index]);
  FNodes.erase(FNodes.begin() + index);
  // Later nodes move down one place: after removing index 2 of six, the nodes at 3, 4 and 5 are at
  // 2, 3 and 4.
  RoutingChanged();
  DeselectAll();
  removed.reset();
  for (auto& other : FNodes) other->UpdateConnectivity();
}

void TNetwork::RemoveLink(int index) {
  if (index < 0 || index >= static_cast<int>(FLinks.size())) return;
  std::unique_ptr<TLink> link = std::move(FLinks[index]);
  FLinks.erase(FLinks.begin() + index);
  if (index == SelectedLink) SelectedLink = -1;
  link.reset();
  for (auto& node : FNodes) node->UpdateConnectivity();
}

TNode* TNetwork::FindNode(int id) const {
  for (const auto& node : FNodes)
    if (node->Id == id) return node.get();
  return nullptr;
}

bool TNetwork::IsEmpty() const {
  return FNodes.empty() && FLinks.empty();
}

void TNetwork::Clear() {
  DestroyAll();
  ResponseHistory.clear();
  ResourceHistory.clear();
  DeselectAll();
}

void TNetwork::DeselectAll() {
  for (auto& node : FNodes) node->Deselect();
  SelectedNode = -1;
  for (auto& link : FLinks) link->Deselect();
  SelectedLink = -1;
}

// An index that names no existing node or link counts as no selection.
bool TNetwork::HasSelection() const {
  const bool nodeSelected = NodeAt(SelectedNode) != nullptr;
  const bool linkSelected = SelectedLink >= 0 && SelectedLink < static_cast<int>(FLinks.size());
  return nodeSelected || linkSelected;
}

int TNetwork::SearchNodeIndex(const TNode* node) const {
  if (node == nullptr) return -1;
  for (std::size_t i = 0; i < FNodes.size(); ++i) {
    if (FNodes[i].get() == node) {
      // Only a successful search writes the hint; an outdated one does no harm, because NodeIndex
      // checks it against the list before using it.
      node->IndexHint = static_cast<int>(i);
      return static_cast<int>(i);
    }
  }
  return -1;
}

int TNetwork::LinkIndex(const TLink* link) const {
  if (link == nullptr) return -1;
  // After the first of three links is removed, the last one's hint 2 fails the range check, the
  // search finds it at 1, and the hint becomes 1.
  const int hint = link->IndexHint;
  if (hint >= 0 && hint < static_cast<int>(FLinks.size()) && FLinks[hint].get() == link)
    return hint;
  for (std::size_t i = 0; i < FLinks.size(); ++i) {
    if (FLinks[i].get() == link) {
      link->IndexHint = static_cast<int>(i);
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::unique_ptr<TNode> TNetwork::MakeRestoredNode(int x, int y) {
  // A node made without a network starts with fragments of its own; they are replaced.
  auto node = std::make_unique<TNode>(nullptr, x, y, TNetworkMembership{});
  // This comes before JoinNetwork, so the initial fragments go while the node belongs to no
  // network.
  node->RemoveAllFragments();
  node->JoinNetwork(this, {});
  return node;
}

// The order of these calls fixes the node indices, which must match those that RestoreRoute and
// RestoreDelay are given.
void TNetwork::RestoreNode(std::unique_ptr<TNode> node) {
  FNodes.push_back(std::move(node));
  RoutingChanged();
}

std::unique_ptr<TLink> TNetwork::MakeRestoredLink() {
  // Made without a network or ends, a link draws nothing and attaches nowhere.
  auto link = std::make_unique<TLink>(nullptr, nullptr, nullptr, TNetworkMembership{});
  link->JoinNetwork(this, {});
  return link;
}

void TNetwork::RestoreLink(std::unique_ptr<TLink> link) {
  // The routing stamp stays as it is: appending a link changes neither the delay table nor any
  // node's index.
  FLinks.push_back(std::move(link));
}
