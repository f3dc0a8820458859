/*
 * Holds a cluster's demand and update level per node and derives its average demand, update
 * percentage and colour from them. Writing an entry only marks the memo and tells the fragment;
 * the figures stay as they were until UpdateDemand runs, which then has the fragment update its
 * statistics. In an incremental fragment the memo lets UpdateDemand reuse figures whose inputs are
 * unchanged. Selection is shared with the fragment, which keeps the index of the selected cluster.
 */
#include "model/cluster.h"

#include <algorithm>

#include "model/colour_ramps.h"
#include "model/fragment.h"
#include "model/truncated_sums.h"
#include "model/wrapping_id.h"

inline int TCluster::NodeCount() const {
  return FFragment != nullptr ? FFragment->NodeCount() : 0;
}

TCluster::TCluster(TFragment* fragment) : FFragment(fragment) {
  if (FFragment != nullptr) Id = ChildId(FFragment->Id, TakeNext(FFragment->ClusterCounter));
  SetSize(DefaultSize);
  FDemand.fill(0);
  FUpdateLevel.fill(0);
  EntriesWritten(-1);
  UpdatePercent = 0;
  UpdateDemand();
  Deselect();
}

// While this runs the copy still names the original's fragment, whose size and statistics are
// therefore recomputed (to the same values).
TCluster::TCluster(const TCluster& cluster)
    : Id(cluster.Id), X(cluster.X), Y(cluster.Y), FFragment(cluster.FFragment) {
  SetSize(cluster.Size());
  FDemand = cluster.FDemand;
  FUpdateLevel = cluster.FUpdateLevel;
  EntriesWritten(-1);
  UpdatePercent = cluster.UpdatePercent;
  UpdateDemand();
  // Set after UpdateDemand, which therefore still saw an unselected cluster and gave
  // SelectionColour the demand colour.
  Selected = cluster.Selected;
}

TCluster::~TCluster() {
  // A selected cluster resets its fragment's SelectedCluster here, so a non-null fragment must
  // still exist at this point.
  Deselect();
}

void TCluster::EntriesWritten(int node) {
  Memo.EntriesWritten = true;
  if (FFragment != nullptr) FFragment->DemandEntriesWritten(node);
}

void TCluster::SetDemand(int node, int demand) {
  FDemand[static_cast<std::size_t>(node)] = demand;
  EntriesWritten(node);
}

void TCluster::SetUpdateLevel(int node, int level) {
  FUpdateLevel[static_cast<std::size_t>(node)] = level;
  EntriesWritten(node);
}

void TCluster::RestoreDemand(const std::array<int, MaxNodes>& demand,
                             const std::array<int, MaxNodes>& updateLevel) {
  FDemand = demand;
  FUpdateLevel = updateLevel;
  EntriesWritten(-1);
}

void TCluster::SetSize(int size) {
  FSize = size;
  Radius = size / 6;
  if (FFragment != nullptr) FFragment->UpdateSize();
}

bool TCluster::TDemandMemo::Matches(const TCluster& cluster, int n) const {
  if (!Valid || Nodes != n) return false;
  // A few entries: one pass without calls is quicker than comparing the arrays one by one.
  int differs = 0;
  // XOR gives 0 only for equal values and OR keeps every difference, so one changed entry leaves
  // differs non-zero.
  for (int i = 0; i < n; ++i)
    differs |= (Demand[i] ^ cluster.FDemand[i]) | (UpdateLevel[i] ^ cluster.FUpdateLevel[i]);
  return differs == 0;
}

void TCluster::UpdateDemand() {
  // Nothing written since the figures were computed or confirmed, in a fragment whose statistics
  // wait unchanged: the figures stand, and the fragment has nothing to compute.
  if (!Memo.EntriesWritten && Memo.Valid && FFragment != nullptr &&
      FFragment->StatisticsWaitUnchanged() && Memo.Nodes == FFragment->DemandNodes()) {
    AverageDemand = Memo.AverageDemand;
    UpdatePercent = Memo.UpdatePercent;
    Colour = Memo.Colour;
    if (!Selected) SelectionColour = Colour;
    FFragment->UpdateStatistics();
    return;
  }
  const int n = NodeCount();
  if (FFragment != nullptr && FFragment->Incremental()) {
    if (!Memo.EntriesWritten && Memo.Valid && Memo.Nodes == n) {
      // Nothing written since the figures were computed or confirmed.
      AverageDemand = Memo.AverageDemand;
      UpdatePercent = Memo.UpdatePercent;
      Colour = Memo.Colour;
      if (!Selected) SelectionColour = Colour;
    } else if (Memo.Matches(*this, n)) {
      // Entries were written but hold the remembered values again, so the figures still apply.
      AverageDemand = Memo.AverageDemand;
      UpdatePercent = Memo.UpdatePercent;
      Colour = Memo.Colour;
      if (!Selected) SelectionColour = Colour;
    } else {
      ComputeDemandFigures(n);
      Memo = {true, n, FDemand, FUpdateLevel, AverageDemand, UpdatePercent, Colour};
    }
    // Assigning a new memo leaves EntriesWritten at its default of true, so it is cleared here,
    // after the branches.
    Memo.EntriesWritten = false;
  } else {
    ComputeDemandFigures(n);
    Memo.Valid = false;
  }
  if (FFragment != nullptr) FFragment->UpdateStatistics();
}

void TCluster::ComputeDemandFigures(int n) {
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += FDemand[i];
  // The divisor is 6 whatever n is: demands of 60, 90 and 30 give 30, and a sum below 6 gives 0.
  AverageDemand = sum / 6;

  const bool quick = FFragment != nullptr && FFragment->Incremental();
  int acc = 0;
  for (int i = 0; i < n; ++i)
    acc = TruncatedSums::AddHundredths(acc, FDemand[i] * FUpdateLevel[i], quick);
  const int updates = acc / 6;
  UpdatePercent = 0;
  // An average of 0 would mean dividing by zero, so the percentage then stays 0; 7 updates on an
  // average of 30 give 23.
  if (AverageDemand > 0)
    UpdatePercent = static_cast<int>(static_cast<long double>(updates) * 100 / AverageDemand);

  Colour = ClusterDemandColour(AverageDemand);
  if (!Selected) SelectionColour = Colour;
}

// Neither cluster's figures follow the move until UpdateDemand has run on each of them.
void TCluster::HandDemandTo(TCluster& target, int node) {
  const auto i = static_cast<std::size_t>(node);
  target.FDemand[i] = FDemand[i];
  target.FUpdateLevel[i] = FUpdateLevel[i];
  FDemand[i] = 0;
  FUpdateLevel[i] = 0;
  target.EntriesWritten(node);
  EntriesWritten(node);
}

void TCluster::Select(TColour colour) {
  if (FFragment != nullptr) FFragment->SelectedCluster = Index();
  SelectionColour = colour;
  Selected = true;
}

void TCluster::Deselect() {
  // Without this return, deselecting or destroying an unselected cluster would wipe the fragment's
  // record of another cluster that is selected.
  if (!Selected) return;
  Selected = false;
  SelectionColour = Colour;
  if (FFragment != nullptr) FFragment->SelectedCluster = -1;
}

int TCluster::Index() const {
  if (FFragment == nullptr) return -1;
  for (std::size_t i = 0; i < FFragment->Clusters().size(); ++i)
    if (FFragment->Clusters()[i].get() == this) return static_cast<int>(i);
  return -1;
}
