#pragma once

// The per-tick CSV writer lives with the simulation, so that the desktop program's trace
// export writes it with the same code.
#include "simulation/tick_trace.h"
