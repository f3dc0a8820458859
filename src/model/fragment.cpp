#include "model/fragment.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "model/colour_ramps.h"
#include "model/network.h"
#include "model/node.h"
#include "model/settings.h"
#include "model/truncated_sums.h"
#include "model/wrapping_id.h"

TFragment::TFragment(TNode* node) : FNode(node) {
  ClusterCounter = 0;
  SplitCounter = 0;
  if (TNetwork* network = Network()) ReplaceDecisions(network->MakeDecisions(*this));
  if (FNode != nullptr) Id = ChildId(FNode->Id, TakeNext(FNode->FragmentCounter));
  Selected = false;
  SelectedCluster = -1;
  for (int i = 0; i < InitialClusters; ++i) AddCluster(std::make_unique<TCluster>(this));
  Deselect();
  DeselectClusters();
  UpdateSize();
  FNodeDemand.fill(0);
  NodeUpdateRatio.fill(0);
  NodeDemandSum.fill(0);
  UpdateRatio = 0;
  UpdateStatistics();
  IsReplica = false;
  SelfOrganizing = false;
}

TFragment::TFragment(const TFragment& primary)
    : ClusterCounter(primary.ClusterCounter),
      SplitCounter(primary.SplitCounter),
      FNode(primary.FNode) {
  // A copy has no decision models.
  for (const auto& cluster : primary.Clusters()) {
    FClusters.push_back(std::make_unique<TCluster>(*cluster));
    FClusters.back()->PlaceIn(this, {});
  }
  Id = primary.Id;
  OffsetX = primary.OffsetX;
  OffsetY = primary.OffsetY;
  UpdateSize();
  for (TFragment* copy : primary.Replicas()) {
    FReplicas.push_back(copy);
    copy->FReplicas.push_back(this);
  }
  PlacesChanged();
  FNodeDemand = primary.NodeDemand();
  NodeDemandSum = primary.NodeDemandSum;
  NodeUpdateRatio = primary.NodeUpdateRatio;
  UpdateRatio = primary.UpdateRatio;
  DemandEntries = primary.DemandEntries;
  Selected = primary.Selected;
  IsReplica = primary.IsReplica;
  SelfOrganizing = false;
}

TFragment::~TFragment() {
  TNetwork* network = Memo.Waiting() || FDecisions ? Network() : nullptr;
  if (Memo.Waiting() && network != nullptr)
    network->DerivedFigures().WaitingFragmentDestroyed(*this);
  for (TFragment* copy : FReplicas) {
    auto self = std::find(copy->FReplicas.begin(), copy->FReplicas.end(), this);
    if (self != copy->FReplicas.end()) copy->FReplicas.erase(self);
    copy->PlacesChanged();
  }
  if (!FReplicas.empty()) {
    if (!IsReplica)
      FReplicas.front()->IsReplica = false;  // the primary's own demand is not handed on
    else
      HandDemandToFirstCopy();
  }
  // Clusters go while this fragment is still whole: their destructors deselect them here.
  while (!FClusters.empty()) {
    std::unique_ptr<TCluster> cluster = std::move(FClusters.back());
    FClusters.pop_back();
    cluster.reset();
  }
  DemandEntries.clear();
  FReplicas.clear();
  FNode = nullptr;
  // A primary releases its decision models; a replica has none.
  if (FDecisions && network != nullptr) network->DecisionModelsChanged();
  FDecisions.reset();
}

void TFragment::ReplaceDecisions(std::unique_ptr<TFragmentDecisions> decisions) {
  if (!decisions && !FDecisions) return;
  std::unique_ptr<TFragmentDecisions> previous = std::move(FDecisions);
  FDecisions = std::move(decisions);
  if (TNetwork* network = Network()) FDecisionsStamp = network->DecisionModelsChanged();
}

void TFragment::HandDemandToFirstCopy() {
  TFragment* heir = FReplicas.front();
  const int n = std::max(NodeCount(), heir->NodeCount());
  const std::size_t shared = std::min(FClusters.size(), heir->Clusters().size());
  for (std::size_t k = 0; k < shared; ++k) {
    TCluster& mine = *FClusters[k];
    TCluster& theirs = *heir->Clusters()[k];
    for (int i = 0; i < n; ++i) {
      if (mine.Demand()[i] == 0) continue;
      mine.HandDemandTo(theirs, i);
    }
  }
  heir->UpdateStatistics();
}

void TFragment::AddCluster(std::unique_ptr<TCluster> cluster) {
  if (!cluster) return;
  const int k = static_cast<int>(FClusters.size());
  const int column = k % 10;
  const int row = k / 10;
  cluster->PlaceIn(this, {});
  cluster->SetPosition(column * 35 + 20, row * 35 + 35);
  FClusters.push_back(std::move(cluster));
  PlacesChanged();
  DeselectClusters();
  UpdateSize();
  UpdateStatistics();
}

void TFragment::RestoreCluster(std::unique_ptr<TCluster> cluster) {
  if (!cluster) return;
  cluster->PlaceIn(this, {});
  FClusters.push_back(std::move(cluster));
  PlacesChanged();
}

std::unique_ptr<TCluster> TFragment::RemoveCluster(int index) {
  if (index < 0 || index >= static_cast<int>(FClusters.size())) return nullptr;
  for (int j = static_cast<int>(FClusters.size()) - 1; j > index; --j)
    FClusters[j]->SetPosition(FClusters[j - 1]->X, FClusters[j - 1]->Y);
  std::unique_ptr<TCluster> cluster = std::move(FClusters[index]);
  FClusters.erase(FClusters.begin() + index);
  PlacesChanged();
  if (index == SelectedCluster) SelectedCluster = -1;
  // The cluster no longer belongs here; AddCluster names its next fragment. Without this, a
  // cluster kept after this fragment is gone would reach it from its destructor.
  cluster->PlaceIn(nullptr, {});
  UpdateSize();
  UpdateStatistics();
  return cluster;
}

namespace {

// A node's mean demand over a fragment's clusters, from the sum of their demands.
float MeanDemand(float sum, int clusterCount) {
  return clusterCount > 0 ? static_cast<float>(static_cast<long double>(sum) / clusterCount) : 0.0f;
}

// Demand sums stay whole numbers below 2^24, where float addition is exact in any order, while
// every demand is in 0..100 and a fragment has fewer clusters than this.
constexpr std::size_t ExactSumClusters = (1u << 24) / 100;

bool SumsExactly(const TFragment& fragment) {
  for (const auto& cluster : fragment.Clusters())
    for (const int demand : cluster->Demand())
      if (demand < 0 || demand > 100) return false;
  return true;
}

}  // namespace

// What the clusters of a fragment add up to while a merge moves them one by one.
struct TFragment::TClusterTotals {
  std::array<int, MaxNodes> Demand{};
  int Clusters = 0;
  int Size = 0;

  void Add(const TCluster& cluster, int sign) {
    for (int i = 0; i < MaxNodes; ++i) Demand[i] += sign * cluster.Demand()[i];
    Clusters += sign;
    Size += sign * cluster.Size();
  }
};

// The size and per-node demands UpdateSize and UpdateStatistics would give a fragment with these
// totals, with the link-load inputs they mark as changed.
void TFragment::ShowTotalsToLinkLoads(const TClusterTotals& totals, int n) {
  TNetwork* network = Network();
  const int holder = network->NodeIndex(FNode);
  if (totals.Size / 10 != FSize) network->DerivedFigures().LinkLoadInputsChanged(holder, -1);
  FSize = totals.Size / 10;
  for (int i = 0; i < n; ++i) {
    const float demand = MeanDemand(static_cast<float>(totals.Demand[i]), totals.Clusters);
    if (holder >= 0 && std::memcmp(&demand, &FNodeDemand[i], sizeof(float)) != 0)
      network->DerivedFigures().LinkLoadInputsChanged(holder, i);
    FNodeDemand[i] = demand;
  }
}

void TFragment::TakeClustersOf(TFragment& from) {
  if (from.FClusters.empty() || &from == this) return;
  TNetwork* network = Network();
  const std::size_t moving = from.FClusters.size();
  const bool exact = FClusters.size() + moving < ExactSumClusters && SumsExactly(*this) &&
                     SumsExactly(from) && from.Network() == network;
  if (!exact) {
    while (!from.FClusters.empty()) AddCluster(from.RemoveCluster(0));
    return;
  }
  // One cluster at a time, each fragment's statistics would end with the link loads (unless they
  // wait, see TStatisticsDeferral), and where a link may reach half load each of those
  // computations may change delays and routes for the next: then they run here as they would
  // have, between the moves but the last.
  if (network != nullptr && !network->DerivedFigures().Deferring() &&
      !network->DerivedFigures().KeepsLinksBelowHalfLoad(*this, from)) {
    const int n = NodeCount();
    TClusterTotals giver;
    TClusterTotals taker;
    for (const auto& cluster : from.FClusters) giver.Add(*cluster, 1);
    for (const auto& cluster : FClusters) taker.Add(*cluster, 1);
    for (std::size_t k = 0; k + 1 < moving; ++k) {
      giver.Add(*from.FClusters[k], -1);
      from.ShowTotalsToLinkLoads(giver, n);
      network->UpdateLinkUtilizations();
      taker.Add(*from.FClusters[k], 1);
      ShowTotalsToLinkLoads(taker, n);
      network->UpdateLinkUtilizations();
    }
  }
  // Taking the clusters from the front one by one leaves none behind; only a selection of the
  // front cluster is ever dropped on the way (the selection index is not shifted).
  if (from.SelectedCluster == 0) from.SelectedCluster = -1;
  FClusters.reserve(FClusters.size() + moving);
  for (std::unique_ptr<TCluster>& cluster : from.FClusters) {
    const int k = static_cast<int>(FClusters.size());
    cluster->PlaceIn(this, {});
    cluster->SetPosition((k % 10) * 35 + 20, (k / 10) * 35 + 35);
    FClusters.push_back(std::move(cluster));
  }
  from.FClusters.clear();
  PlacesChanged();
  from.UpdateSize();
  from.UpdateStatistics();
  DeselectClusters();
  UpdateSize();
  UpdateStatistics();
}

int TFragment::UpdateSize() {
  int sum = 0;
  for (const auto& cluster : FClusters) sum += cluster->Size();
  if (sum / 10 != FSize)
    if (TNetwork* network = Network())
      network->DerivedFigures().LinkLoadInputsChanged(network->NodeIndex(FNode), -1);
  FSize = sum / 10;
  Radius = static_cast<int>(std::pow(static_cast<long double>(FSize), 0.75L) / 2);
  return FSize;
}

// The search runs only when something it depends on may have changed.
inline const std::array<TFragment*, TFragment::MaxNodes>& TFragment::NearestCopies(
    const TNetwork& network, int n) {
  if (network.Incremental())
    if (const auto* remembered = NearestMemo.Find(NearestCopiesKey(network, n))) return *remembered;
  return SearchNearestCopies(network, n);
}

const std::array<TFragment*, TFragment::MaxNodes>& TFragment::SearchNearestCopies(
    const TNetwork& network, int n) {
  FindNearestCopies(network, n, FoundNearest);
  if (network.Incremental())
    NearestMemo.Remember(NearestCopiesKey(network, n), FoundNearest);
  else
    NearestMemo.Forget();
  return FoundNearest;
}

TFragment* TFragment::SearchNearestCopy(const TNode* node) {
  const TNetwork* network = Network();
  if (network == nullptr) return this;
  if (network->Incremental()) {
    // A node outside the network, or beyond the node indices the tables have room for, is
    // served by this fragment.
    const int j = network->NodeIndex(node);
    const int n = NodeCount();
    return j >= 0 && j < n ? NearestCopies(*network, n)[j] : this;
  }
  return FindNearestCopy(*network, node);
}

TFragment* TFragment::FindNearestCopy(const TNetwork& network, const TNode* node) {
  const int j = network.NodeIndex(node);
  const int h = network.NodeIndex(FNode);
  if (j < 0 || h < 0 || j >= MaxNodes || h >= MaxNodes) return this;
  int best = network.Delay()[h][j];
  TFragment* nearest = this;
  for (TFragment* copy : FReplicas) {
    const int c = network.NodeIndex(copy->Node());
    if (c < 0 || c >= MaxNodes) continue;  // a copy whose node has left the network
    const int d = network.Delay()[c][j];
    if (d < best) {
      best = d;
      nearest = copy;
    }
  }
  return nearest;
}

// FindNearestCopy for each of the first n node indices at once.
void TFragment::FindNearestCopies(const TNetwork& network, int n,
                                  std::array<TFragment*, MaxNodes>& nearest) {
  const int h = network.NodeIndex(FNode);
  std::array<int, MaxNodes> holders{};
  const std::size_t copies = std::min(FReplicas.size(), holders.size());
  // More copies than nodes cannot all be on different nodes; the general search handles them.
  if (h < 0 || h >= MaxNodes || FReplicas.size() > holders.size()) {
    for (int i = 0; i < n; ++i) nearest[i] = FindNearestCopy(network, network.NodeAt(i));
    return;
  }
  for (std::size_t k = 0; k < copies; ++k) holders[k] = network.NodeIndex(FReplicas[k]->Node());
  for (int j = 0; j < n && j < MaxNodes; ++j) {
    int best = network.Delay()[h][j];
    nearest[j] = this;
    for (std::size_t k = 0; k < copies; ++k) {
      const int c = holders[k];
      if (c < 0 || c >= MaxNodes) continue;  // a copy whose node has left the network
      if (network.Delay()[c][j] < best) {
        best = network.Delay()[c][j];
        nearest[j] = FReplicas[k];
      }
    }
  }
}

// Demand of a node on a cluster is served by the copy nearest to that node. Only the primary
// moves demand, and only away from itself.
void TFragment::MoveDemandToNearestCopies() {
  TNetwork* network = Network();
  if (network == nullptr) return;
  const int n = NodeCount();
  // Moving demand changes no delay and no copy's place, so each node's nearest copy is the
  // same for every cluster (and handing demand on recomputes nothing, so the copies found stay
  // where they are).
  const std::array<TFragment*, MaxNodes>* found = nullptr;
  unsigned nodes = (1u << n) - 1;
  if (Incremental()) {
    bool sameMoves = false;
    found = NearestMemo.FindForMoves(NearestCopiesKey(*network, n), sameMoves);
    if (found == nullptr) {
      found = &SearchNearestCopies(*network, n);
      NearestMemo.MovesMade();
    }
    nodes = Memo.NodesToMove(n, sameMoves);
  } else {
    found = &SearchNearestCopies(*network, n);
    Memo.ForgetMoves();
  }
  const std::array<TFragment*, MaxNodes>& nearestCopies = *found;
  if (nodes == 0) return;
  for (std::size_t k = 0; k < FClusters.size(); ++k) {
    TCluster& cluster = *FClusters[k];
    for (unsigned left = nodes; left != 0; left &= left - 1) {
      const int i = std::countr_zero(left);
      TFragment* nearest = nearestCopies[i];
      if (nearest == this || k >= nearest->Clusters().size() || cluster.Demand()[i] == 0) continue;
      cluster.HandDemandTo(*nearest->Clusters()[k], i);
    }
  }
}

int TFragment::RecomputeStatistics() {
  const int n = NodeCount();
  if (!IsReplica && !FReplicas.empty())
    MoveDemandToNearestCopies();
  else
    Memo.ForgetMoves();

  TNetwork* network = Network();
  unsigned nodes = TFragmentMemo::AllNodes;
  if (Incremental())
    nodes = Memo.ChangedDemandNodes(*this, n, network->DerivedFigures().DemandWritesStretch());
  else
    Memo.Forget();
  if (nodes != 0) {
    const std::array<float, MaxNodes> previousDemand = FNodeDemand;
    ComputeDemandFigures(n, nodes);
    BuildDemandEntries();
    if (network != nullptr) ReportDemandChanges(*network, previousDemand);
  }
  if (network != nullptr && network->DerivedFigures().Deferring()) {
    if (!Memo.Waiting()) {
      Memo.SetWaiting(true);
      network->DerivedFigures().StatisticsWait(*this);
    }
    if (Incremental() && (IsReplica || FReplicas.empty()))
      Memo.StatisticsWaitUnchanged(network, network->DerivedFigures().DemandWritesStretch());
    return static_cast<int>(AverageDemand);
  }
  UpdateResponseTimes();
  if (FNode != nullptr) FNode->UpdateUtilization();
  if (network != nullptr) network->UpdateLinkUtilizations();
  return static_cast<int>(AverageDemand);
}

// The link loads take each node's demand on this fragment as a term of the routes from that node.
void TFragment::ReportDemandChanges(TNetwork& network,
                                    const std::array<float, MaxNodes>& previousDemand) const {
  const int holder = network.NodeIndex(FNode);
  if (holder < 0) return;
  for (int r = 0; r < MaxNodes; ++r)
    if (std::memcmp(&previousDemand[r], &FNodeDemand[r], sizeof(float)) != 0)
      network.DerivedFigures().LinkLoadInputsChanged(holder, r);
}

// Node i's demand and update figures come from the clusters' entries i alone; `nodes` names the
// nodes whose figures are computed (the others are as the last computation left them), and the
// averages over the nodes follow.
void TFragment::ComputeDemandFigures(int n, unsigned nodes) {
  const int clusterCount = static_cast<int>(FClusters.size());
  for (int i = 0; i < n; ++i) {
    if (((nodes >> i) & 1u) == 0) continue;
    NodeDemandSum[i] = 0;
    for (const auto& cluster : FClusters)
      if (cluster->Demand()[i] != 0)
        NodeDemandSum[i] = static_cast<float>(NodeDemandSum[i] + cluster->Demand()[i]);
    FNodeDemand[i] = MeanDemand(NodeDemandSum[i], clusterCount);
  }

  const bool quick = Incremental();
  int acc = 0;
  for (int i = 0; i < n; ++i)
    if (FNodeDemand[i] != 0) acc = TruncatedSums::Add(acc, FNodeDemand[i], quick);
  AverageDemand = static_cast<float>(acc / 6);

  for (int i = 0; i < n; ++i) {
    if (((nodes >> i) & 1u) == 0) continue;
    NodeUpdateSum[i] = 0;
    for (const auto& cluster : FClusters)
      if (cluster->Demand()[i] != 0)
        NodeUpdateSum[i] = static_cast<float>(
            NodeUpdateSum[i] +
            static_cast<long double>(cluster->Demand()[i] * cluster->UpdateLevel()[i]) * 0.01);
    NodeUpdate[i] =
        clusterCount > 0
            ? static_cast<float>(static_cast<long double>(NodeUpdateSum[i]) / clusterCount)
            : 0.0f;
    if (FNodeDemand[i] > 0)
      NodeUpdateRatio[i] =
          static_cast<float>(static_cast<long double>(NodeUpdate[i]) * 100 / FNodeDemand[i]);
  }

  acc = 0;
  for (int i = 0; i < n; ++i)
    if (NodeUpdate[i] != 0) acc = TruncatedSums::Add(acc, NodeUpdate[i], quick);
  AverageUpdate = static_cast<float>(acc / 6);

  UpdateRatio = 0;
  if (AverageDemand > 0)
    UpdateRatio = static_cast<float>(static_cast<long double>(AverageUpdate) * 100 / AverageDemand);
}

void TFragment::FinishDeferredStatistics() {
  Memo.SetWaiting(false);
  UpdateResponseTimes();
  if (FNode != nullptr) FNode->UpdateUtilization();
}

void TFragment::BuildDemandEntries() {
  DemandEntries.clear();
  TNetwork* network = Network();
  const int n = NodeCount();
  for (int i = 0; i < n; ++i)
    if (FNodeDemand[i] > 0)
      DemandEntries.push_back({network->NodeAt(i)->Id, FNodeDemand[i], NodeUpdateRatio[i]});
}

int TFragment::HolderIndex(const TNetwork* network, int n) const {
  if (network == nullptr || FNode == nullptr) return -1;
  for (int i = 0; i < n; ++i)
    if (network->Nodes()[i]->Id == FNode->Id) return i;
  return -1;
}

void TFragment::UpdateResponseTimes() {
  const TNetwork* network = Network();
  const int n = NodeCount();
  const int h = HolderIndex(network, n);
  if (!Incremental()) {
    ComputeResponseTimes(network, h, n);
    Memo.Forget();
    return;
  }
  const int synchronization =
      network->Settings != nullptr ? network->Settings->ReplicaSynchronization : 0;
  const bool replicated = !FReplicas.empty();
  if (!Memo.SameResponseInputs(n, h, synchronization, replicated, network->Delay(), FNodeDemand,
                               NodeUpdateRatio)) {
    TFragmentMemo::TResponseInputs inputs;
    inputs.Nodes = n;
    inputs.Holder = h;
    inputs.Synchronization = synchronization;
    inputs.Replicated = replicated;
    for (int i = 0; i < n; ++i) {
      inputs.Delays[i] = h >= 0 ? network->Delay()[i][h] : 0;
      inputs.Demand[i] = FNodeDemand[i];
      inputs.UpdateRatio[i] = NodeUpdateRatio[i];
    }
    ComputeResponseTimes(network, h, n);
    Memo.RememberResponseInputs(inputs, Colour);
    return;
  }
  Colour = Memo.ResponseColour;
  if (!Selected) SelectionColour = Colour;
}

void TFragment::ComputeResponseTimes(const TNetwork* network, int h, int n) {
  if (h < 0) {
    // The fragments of a node under construction are computed before the node joins the list.
    NodeResponseTime.fill(0);
  } else {
    const long double sync =
        network->Settings != nullptr ? network->Settings->ReplicaSynchronization : 0;
    const long double replicated = FReplicas.empty() ? 0 : 1;
    for (int i = 0; i < n; ++i) {
      const long double d = network->Delay()[i][h];
      const long double demand = FNodeDemand[i];
      const long double updates = NodeUpdateRatio[i];
      const double read = static_cast<double>((100 - updates) * 0.01 * (0.01 * demand) * d);
      const double write = static_cast<double>((0.01 * demand) * (0.01 * updates) * d +
                                               (0.01 * demand) * (0.01 * updates) * replicated * 3 *
                                                   d * (0.01 * sync));
      NodeResponseTime[i] =
          static_cast<float>(static_cast<long double>(read) + static_cast<long double>(write));
    }
  }

  const bool quick = Incremental();
  int acc = 0;
  for (int i = 0; i < n; ++i)
    if (NodeResponseTime[i] > 0) acc = TruncatedSums::Add(acc, NodeResponseTime[i], quick);
  AverageResponseTime = static_cast<float>(n > 0 ? acc / n : 0);

  Colour = ResponseTimeColour(AverageResponseTime);
  if (!Selected) SelectionColour = Colour;
}

float TFragment::SizeFactor() const {
  return static_cast<float>(100 * std::exp(-static_cast<long double>(FSize) / 100));
}

float TFragment::ReplicationDegree() const {
  int demanding = 0;
  const int n = NodeCount();
  for (int i = 0; i < n; ++i)
    if (FNodeDemand[i] > 0) ++demanding;
  if (demanding == 0) return 0;
  return static_cast<float>(100 * static_cast<long double>(FReplicas.size()) / demanding);
}

int TFragment::GetX() const {
  if (FNode == nullptr) return OffsetX;
  FNode->UpdateBox();
  return FNode->BoxLeft + OffsetX;
}

int TFragment::GetY() const {
  if (FNode == nullptr) return OffsetY;
  FNode->UpdateBox();
  return FNode->BoxTop + OffsetY;
}

void TFragment::SetPosition(int x, int y) {
  int left = 0;
  int top = 0;
  if (FNode != nullptr) {
    FNode->UpdateBox();
    left = FNode->BoxLeft;
    top = FNode->BoxTop;
  }
  OffsetX = x - left;
  OffsetY = y - top;
}

void TFragment::Select(TColour colour) {
  if (FNode != nullptr) FNode->SetSelectedFragment(Index());
  SelectionColour = colour;
  Selected = true;
}

void TFragment::Deselect() {
  if (!Selected) return;
  Selected = false;
  SelectionColour = Colour;
  DeselectClusters();
  if (FNode != nullptr) FNode->SetSelectedFragment(-1);
}

void TFragment::DeselectClusters() {
  for (auto& cluster : FClusters) cluster->Deselect();
  SelectedCluster = -1;
}

int TFragment::Index() const {
  return FNode != nullptr ? FNode->FragmentIndex(this) : -1;
}
