#pragma once

// The mixing of a user's seed into a start state lives with the generator, so that the core's
// own seeded draws (the network generator's) use it too.
#include "model/random.h"
