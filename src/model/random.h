#pragma once

#include <cstdint>

// The program's only source of chance: a 64-bit linear congruential generator that starts
// from the same state at every program start, so the same user actions replay the same draws.
class TRandom {
 public:
  static constexpr std::uint64_t InitialState = 1;

  // An integer in 0..n-1; 0 when n is 0 (the generator still advances).
  int Random(int n);

  std::uint64_t GetState() const { return State; }
  void SetState(std::uint64_t state) { State = state; }

 private:
  std::uint64_t State = InitialState;
};

// The generator's start state for a seed the user gives. The generator's first draws from
// nearby states are nearly equal (states 1 and 2 give the same first upper 32 bits), so the
// seed goes through SplitMix64's 64-bit mixing function: seeds 1, 2, 3, ... give unrelated
// sequences from the first draw on.
std::uint64_t SeedState(std::uint64_t seed);
