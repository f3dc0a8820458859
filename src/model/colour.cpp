#include "model/colour.h"

#include <cmath>

int ColourByte(long double x) {
  if (!std::isfinite(x)) return 0;
  if (x > -1e18L && x < 1e18L) return static_cast<int>(static_cast<long long>(x) & 0xFF);
  // fmod of the truncated value is exact, so this equals the low byte of the integer even where
  // the integer would not fit into any integer type.
  long double low = std::fmod(std::trunc(x), 256.0L);
  if (low < 0) low += 256.0L;
  return static_cast<int>(low);
}
