// The link loads' quick term against the full computation's rounding in extended precision.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "model/link_load_memo.h"

namespace {

float FullTerm(float load, int capacity) {
  return capacity >= 1 ? static_cast<float>(static_cast<long double>(load) * 100 / capacity) : 0.0f;
}

bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// Capacities of every size, around the largest for which the quotient is taken in double (2^29),
// and none at all.
constexpr int Capacities[] = {1,       2,         3,         7,         9,       10,   30,
                              90,      99,        100,       101,       997,     4096, 65537,
                              1048576, 536870911, 536870912, 536870915, INT_MAX, 0,    -5};

TEST(LinkLoadTermTest, RoundsLikeTheFullComputationForEveryFloatPattern) {
  std::mt19937 bits(20261225);
  for (const int capacity : Capacities) {
    for (int draw = 0; draw < 200000; ++draw) {
      // Any finite float that is not negative: every significand and exponent occurs.
      const auto pattern = static_cast<std::uint32_t>(bits() & 0x7FFFFFFFu);
      float load;
      std::memcpy(&load, &pattern, sizeof(float));
      if (!std::isfinite(load)) continue;
      ASSERT_TRUE(SameBits(LinkLoadTerm(load, capacity), FullTerm(load, capacity)))
          << "load " << load << " capacity " << capacity;
    }
  }
}

TEST(LinkLoadTermTest, RoundsLikeTheFullComputationForTheModelsLoads) {
  // Loads as fragments give them: a size times a per-node demand times 0.01.
  for (const int capacity : Capacities) {
    for (int size = 0; size <= 300; ++size) {
      for (int demandTenths = 0; demandTenths <= 1000; demandTenths += 7) {
        const float demand = static_cast<float>(demandTenths / 10.0L);
        const float load = static_cast<float>(static_cast<long double>(size) * demand * 0.01);
        ASSERT_TRUE(SameBits(LinkLoadTerm(load, capacity), FullTerm(load, capacity)))
            << "size " << size << " demand " << demand << " capacity " << capacity;
      }
    }
  }
}

// The quick sums add in float what the full computation adds in extended precision.
TEST(LinkLoadTermTest, FloatAdditionRoundsLikeExtendedPrecision) {
  std::mt19937 bits(7);
  for (int draw = 0; draw < 1000000; ++draw) {
    const std::uint32_t patterns[2] = {static_cast<std::uint32_t>(bits() & 0x7FFFFFFFu),
                                       static_cast<std::uint32_t>(bits() & 0x7FFFFFFFu)};
    float a;
    float b;
    std::memcpy(&a, &patterns[0], sizeof(float));
    std::memcpy(&b, &patterns[1], sizeof(float));
    // Near each other in size too, where the last digits decide.
    if (draw % 2 == 0) b = std::ldexp(a, static_cast<int>(bits() % 30) - 15) + b * 0x1p-40f;
    if (!std::isfinite(a) || !std::isfinite(b)) continue;
    const float extended = static_cast<float>(static_cast<long double>(a) + b);
    ASSERT_TRUE(SameBits(a + b, extended)) << a << " + " << b;
  }
}

}  // namespace
