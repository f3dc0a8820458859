/*
 * Steps a 64-bit state by multiply-and-add and reduces 31 of its upper bits modulo n; SeedState
 * scrambles a seed into a state.
 */
#include "model/random.h"

int TRandom::Random(int n) {
  State = State * 22695477ULL + 1ULL;
  const std::uint32_t r = static_cast<std::uint32_t>(State >> 32) & 0x7FFFFFFFu;
  return n <= 0 ? 0 : static_cast<int>(r % static_cast<std::uint32_t>(n));
}

std::uint64_t SeedState(std::uint64_t seed) {
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
