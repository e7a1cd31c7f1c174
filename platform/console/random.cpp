// Placeholder generator until the console services land.
#include "platform/console/random.h"

#include <cstring>

namespace platform {

void Random::Seed(double seed) {
  uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  state_ = static_cast<uint32_t>(bits ^ (bits >> 32)) & 0xFFFFFF;
}

float Random::Next() {
  state_ = (state_ * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return static_cast<float>(state_) / 16777216.0f;
}

}  // namespace platform
