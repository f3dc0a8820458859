#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decisions/model_centres.h"
#include "simulation/frequencies.h"

// A network design as plain, checked data: what a design file holds, between the file and the
// live model. The parser fills it only when the whole file is consistent, and the builder turns
// it into a simulation without further checks. Per-node arrays keep all nine node slots.

using TDesignSlotsInt = std::array<int, 9>;
// The five operator codes of one stage's decisions: aggregation, correlation, alpha cut,
// composition, defuzzification.
using TDesignOperators = std::array<int, 5>;
using TDesignSlotsFloat = std::array<float, 9>;

struct TDesignProgram {
  double PartitioningThreshold = 75.0;
  double MigrationThreshold = 50.0;
  double CombiningThreshold = 50.0;
  double ReplicationThreshold = 50.0;
  double DestructionThreshold = 5.0;
  bool PartitionTurn = false;
  bool SelfOrganizationEnabled = false;
  int ReplicationLevel = 50;
  int UpdateRatio = 50;
  int ReplicaSynchronization = 50;
  std::uint64_t RandomState = 1;
};

struct TDesignSimulation {
  bool AutoDemands = false;
  bool SingleFragment = true;
  bool SameClusterDemands = true;
  TFrequencies Frequencies;
  bool PartitioningEnabled = false;
  bool MigrationEnabled = false;
  bool CombiningEnabled = false;
  bool ReplicationEnabled = false;
  bool DestructionEnabled = false;
  int TickCount = 0;
  int OperationCount = 0;
  std::vector<int> ActivityHistory;  // 1000 entries
  int SelectedNodeIndex = -1;
  int SelectedLinkIndex = -1;
  int SelectedFragmentIndex = -1;
  int SelectedClusterIndex = -1;
  std::uint32_t SelectionColour = 255;
};

// The parameters of one stage's 3 x 3 rule table, entries LL, LM, LH, ML, ... HH.
struct TDesignRuleStage {
  std::array<int, 9> OutputTerm{};
  std::array<double, 9> Alpha{};
  std::array<double, 9> Weight{};
};

// The key of a centre in a saved model: its option name with '_' for '-', then "_centre"
// ("remote-demand" is "remote_demand_centre").
inline std::string DesignCentreKey(const char* option) {
  std::string key = option;
  for (char& c : key)
    if (c == '-') c = '_';
  return key + "_centre";
}

struct TDesignMigrationModel {
  double A4 = DefaultMigrationA4;
  TMigrationCentres Centres = DefaultMigrationCentres;
  std::array<TDesignRuleStage, 3> Stages{};
  int Target = -1;
  // The operators of stages 1 to 3 when they are not the model's defaults.
  std::optional<std::array<TDesignOperators, 3>> Operators;
};

struct TDesignReplicationModel {
  double A4 = DefaultReplicationA4;
  TReplicationCentres Centres = DefaultReplicationCentres;
  std::array<TDesignRuleStage, 3> Stages{};
  std::optional<std::array<TDesignOperators, 3>> Operators;
};

struct TDesignCluster {
  int Id = 0;
  int X = 0;
  int Y = 0;
  int Size = 100;
  TDesignSlotsInt Demand{};
  TDesignSlotsInt UpdateLevel{};
  int UpdatePercent = 0;
  int AverageDemand = 0;
  std::uint32_t Colour = 0;
  bool Selected = false;
  std::uint32_t SelectionColour = 0;
};

struct TDesignDemandEntry {
  int NodeId = 0;
  double Demand = 0.0;
  double UpdateRatio = 0.0;
};

// Where a fragment copy sits: the id of its node and its position in that node's fragments.
struct TDesignFragmentPlace {
  int NodeId = 0;
  int Position = 0;
  bool operator==(const TDesignFragmentPlace&) const = default;
  auto operator<=>(const TDesignFragmentPlace&) const = default;
};

struct TDesignFragment {
  int Id = 0;
  bool IsReplica = false;
  std::vector<TDesignFragmentPlace> Copies;  // the fragment's other copies, in list order
  bool SelfOrganizing = false;
  int ClusterCounter = 0;
  int SplitCounter = 0;
  int OffsetX = 0;
  int OffsetY = 0;
  bool Selected = false;
  std::uint32_t SelectionColour = 0;
  int SelectedCluster = -1;
  std::uint32_t Colour = 0;
  float AverageDemand = 0;
  float AverageUpdate = 0;
  float UpdateRatio = 0;
  float AverageResponseTime = 0;
  TDesignSlotsFloat NodeDemand{};
  TDesignSlotsFloat NodeUpdate{};
  TDesignSlotsFloat NodeUpdateRatio{};
  TDesignSlotsFloat NodeDemandSum{};
  TDesignSlotsFloat NodeUpdateSum{};
  TDesignSlotsFloat NodeResponseTime{};
  std::vector<TDesignDemandEntry> DemandEntries;
  std::vector<TDesignCluster> Clusters;
  // Only primaries have decision models, and not every primary: a copy that took over from a
  // destroyed primary has none.
  std::optional<TDesignMigrationModel> MigrationModel;
  std::optional<TDesignReplicationModel> ReplicationModel;
};

struct TDesignNode {
  int Id = 0;
  int X = 0;
  int Y = 0;
  int Processors = 1;
  int ProcessorCapacity = 100;
  int StorageCapacity = 100;
  int Capacity = 100;
  float ProcessorUtilization = 0;
  float StorageUtilization = 0;
  float Utilization = 0;
  int Connectivity = 0;
  std::uint32_t Colour = 0;
  bool Selected = false;
  std::uint32_t SelectionColour = 0;
  int SelectedFragment = -1;
  int FragmentCounter = 0;
  int BoxLeft = 0;
  int BoxTop = 0;
  std::vector<int> LinkIds;  // the links ending here, in attachment order
  std::vector<TDesignFragment> Fragments;
};

struct TDesignLink {
  int Id = 0;
  int NodeAId = 0;
  int NodeBId = 0;
  int Type = 0;
  float BaseDelay = 0;
  int Delay = 0;
  int Capacity = 0;
  float Utilization = 0;
  std::uint32_t Colour = 0;
  bool Selected = false;
  std::uint32_t SelectionColour = 0;
};

struct TDesignNetwork {
  int PathInfoMode = 0;
  int NodeIdCounter = 0;
  int LinkIdCounter = 0;
  int SelectedNode = -1;
  int SelectedLink = -1;
  std::vector<int> ResponseHistory;
  int FastestResponse = 100;
  int SlowestResponse = 0;
  std::vector<int> ResourceHistory;
  int MinimumUsage = 100;
  int MaximumUsage = 0;
  std::vector<TDesignNode> Nodes;
  std::vector<TDesignLink> Links;
  // Routing tables for node indices below the number of nodes: delays, intermediate node
  // indices (without the -1 end mark) and the ids of the links along each route.
  std::vector<std::vector<int>> Delay;
  std::vector<std::vector<std::vector<int>>> PathNodes;
  std::vector<std::vector<std::vector<int>>> PathLinks;
};

// A whole design. A design without a network (a window that has none) has no Network.
struct TDesign {
  TDesignProgram Program;
  TDesignSimulation Simulation;
  std::optional<TDesignNetwork> Network;
};
