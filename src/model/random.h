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
