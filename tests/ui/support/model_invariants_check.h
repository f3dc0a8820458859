#pragma once

// CheckModelInvariants (network or simulation): see tests/simulation/model_invariants.h.
#include "simulation/model_invariants.h"
