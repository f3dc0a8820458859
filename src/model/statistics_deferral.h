#pragma once

#include <vector>

class TFragment;
class TLinkLoadMemo;
class TNetwork;
class TRouteMemo;

// A stretch of demand changes in which a fragment's statistics, recomputed after each change,
// may wait until the stretch ends. The full recomputation after a change of a fragment's
// clusters ends with the fragment's response times, its node's utilization and all link loads;
// while no link can reach half load, no link delay changes and so no route, nearest copy or
// response time of the stretch does either, and every figure the stretch would compute in
// between is replaced by a later one before anything reads it. Only the demand figures
// themselves (which keep update ratios from one computation to the next) and the moves of demand
// to the nearest copies happen at once.
//
// A stretch takes in fragments with their copies while it can show, from the loads at its start
// and the largest terms those fragments can add, that every link stays below half load.
class TStatisticsDeferral {
 public:
  // Reads the network's tables and loads through the memos that hold what they were computed from.
  TStatisticsDeferral(TNetwork& network, TRouteMemo& routes, TLinkLoadMemo& loads)
      : Network(network), Routes(routes), Loads(loads) {}

  bool Active() const { return Deferring; }
  // The statistics of `primary` and its copies may wait when they keep every link below half
  // load; a stretch that cannot take them in ends first, and a new one starts if it can.
  void TakeIn(const TFragment& primary);
  // A fragment whose statistics were first asked for during the stretch.
  void Add(TFragment& fragment);
  // A fragment destroyed before the stretch ended.
  void Remove(const TFragment& fragment);
  // Ends the stretch: the waiting fragments' response times and nodes' utilizations, then one
  // link-load computation, as the last recomputation of the stretch would have left them.
  void Finish();
  // Whether moving the clusters of `giver` to `taker` (on one node), in any order and one at a
  // time, keeps every link below half load: then no link-load computation between the moves
  // changes a delay or a route, and only the last one counts.
  bool KeepsLinksBelowHalfLoad(const TFragment& taker, const TFragment& giver);

 private:
  bool Start();
  bool AddGroup(const TFragment& primary, std::vector<double>& bounds) const;

  TNetwork& Network;
  TRouteMemo& Routes;
  TLinkLoadMemo& Loads;
  bool Deferring = false;
  std::vector<double> Bounds;
  std::vector<double> GroupBounds;
  std::vector<TFragment*> Waiting;
};
