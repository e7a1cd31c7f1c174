#include "platform/console/random.h"

#include <cstring>

namespace platform {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;
}  // namespace

void Random::Seed(double seed) {
  // Equal seeds must give equal sequences: a negative zero seeds as zero.
  if (seed == 0.0) seed = 0.0;
  uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  // SplitMix64's finaliser spreads every bit of the seed over the whole state.
  bits += 0x9E3779B97F4A7C15ull;
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
  state_ = bits ^ (bits >> 31);
}

float Random::Next() {
  state_ = state_ * kMultiplier + kIncrement;
  // 24 bits fill a single's mantissa exactly: the largest value is 1 - 2^-24.
  const auto top = static_cast<uint32_t>(state_ >> 40);
  return static_cast<float>(top) / 16777216.0f;
}

}  // namespace platform
