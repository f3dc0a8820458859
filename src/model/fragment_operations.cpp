// The data operations of a fragment: partitioning, migration, combining, replication and
// replica destruction, with the two comparison tests they use.

#include "model/fragment_operations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/settings.h"
#include "model/wrapping_id.h"

namespace {

// The program-wide settings the fragment's network works with; the built-in defaults for a
// fragment that is not in a network.
TSimulationSettings SettingsOf(const TFragment* fragment) {
  const TNetwork* network = fragment != nullptr ? fragment->Network() : nullptr;
  if (network != nullptr && network->Settings != nullptr) return *network->Settings;
  return TSimulationSettings{};
}

int ProcessorsOf(const TFragment* fragment) {
  return fragment != nullptr && fragment->Node() != nullptr ? fragment->Node()->Processors : 1;
}

// The id of the next fragment split off `parent`: its id times ten plus its split counter,
// which advances first (both wrapping as 32-bit values, see wrapping_id.h).
int NextSplitId(TFragment& parent) {
  TakeNext(parent.SplitCounter);
  return ChildId(parent.Id, parent.SplitCounter);
}

// The largest positive and the most negative of the per-node differences, as the two tests
// collect them.
struct TDifferenceRange {
  float High = 0;
  float Low = 0;

  void Add(float d) {
    if (d > 0 && d > High)
      High = d;
    else if (d < 0 && d < Low)
      Low = d;
  }
  bool Within(double threshold) const { return High < threshold && -Low < threshold; }
};

// Merges `fragment` into the first compatible fragment of its node and the result on into the
// next one, until the node's list is exhausted. Returns the last fragment merged into, or null
// when nothing was merged. Works on locals only, because the first merge destroys the fragment
// it started from.
TFragment* MergeIntoNeighbours(TFragment* fragment) {
  TNode* node = fragment->Node();
  if (node == nullptr || !fragment->Replicas().empty()) return nullptr;
  TFragment* current = fragment;
  TFragment* survivor = nullptr;
  std::size_t k = 0;
  while (k < node->Fragments().size()) {
    TFragment* other = node->Fragments()[k].get();
    if (other == current || !other->Replicas().empty() ||
        !TFragment::CanCombineWith(other, current)) {
      ++k;
      continue;
    }
    // The clusters keep their order and ids; the survivor takes the merged fragment's id.
    other->TakeClustersOf(*current);
    other->SetId(current->Id);
    node->RemoveFragment(current, true);
    current = other;
    survivor = other;
    // k stays: the list has shrunk, so index k holds the next candidate or the survivor.
  }
  return survivor;
}

}  // namespace

int ProcessorLevel(int processors) {
  int level = 0;
  for (int p = processors; p > 1; p /= 2) ++level;
  return level;
}

double ScaledPartitioningThreshold(double partitioningThreshold, int processors) {
  const long double e = std::exp(-0.0625L * ProcessorLevel(processors));
  return static_cast<double>(e * partitioningThreshold);
}

double ScaledCombiningThreshold(double combiningThreshold, int processors) {
  const long double e = std::exp(-0.0625L * ProcessorLevel(processors));
  const long double c = combiningThreshold;
  return static_cast<double>(100 - (c + (1 - e) * (100 - c)));
}

bool TFragment::IsSimilarTo(const TCluster* a, const TCluster* b) {
  if (a == nullptr || b == nullptr) return true;
  const TFragment* fragment = a->Fragment();
  const double threshold = ScaledPartitioningThreshold(SettingsOf(fragment).PartitioningThreshold,
                                                       ProcessorsOf(fragment));
  const int n = fragment != nullptr ? fragment->NodeCount() : 0;
  TDifferenceRange range;
  for (int i = 0; i < n; ++i) range.Add(static_cast<float>(a->Demand()[i] - b->Demand()[i]));
  return range.Within(threshold);
}

bool TFragment::CanCombineWith(const TFragment* a, const TFragment* b) {
  if (a == nullptr || b == nullptr) return false;
  const double threshold =
      ScaledCombiningThreshold(SettingsOf(a).CombiningThreshold, ProcessorsOf(a));
  const int n = a->NodeCount();
  TDifferenceRange range;
  for (int i = 0; i < n; ++i) range.Add(a->NodeDemand()[i] - b->NodeDemand()[i]);
  return range.Within(threshold);
}

void TFragment::Partition() {
  if (FNode == nullptr) return;
  TFragment* current = this;
  for (;;) {
    if (current->Clusters().empty()) return;
    const TCluster* first = current->Clusters().front().get();
    TFragment* product = nullptr;
    bool moved = false;
    std::size_t k = 1;
    while (k < current->Clusters().size()) {
      if (IsSimilarTo(first, current->Clusters()[k].get())) {
        ++k;
        continue;
      }
      if (product == nullptr) {
        // A new fragment of this node (it advances the node's fragment counter and brings its
        // own decision models) that starts without clusters and organizes itself.
        auto made = std::make_unique<TFragment>(FNode);
        made->SetId(NextSplitId(*this));
        made->FClusters.clear();
        made->PlacesChanged();
        product = made.get();
        FNode->AddFragment(std::move(made));
        product->SetSelfOrganizing(true);
      }
      // k stays: the next cluster now sits at k.
      product->AddCluster(current->RemoveCluster(static_cast<int>(k)));
      moved = true;
    }
    if (!moved) return;
    current = product;
  }
}

void TFragment::Migrate(TNode* node) {
  if (node == nullptr || FNode == nullptr || node->Id == FNode->Id) return;
  std::unique_ptr<TFragment> self = FNode->RemoveFragment(this, false);
  if (!self) return;
  node->AddFragment(std::move(self));
  UpdateStatistics();
}

TFragment* TFragment::Combine() {
  return MergeIntoNeighbours(this);
}

TFragment* TFragment::AttachCopy(TNode* node) {
  if (node == nullptr || FNode == nullptr) return nullptr;
  for (const auto& stored : node->Fragments())
    if (stored->Id == Id) return nullptr;

  auto made = std::make_unique<TFragment>(*this);
  TFragment* copy = made.get();
  node->AddFragment(std::move(made));
  copy->SetIsReplica(true);
  FReplicas.push_back(copy);
  copy->FReplicas.push_back(this);
  PlacesChanged();
  return copy;
}

TFragment* TFragment::Replicate(TNode* node) {
  TFragment* copy = AttachCopy(node);
  if (copy != nullptr) SplitDemandWith(*copy);
  return copy;
}

// The copy's clusters arrive with all of this fragment's demand. Each (cluster, node) demand
// stays with exactly one of the two: the copy keeps it when it is now the copy nearest to that
// node, otherwise this fragment does.
void TFragment::SplitDemandWith(TFragment& copy) {
  const int n = NodeCount();
  TNetwork* network = Network();
  const std::size_t shared = std::min(FClusters.size(), copy.Clusters().size());
  std::vector<TCluster*> changed;
  for (std::size_t k = 0; k < shared; ++k) {
    TCluster& mine = *FClusters[k];
    TCluster& theirs = *copy.Clusters()[k];
    bool mineChanged = false;
    bool theirsChanged = false;
    for (int i = 0; i < n; ++i) {
      if (mine.Demand()[i] == 0) continue;
      const bool copyServes = NearestCopy(network->NodeAt(i)) == &copy;
      TCluster& loser = copyServes ? mine : theirs;
      loser.SetDemand(i, 0, 0);
      (copyServes ? mineChanged : theirsChanged) = true;
    }
    if (mineChanged) changed.push_back(&mine);
    if (theirsChanged) changed.push_back(&theirs);
  }
  for (TCluster* cluster : changed) cluster->UpdateDemand();
  copy.UpdateStatistics();
}

void TFragment::DestroyUnusedCopies() {
  const double threshold = SettingsOf(this).DestructionThreshold;
  std::size_t k = 0;
  while (k < FReplicas.size()) {
    TFragment* copy = FReplicas[k];
    TNode* node = copy->Node();
    if (copy->AverageDemand < threshold && node != nullptr && node->FragmentIndex(copy) >= 0) {
      // Its destructor unlinks it from every copy, so entry k then holds the next copy.
      node->RemoveFragment(copy, true);
    } else {
      ++k;
    }
  }
}
