#pragma once

// The program-wide settings: one instance for the whole program, shared by every network
// window and passed explicitly to whatever reads it. A plain record with no dependencies.
struct TSimulationSettings {
  double PartitioningThreshold = 75.0;
  double MigrationThreshold = 50.0;
  double CombiningThreshold = 50.0;
  double ReplicationThreshold = 50.0;  // kept at 100 - ReplicationLevel
  double DestructionThreshold = 5.0;
  bool PartitionTurn = false;
  bool SelfOrganizationEnabled = false;
  int ReplicationLevel = 50;
  int UpdateRatio = 50;
  int ReplicaSynchronization = 50;

  void SetReplicationLevel(int level) {
    ReplicationLevel = level;
    ReplicationThreshold = 100 - level;
  }
};
