#pragma once
// The system timer: channel 0 of the timer chip ticks 1193180/65536 times a second, and
// each tick is a pulse on interrupt line 0. The BIOS's handler behind vector 08h counts
// the ticks in the BIOS data area (0040:006C), which returns to 0 at midnight (1800B0h
// ticks); the time of day is read from that count.

#include <cstdint>

namespace platform {

class Clock;
class InterruptControllers;
class Memory;

class Timer {
 public:
  static constexpr uint32_t kInputHz = 1193180;
  static constexpr uint32_t kTicksPerDay = 0x1800B0;
  static constexpr int kLine = 0;

  // Starts the timer at `seconds_since_midnight`: the ticks keep the phase they have
  // counted from midnight.
  Timer(Clock& clock, Memory& memory, InterruptControllers& interrupts, double seconds_since_midnight);
  ~Timer();

  // The tick count at the start (what the BIOS sets 0040:006C to).
  uint32_t start_ticks() const { return start_ticks_; }
  // Seconds since midnight as a single, changing at each tick (costs a hardware read).
  float TimeOfDay();
  // The BIOS tick count (without the cost of a read).
  uint32_t ticks() const;
  // The emulated time of tick number `n` counted from midnight of the first day.
  static uint64_t TickTimeUs(uint64_t n);

 private:
  void Tick();

  Clock& clock_;
  Memory& memory_;
  InterruptControllers& interrupts_;
  uint64_t ticks_since_origin_ = 0;  // ticks since midnight of the start day
  uint64_t origin_us_ = 0;           // emulated time of that midnight, as an offset
  uint32_t start_ticks_ = 0;
  uint64_t event_ = 0;
};

}  // namespace platform
