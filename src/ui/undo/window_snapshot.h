#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

class TSimulation;

// What a network window's edit can change, captured exactly: its network (everything a design
// file holds of it) and its selection, taken with the design writer. The program-wide part of a
// design (thresholds, levels, the random state) is not in it; the random state is kept beside
// it so that an undone edit can give back the draws it made.
struct TWindowSnapshot {
  QByteArray Design;         // compressed design text without the program-wide part
  std::size_t ModelKey = 0;  // the same without the selection: what an edit changes
  std::uint64_t RandomState = 0;

  // A snapshot that could not be taken (a design the writer refuses) holds nothing.
  bool IsEmpty() const { return Design.isEmpty(); }
};

// Takes the snapshot; empty when the design cannot be written.
TWindowSnapshot TakeWindowSnapshot(const TSimulation& simulation);

// Gives the simulation the snapshot's network and selection (its modes, frequencies, clock and
// histories stay; the routing-table display mode, which only the view changes, stays too).
// Returns false, changing nothing, when the snapshot cannot be read back.
bool RestoreWindowSnapshot(TSimulation& simulation, const TWindowSnapshot& snapshot);

// Drops every member of a design that only records the selection ("selected...",
// "selection_colour"), so that two designs that differ only in what is selected compare equal.
void DropSelectionMembers(nlohmann::ordered_json& design);
