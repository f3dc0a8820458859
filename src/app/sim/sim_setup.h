#pragma once

#include "app/sim/sim_options.h"

class TSimulation;

// The user's actions between the New command and pressing Run, in the order of a session at the
// desktop program: the frequencies and thresholds dialogs, the three level track bars, the mode
// toggles, a click on a fragment, the self-organization toggle and the operation switches.
// Options that were not given change nothing. Throws TSimUsageError when --select names no
// existing node or fragment (then nothing has been selected).
void ApplySimOptions(const TSimOptions& options, TSimulation& simulation);
