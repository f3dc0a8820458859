#pragma once

#include <cstdint>
#include <vector>

#include "model/link_load_memo.h"
#include "model/route_memo.h"
#include "model/statistics_deferral.h"

class TFragment;
class TNetwork;

// The network's caches of derived figures: what its routing tables and link loads were last
// computed from, and the stretch in which fragments' statistics may wait. The model reports
// every change of a link load's inputs here; the network asks whether a table or load can be
// reused. The full recomputation asks nothing and keeps nothing.
class TDerivedFigures {
 public:
  explicit TDerivedFigures(TNetwork& network) : Network(network) {}
  TDerivedFigures(const TDerivedFigures&) = delete;
  TDerivedFigures& operator=(const TDerivedFigures&) = delete;

  // The terms of the demand of node index `requester` (-1: of every node) on the fragments
  // stored at node index `holder` changed: a fragment's size, per-node demand or place in a
  // node's list. Every change of those reports it.
  void LinkLoadInputsChanged(int holder, int requester) { Loads.InputsChanged(holder, requester); }

  // Whether the routing tables were computed from exactly the nodes, link lists and delays the
  // network holds now.
  bool RoutesCurrent() { return Routes.Matches(Network); }
  // Right after RoutesCurrent said no: puts the tables of an earlier state of the routes back in
  // the network when they were computed from exactly what it holds now (see TRouteMemo).
  bool RestoreRoutes() { return Routes.Restore(Network); }
  // Whether the network's route tables (PathNodes and PathLinks) are not yet those of its
  // state, which waits aside, and puts them in place.
  bool RoutesAside() const { return Routes.TablesAside(); }
  void SettleRoutes() { Routes.Settle(Network); }
  // Whether remembered tables still paint a node (see TRouteMemo::AnySelfLinkedNode).
  bool AnySelfLinkedNode() const { return Routes.AnySelfLinkedNode(); }
  // The tables were just computed; `remember` is false in the full recomputation.
  void RoutesComputed(bool remember);
  // Each link's load sum from memory where nothing it depends on changed, or null when every
  // load must be summed in full.
  const std::vector<float>* LinkLoadSums() {
    return Loads.Sums(Network, {Routes.StructureEpoch(), Routes.Generation()});
  }
  void LinkLoadsSummedInFull() { Loads.Forget(); }

  // The stretch of waiting statistics (see TStatisticsDeferral).
  bool Deferring() const { return Deferral.Active(); }
  void DeferStatisticsOf(const TFragment& primary) { Deferral.TakeIn(primary); }
  void StatisticsWait(TFragment& fragment) { Deferral.Add(fragment); }
  void WaitingFragmentDestroyed(const TFragment& fragment) { Deferral.Remove(fragment); }
  void FinishDeferredStatistics() { Deferral.Finish(); }
  // Whether moving the clusters of `giver` to `taker` keeps every link below half load (see
  // TStatisticsDeferral::KeepsLinksBelowHalfLoad).
  bool KeepsLinksBelowHalfLoad(const TFragment& taker, const TFragment& giver) {
    return Deferral.KeepsLinksBelowHalfLoad(taker, giver);
  }

  // The stretch of demand writes now open (see TDemandWrites), 0 outside one: a number no
  // earlier stretch of this network had.
  std::uint64_t DemandWritesStretch() const { return FDemandWrites; }

 private:
  friend class TDemandWrites;
  TNetwork& Network;
  TRouteMemo Routes;
  TLinkLoadMemo Loads;
  TStatisticsDeferral Deferral{Network, Routes, Loads};
  std::uint64_t FDemandWrites = 0;
  std::uint64_t FDemandWriteStretches = 0;
};

// A stretch in which a known writer changes the clusters' demand entries and nothing else of
// the network's shape: no node, link, fragment or cluster comes, goes or changes place, and no
// node id changes (the recomputations the writes start change none of them either). A
// fragment's demand memo then checks the nodes and clusters its entries belong to once per
// stretch instead of at every recomputation. Stretches may nest.
class TDemandWrites {
 public:
  explicit TDemandWrites(TDerivedFigures& figures)
      : Figures(figures), Enclosing(figures.FDemandWrites) {
    Figures.FDemandWrites = ++Figures.FDemandWriteStretches;
  }
  TDemandWrites(const TDemandWrites&) = delete;
  TDemandWrites& operator=(const TDemandWrites&) = delete;
  ~TDemandWrites() { Figures.FDemandWrites = Enclosing; }

 private:
  TDerivedFigures& Figures;
  std::uint64_t Enclosing;
};
