#pragma once

#include <array>

struct TSimulationSettings;
class TSimulation;

// The settings dialogs' edits, as the desktop program's dialogs make them when closed with OK
// and the headless runners make them from their options.

// A window's six frequencies in the dialog's order: self-organization, partitioning,
// migration, combining, replication and replica destruction.
using TFrequencies = std::array<int, 6>;
TFrequencies FrequenciesOf(const TSimulation& simulation);
// The frequencies dialog closed with OK: the six as its bars show them. The dialog lowers an
// operation bar moved above the self-organization bar, but a self-organization bar lowered
// afterwards leaves the others where they are, so any six are taken as they are. Undo puts a
// window's six back the same way.
void SetFrequencies(TSimulation& simulation, const TFrequencies& frequencies);
// What the dialog's bars show when they are moved to these six in order, the
// self-organization bar first: an operation frequency above it is lowered to it.
TFrequencies FrequenciesEnteredInOrder(const TFrequencies& frequencies);

// The five thresholds in the dialog's order: partitioning, migration, combining, replication
// and replica destruction.
using TThresholdValues = std::array<int, 5>;
// The thresholds dialog closed with OK. The replication level follows the replication
// threshold (level = 100 - threshold, held to the level's 0..100) and the threshold is then
// 100 - level.
void ApplyThresholds(TSimulationSettings& settings, const TThresholdValues& thresholds);
