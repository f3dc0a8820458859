/*
 * Counts an experiment's combinations and runs as the product of the groups' step counts, for runs
 * also times the seeds. The numeric counts stop multiplying once past LargestMaximumRuns, so
 * beyond it they only tell that the limit is exceeded. The text counts multiply decimal digits
 * instead and stay exact.
 */
#include "app/experiment/experiment.h"

#include <algorithm>

namespace {

// Decimal digits, lowest first, times a factor: exact for any size.
void Multiply(std::string& digits, std::size_t factor) {
  // For 12 times 15, "21" becomes "081": 2*15 leaves 0 and carries 3, 1*15+3 leaves 8 and carries
  // 1, which is appended.
  unsigned long long carry = 0;
  for (char& digit : digits) {
    const unsigned long long value = static_cast<unsigned long long>(digit - '0') * factor + carry;
    digit = static_cast<char>('0' + value % 10);
    carry = value / 10;
  }
  for (; carry > 0; carry /= 10) digits += static_cast<char>('0' + carry % 10);
}

std::string Product(const std::vector<std::size_t>& factors) {
  std::string digits = "1";
  for (const std::size_t factor : factors) {
    // Multiplying by zero would keep the digit count: 12 would become "00".
    if (factor == 0) return "0";
    Multiply(digits, factor);
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace

long long TExperiment::CombinationCount() const {
  long long count = 1;
  for (const TSettingGroup& group : Groups) {
    count *= static_cast<long long>(group.Tuples.size());
    // Beyond any run limit already; keeps the product from overflowing.
    if (count > LargestMaximumRuns) return LargestMaximumRuns + 1LL;
  }
  return count;
}

long long TExperiment::RunCount() const {
  return CombinationCount() * static_cast<long long>(Seeds.size());
}

std::string TExperiment::CombinationCountText() const {
  std::vector<std::size_t> factors;
  for (const TSettingGroup& group : Groups) factors.push_back(group.Tuples.size());
  return Product(factors);
}

std::string TExperiment::RunCountText() const {
  std::vector<std::size_t> factors;
  for (const TSettingGroup& group : Groups) factors.push_back(group.Tuples.size());
  factors.push_back(Seeds.size());
  return Product(factors);
}
