#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim_runner.h"
#include "app/sim/sim_seed.h"
#include "model/random.h"

namespace {

// The first draw of Random(n) from a given generator state.
int FirstDraw(std::uint64_t state, int n) {
  TRandom random;
  random.SetState(state);
  return random.Random(n);
}

std::string Trace(const std::vector<std::string>& extra) {
  std::vector<std::string> arguments = {"--demands", "auto", "--fragments", "multi",
                                        "--ticks",   "40",   "--trace",     "-"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunQuorlaneSim(arguments, out, err), 0) << err.str();
  return out.str();
}

}  // namespace

TEST(SimSeedTest, IsSplitMix64sMixingFunction) {
  // The first outputs of SplitMix64 started from 0 and from 1 in its reference implementation.
  EXPECT_EQ(SeedState(0), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(SeedState(1), 0x910A2DEC89025CC1ULL);
}

// Nearby raw states start alike; nearby seeds do not.
TEST(SimSeedTest, NearbySeedsGiveUnrelatedFirstDraws) {
  EXPECT_EQ(FirstDraw(1, 1 << 30), FirstDraw(2, 1 << 30));

  std::set<int> raw;
  std::set<int> seeded;
  for (std::uint64_t k = 1; k <= 1000; ++k) {
    raw.insert(FirstDraw(k, 1000));
    seeded.insert(FirstDraw(SeedState(k), 1000));
  }
  // States 1..1000 all start in the lowest six 2^32 steps of the state space.
  EXPECT_LE(raw.size(), 6u);
  // 1000 independent draws of 0..999 hit about 632 distinct values.
  EXPECT_GT(seeded.size(), 580u);
  EXPECT_LT(seeded.size(), 690u);
}

TEST(SimSeedTest, ASeedChangesTheRunAndRepeatsIt) {
  const std::string unseeded = Trace({});
  EXPECT_EQ(Trace({"--seed", "1"}), Trace({"--seed", "1"}));
  EXPECT_NE(Trace({"--seed", "1"}), unseeded);
  EXPECT_NE(Trace({"--seed", "1"}), Trace({"--seed", "2"}));
  // The seed that happens to be the initial state is no shortcut back to the unseeded run.
  EXPECT_NE(Trace({"--seed", std::to_string(TRandom::InitialState)}), unseeded);
}
