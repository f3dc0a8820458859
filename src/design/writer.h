#pragma once

#include <string>

#include <nlohmann/json.hpp>

class TSimulation;

// Writes the design of one network window: its network with everything the model carries from
// one computation to the next, the window's simulation state (modes, frequencies, operation
// switches, clock, counters, activity history, selection) and the program-wide state the run
// depends on (thresholds, levels, the self-organization switch, PartitionTurn and the random
// generator's state, read from the settings and random source the simulation works with).
// The run flag and the mouse state of the views are not part of a design.
class TDesignWriter {
 public:
  static nlohmann::ordered_json ToDocument(const TSimulation& simulation);
  static std::string ToText(const TSimulation& simulation);
  // Writes the design to path. The text is read back and checked first, so a design that is
  // saved always opens again; then it replaces the file atomically. Throws TDesignError with a
  // message naming the file; the file is then as it was.
  static void Save(const TSimulation& simulation, const std::string& path);
};
