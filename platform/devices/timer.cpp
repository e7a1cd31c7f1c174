#include "platform/devices/timer.h"

#include <cmath>

#include "platform/devices/pic.h"
#include "platform/machine/clock.h"
#include "platform/machine/costs.h"
#include "platform/machine/memory.h"

namespace platform {

// Tick n falls at n x 65536 / 1193180 seconds after midnight, rounded up to the microsecond.
uint64_t Timer::TickTimeUs(uint64_t n) {
  const uint64_t numerator = n * 65536ull * 1000000ull;
  return (numerator + kInputHz - 1) / kInputHz;
}

Timer::Timer(Clock& clock, Memory& memory, InterruptControllers& interrupts, double seconds_since_midnight)
    : clock_(clock), memory_(memory), interrupts_(interrupts) {
  const double clamped = std::fmod(std::max(0.0, seconds_since_midnight), 86400.0);
  const uint64_t start_us = static_cast<uint64_t>(std::llround(clamped * 1e6));
  // The emulated clock starts at 0 on the start day's `start_us`.
  origin_us_ = start_us;
  ticks_since_origin_ = start_us * kInputHz / (65536ull * 1000000ull);
  start_ticks_ = static_cast<uint32_t>(ticks_since_origin_ % kTicksPerDay);
  const uint64_t next = TickTimeUs(ticks_since_origin_ + 1) - origin_us_;
  // The tick by itself changes the tick count alone, nothing a host shows or sounds (a
  // program's own handler on it is the window's to look out for).
  event_ = clock_.At(next, [this] { Tick(); }, Clock::Effect::kQuiet);
}

Timer::~Timer() { clock_.Cancel(event_); }

void Timer::Tick() {
  ++ticks_since_origin_;
  event_ = clock_.At(TickTimeUs(ticks_since_origin_ + 1) - origin_us_, [this] { Tick(); }, Clock::Effect::kQuiet);
  interrupts_.Pulse(kLine);
}

uint32_t Timer::ticks() const { return memory_.Read32(Memory::kBiosTickCount); }

float Timer::TimeOfDay() {
  clock_.ChargeNs(cost::kHardwareReadNs);
  return static_cast<float>(static_cast<double>(ticks()) * 65536.0 / kInputHz);
}

}  // namespace platform
