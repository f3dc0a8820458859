/*
 * Compares the shortcuts in TruncatedSums with the same sums done in long double. Both references
 * add first and truncate once, toward zero, and that order is what the shortcuts must reproduce.
 * The first test walks through a full grid, the second picks floats where rounding is most likely
 * to go wrong, and the last covers negative input.
 */
#include "model/truncated_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// The product counts hundredths: total 5 and product 250 give 5 + 2.5, truncated to 7.
int ExtendedHundredths(int total, int product) {
  return static_cast<int>(total + static_cast<long double>(product) * 0.01);
}

int ExtendedAdd(int total, float value) {
  return static_cast<int>(total + static_cast<long double>(value));
}

// Every product of two whole percentages, on every running total a figure can reach.
TEST(TruncatedSums, HundredthsShortcutMatchesTheExtendedSumForEveryPercentProduct) {
  for (int total = 0; total <= 1000; ++total)
    for (int product = 0; product <= 10000; ++product)
      ASSERT_EQ(TruncatedSums::AddHundredths(total, product, true),
                ExtendedHundredths(total, product))
          << total << " + " << product << " * 0.01";
}

// The floats that lie nearest to whole numbers from below, tiny ones, and random ones.
TEST(TruncatedSums, WholePartShortcutMatchesTheExtendedSum) {
  // The fixed seed makes a failing value come up again on the next run.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(0.0f, 2000.0f);
  // The largest total still leaves room for the largest value, so no sum overflows an int.
  const int totals[] = {0, 1, 5, 99, 100, 901, 65535, 1 << 20, (1 << 30) - 1};
  for (const int total : totals) {
    for (int whole = 0; whole <= 1000; ++whole) {
      const float near = static_cast<float>(whole);
      // The float just below 1 must add nothing: 99 + 0.99999994 is 99, while a float sum would
      // round to 100.
      for (const float value :
           {near, std::nextafter(near, 0.0f), std::nextafter(near, 2000.0f),
            std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()}) {
        ASSERT_EQ(TruncatedSums::Add(total, value, true), ExtendedAdd(total, value))
            << total << " + " << value;
      }
    }
    for (int k = 0; k < 20000; ++k) {
      const float value = spread(random);
      ASSERT_EQ(TruncatedSums::Add(total, value, true), ExtendedAdd(total, value))
          << total << " + " << value;
    }
  }
}

// Negative entries and values take the extended sum.
TEST(TruncatedSums, NegativeInputsTakeTheExtendedSum) {
  // Adding whole parts alone would fail here: 3 - 1.5 truncates to 1, but 3 plus the whole part -1
  // is 2. Likewise -3 + 1.5 gives -1, not -2.
  EXPECT_EQ(TruncatedSums::AddHundredths(3, -150, true), ExtendedHundredths(3, -150));
  EXPECT_EQ(TruncatedSums::AddHundredths(-3, 150, true), ExtendedHundredths(-3, 150));
  EXPECT_EQ(TruncatedSums::Add(2, -0.5f, true), ExtendedAdd(2, -0.5f));
  EXPECT_EQ(TruncatedSums::Add(-2, 0.5f, true), ExtendedAdd(-2, 0.5f));
}

}  // namespace
