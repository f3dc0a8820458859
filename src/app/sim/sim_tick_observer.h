#pragma once

// The observer of a run's ticks lives with the simulation, which the desktop program shares.
#include "simulation/tick_observer.h"
