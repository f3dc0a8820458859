#pragma once

#include <array>

#include "simulation/frequencies.h"

struct TSimulationSettings;

// The settings dialogs' edits, as the desktop program's dialogs make them when closed with OK
// and the headless runners make them from their options.

// What the frequencies dialog's bars show when they are moved to these six in order, the
// self-organization bar first: an operation frequency above it is lowered to it. The dialog
// closed with OK gives a window the six its bars show, as they are: a self-organization bar
// lowered after the others leaves them above it.
TFrequencies FrequenciesEnteredInOrder(const TFrequencies& frequencies);

// The five thresholds in the dialog's order: partitioning, migration, combining, replication
// and replica destruction.
using TThresholdValues = std::array<int, 5>;
// The thresholds dialog closed with OK. The replication level follows the replication
// threshold (level = 100 - threshold, held to the level's 0..100) and the threshold is then
// 100 - level.
void ApplyThresholds(TSimulationSettings& settings, const TThresholdValues& thresholds);
