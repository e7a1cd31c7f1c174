#pragma once
// The ROM's own interrupt services, behind the vectors as the BIOS leaves them:
//   08h  the timer tick: the count at 0040:006C goes up by one (to 0 at midnight, which
//        sets the midnight flag at 0040:0070), the end of interrupt goes to the
//        controller, then vector 1Ch is called;
//   09h-0Fh, 70h-77h  the other hardware lines: the end of interrupt (to both
//        controllers for lines 8-15), nothing else;
//   every other vector (1Ch, the user tick, among them)  a handler that only returns.
// They cost no emulated time.

#include <cstdint>

#include "platform/cpu/cpu.h"

namespace platform {

class Memory;
class PortBus;

class Bios {
 public:
  static constexpr uint8_t kTimerVector = 0x08;
  static constexpr uint8_t kUserTickVector = 0x1C;

  // Sets the tick count to `start_ticks` and every vector to the ROM's handlers.
  Bios(Cpu& cpu, Memory& memory, PortBus& ports, uint32_t start_ticks);

  // The handler that only returns, behind every vector that nothing serves.
  FarPointer unserved_handler() const { return unserved_; }

 private:
  void TimerTick(Registers& regs);

  Cpu& cpu_;
  Memory& memory_;
  PortBus& ports_;
  FarPointer unserved_;
};

}  // namespace platform
