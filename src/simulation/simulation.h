#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "model/fragment_decisions.h"
#include "model/recomputation.h"
#include "model/settings.h"
#include "simulation/frequencies.h"

class TCluster;
class TDecisionSink;
class TFragment;
class TLink;
class TNetwork;
class TNode;
class TRandom;
class TSimulationWindow;

// The simulation of one network window: the owned network, the run flag and the tick clock,
// the demand and fragment modes, the six operation frequencies, the five operation switches,
// the per-cycle operation counter, the activity history and the window's selection.
//
// The program-wide settings and the random source exist once per program; a simulation keeps
// references to both, given at construction, and hands them to the network it creates. Both
// must outlive the simulation. The factory of decision models, also given at construction, is
// shared with every network the simulation makes.
class TSimulation {
 public:
  static constexpr int ActivityHistorySize = 1000;
  static constexpr std::uint32_t DefaultSelectionColour = 0x000000FF;  // pure red

  TSimulation(TSimulationSettings& settings, TRandom& random,
              std::shared_ptr<const TDecisionModelFactory> decisionModels);
  virtual ~TSimulation();
  TSimulation(const TSimulation&) = delete;
  TSimulation& operator=(const TSimulation&) = delete;

  // The window's selection: indices into the network's Nodes and Links, into the selected
  // node's Fragments and into the selected fragment's Clusters; -1 is none. An index that names
  // no existing element counts as none. Written only through simulation/selection.h, which
  // keeps the network elements' selection flags in step.
  int SelectedNodeIndex = -1;
  int SelectedLinkIndex = -1;
  int SelectedFragmentIndex = -1;
  int SelectedClusterIndex = -1;

  std::uint32_t SelectionColour = DefaultSelectionColour;

  bool Running = false;
  bool AutoDemands = false;
  bool SingleFragment = true;
  bool SameClusterDemands = true;

  TFrequencies Frequencies;

  // Ticks worked so far; never reset.
  int TickCount = 0;
  // Migrations plus replications of the current self-organization cycle.
  int OperationCount = 0;
  // Activity in percent, one entry per cycle; a ring: cycle k lives in entry k mod 1000.
  std::array<int, ActivityHistorySize> ActivityHistory{};

  bool PartitioningEnabled = false;
  bool MigrationEnabled = false;
  bool CombiningEnabled = false;
  bool ReplicationEnabled = false;
  bool DestructionEnabled = false;

  std::unique_ptr<TNetwork> Network;
  // How the networks NewNetwork makes recompute their figures.
  TRecomputation Recomputation = TRecomputation::Incremental;

  // Sees every decision of the self-organization when set (not owned); null, the decisions
  // record nothing.
  TDecisionSink* DecisionSink = nullptr;

  // The program-wide settings and random source this simulation works with.
  TSimulationSettings& Settings;
  TRandom& RandomSource;
  // What the networks this simulation makes have their fragments' decision models made by.
  std::shared_ptr<const TDecisionModelFactory> DecisionModels;

  // Network becomes a new default network; then the model refresh runs, so the routing tables
  // are current before the first tick.
  void NewNetwork();

  void StartRun() { Running = true; }
  void StopRun() { Running = false; }
  bool IsRunning() const { return Running; }

  // Set or clear the SelfOrganizing flag of every fragment on every node (nothing without a
  // network).
  void EnableSelfOrganization();
  void DisableSelfOrganization();

  // One simulation step, called by the window's timer. Does nothing unless running.
  void Tick(TSimulationWindow& window);
  // The same for a simulation that is shown nowhere.
  void Tick();

  // The model updates that a repaint of the window implies: the link loads and then the routes
  // (when the network is not empty), then the statistics of the window's selected fragment.
  void RefreshModel();

  // Ticks between self-organization cycles: 100 / the self-organization frequency; 0 when
  // that frequency is 0 (then no cycle is ever due).
  int CyclePeriod() const;
  // The current cycle: TickCount / CyclePeriod (0 when no cycle is ever due). Grows without
  // bound; its activity entry is ActivityHistory[CycleIndex() mod 1000].
  int CycleIndex() const;
  // Whether a self-organization cycle is due in the tick with the current TickCount.
  bool IsCycleDue() const;
  // The activity history entry of a cycle, and of the current cycle.
  int& ActivityEntry(int cycleIndex);
  int ActivityEntry(int cycleIndex) const;
  int& CurrentActivity() { return ActivityEntry(CycleIndex()); }
  int CurrentActivity() const { return ActivityEntry(CycleIndex()); }

  // The elements the window's selection indices name, or null when an index names nothing.
  TNode* SelectedNode() const;
  TLink* SelectedLink() const;
  TFragment* SelectedFragment() const;
  TCluster* SelectedCluster() const;

  // The tick's parts, callable on their own.
  void GenerateDemands();
  void SelfOrganizationCycle();
  void RecordResponseTime();
  void RecordResourceUsage();

 private:
  void GenerateFragmentDemands(TFragment& fragment);
  void GatherFromCopies(TFragment& fragment);
  void SpreadToCopies(TFragment& fragment);
  int NewDemand();
  int NewUpdateLevel();
  int DemandStep();
  bool SeedTest(int nodeCount);
};
