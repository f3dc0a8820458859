#include "model/random.h"

int TRandom::Random(int n) {
  State = State * 22695477ULL + 1ULL;
  const std::uint32_t r = static_cast<std::uint32_t>(State >> 32) & 0x7FFFFFFFu;
  return n <= 0 ? 0 : static_cast<int>(r % static_cast<std::uint32_t>(n));
}
