#pragma once

#include <array>
#include <cstddef>

// The term centres of the two decision models (in percent of each variable's range), indexed by
// their enums: the one place of their order, their defaults and the names options and saved
// designs give them; beside them the default exponent A4 of each model's last stage.

enum class TMigrationCentre {
  RemoteDemand,
  RemoteAttraction,
  LocalDemand,
  MigrationForce,
  LocalLoad,
  LocalRepulsion,
  RemoteLoad
};

enum class TReplicationCentre {
  RemoteDemand,
  Attraction,
  LocalDemand,
  ReplicationForce,
  UpdateLevel,
  Dampening,
  Availability
};

inline constexpr int ModelCentreCount = 7;

template <class TCentre>
struct TModelCentres {
  std::array<int, ModelCentreCount> Values{};

  int operator[](TCentre which) const { return Values[static_cast<std::size_t>(which)]; }
  int& operator[](TCentre which) { return Values[static_cast<std::size_t>(which)]; }
  bool operator==(const TModelCentres&) const = default;
};

using TMigrationCentres = TModelCentres<TMigrationCentre>;
using TReplicationCentres = TModelCentres<TReplicationCentre>;

// A new model's centres.
inline constexpr TMigrationCentres DefaultMigrationCentres{{50, 50, 50, 75, 75, 50, 75}};
inline constexpr TReplicationCentres DefaultReplicationCentres{{50, 50, 50, 55, 25, 50, 40}};

// A new model's exponent A4 of its last stage.
inline constexpr double DefaultMigrationA4 = 0.33;
inline constexpr double DefaultReplicationA4 = 0.15;

// The centres as options name them ("remote-demand", ...); a saved design writes each with '_'
// for '-' and "_centre" after it.
inline constexpr std::array<const char*, ModelCentreCount> MigrationCentreOptions = {
    "remote-demand", "remote-attraction", "local-demand", "migration-force",
    "local-load",    "local-repulsion",   "remote-load"};
inline constexpr std::array<const char*, ModelCentreCount> ReplicationCentreOptions = {
    "remote-demand", "attraction", "local-demand", "replication-force",
    "update-level",  "dampening",  "availability"};
