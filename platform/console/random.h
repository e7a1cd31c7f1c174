#pragma once
// The platform's random-number generator: singles in [0, 1), never 1.0. The same seed
// gives the same sequence; an unseeded generator starts from a fixed state.
//
// The generator is a 64-bit linear congruential one (multiplier 6364136223846793005,
// increment 1442695040888963407, modulo 2^64); each value is the top 24 bits of the
// state divided by 2^24, so that every value is an exact single below 1. A seed is mixed
// into the state through the SplitMix64 finaliser, so that seeds one clock tick apart
// start unrelated sequences.

#include <cstdint>

namespace platform {

class Random {
 public:
  // Seeds the generator from a number (RANDOMIZE TIMER passes the time of day).
  void Seed(double seed);
  // The next value, in [0, 1).
  float Next();

 private:
  uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

}  // namespace platform
