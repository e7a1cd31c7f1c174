#pragma once
// The platform's random-number generator: singles in [0, 1), never 1.0. The same seed
// gives the same sequence; an unseeded generator starts from a fixed state.

#include <cstdint>

namespace platform {

class Random {
 public:
  // Seeds the generator from a number (RANDOMIZE TIMER passes the time of day).
  void Seed(double seed);
  // The next value, in [0, 1).
  float Next();

 private:
  uint32_t state_ = 0x50000;
};

}  // namespace platform
