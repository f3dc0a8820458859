#pragma once

#include <cstdint>

// The generator's start state for a seed the user gives. The generator's first draws from
// nearby states are nearly equal (states 1 and 2 give the same first upper 32 bits), so the
// seed goes through SplitMix64's 64-bit mixing function: seeds 1, 2, 3, ... give unrelated
// sequences from the first draw on.
std::uint64_t SeedState(std::uint64_t seed);
