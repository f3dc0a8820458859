#pragma once

#include <array>
#include <cstddef>

// The six operation frequencies of a window's simulation, in percent, indexed by their enum:
// the one place of their order (the frequencies dialog's, which the runner's --frequencies and
// a saved design follow too), their defaults and the names saved designs give them.

enum class TFrequency {
  SelfOrganization,
  Partitioning,
  Migration,
  Combining,
  Replication,
  Destruction
};

inline constexpr int FrequencyCount = 6;

struct TFrequencies {
  // A new window's: partitioning and combining at half the self-organization frequency,
  // replication at a third of it, migration and replica destruction at it.
  std::array<int, FrequencyCount> Values{10, 5, 10, 5, 3, 10};

  int operator[](TFrequency which) const { return Values[static_cast<std::size_t>(which)]; }
  int& operator[](TFrequency which) { return Values[static_cast<std::size_t>(which)]; }
  bool operator==(const TFrequencies&) const = default;
};

// The key of each frequency in a saved design.
inline constexpr std::array<const char*, FrequencyCount> FrequencyKeys = {
    "self_organization", "partitioning", "migration", "combining", "replication", "destruction"};
