/*
 * Gives every interrupt vector a handler and serves the timer tick. The constructor goes from
 * general to special: the handler that only returns, then the hardware lines, then the timer.
 * TimerTick updates the count in BIOS memory and passes its registers on to the user tick vector.
 */
#include "platform/bios/bios.h"

#include "platform/devices/timer.h"
#include "platform/machine/memory.h"
#include "platform/machine/ports.h"

namespace platform {

namespace {

constexpr uint16_t kMasterCommandPort = 0x20;
constexpr uint16_t kSlaveCommandPort = 0xA0;
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr uint8_t kFirstSlaveVector = 0x70;

}  // namespace

Bios::Bios(Cpu& cpu, Memory& memory, PortBus& ports, uint32_t start_ticks)
    : cpu_(cpu), memory_(memory), ports_(ports) {
  memory_.Write32(Memory::kBiosTickCount, start_ticks);
  memory_.Write8(Memory::kBiosMidnightFlag, 0);

  unserved_ = cpu_.AddService([](Registers&) {});
  const FarPointer master_line = cpu_.AddService([this](Registers&) { ports_.Out(kMasterCommandPort, kEndOfInterrupt); });
  const FarPointer slave_line = cpu_.AddService([this](Registers&) {
    ports_.Out(kSlaveCommandPort, kEndOfInterrupt);
    ports_.Out(kMasterCommandPort, kEndOfInterrupt);
  });
  // This must come first, because the assignments below replace some of these vectors.
  for (int n = 0; n < 256; ++n) cpu_.SetVector(static_cast<uint8_t>(n), unserved_);
  for (int line = 1; line < 8; ++line) cpu_.SetVector(static_cast<uint8_t>(kTimerVector + line), master_line);
  for (int line = 0; line < 8; ++line) cpu_.SetVector(static_cast<uint8_t>(kFirstSlaveVector + line), slave_line);
  cpu_.SetVector(kTimerVector, cpu_.AddService([this](Registers& regs) { TimerTick(regs); }));
}

void Bios::TimerTick(Registers& regs) {
  uint32_t count = memory_.Read32(Memory::kBiosTickCount) + 1;
  // A tick from kTicksPerDay - 1 stores 0, so the count never stands at kTicksPerDay after a tick.
  if (count >= Timer::kTicksPerDay) {
    count = 0;
    memory_.Write8(Memory::kBiosMidnightFlag, 1);
  }
  memory_.Write32(Memory::kBiosTickCount, count);
  // Sent before the user tick, so that it does not depend on that handler returning.
  ports_.Out(kMasterCommandPort, kEndOfInterrupt);
  cpu_.Interrupt(kUserTickVector, regs);
}

}  // namespace platform
