/*
 * Models the master and slave interrupt controllers, from a device raising a line to the vector
 * the processor receives. Raise latches a request on a rising edge; Acknowledge picks the
 * highest-priority unmasked one, moves it to in service and returns its vector; an
 * end-of-interrupt command then lets equal and lower priorities through again. Whatever may make a
 * request deliverable, a new edge or a port write, asks the clock for a safe point. The slave's
 * requests reach the processor through the master's cascade line, so both chips take part in them.
 */
#include "platform/devices/pic.h"

#include "platform/devices/bus_trace.h"
#include "platform/machine/clock.h"

namespace platform {

namespace {

constexpr uint8_t kMasterVectorBase = 0x08;
constexpr uint8_t kSlaveVectorBase = 0x70;

// Command words written to the even port.
constexpr uint8_t kIcw1 = 0b0001'0000;         // bit 4: the start of initialisation
constexpr uint8_t kIcw1Single = 0b0000'0010;   // no cascade: no ICW3
constexpr uint8_t kIcw1NeedsIcw4 = 0b0000'0001;
constexpr uint8_t kOcw3 = 0b0000'1000;         // bit 3 (bit 4 clear): OCW3, else OCW2
constexpr uint8_t kOcw3ReadRegister = 0b0000'0010;
constexpr uint8_t kOcw3ReadInService = 0b0000'0001;
constexpr uint8_t kOcw2Eoi = 0b0010'0000;
constexpr uint8_t kOcw2Specific = 0b0100'0000;
constexpr uint8_t kIcw4AutoEoi = 0b0000'0010;

uint8_t Bit(int line) { return static_cast<uint8_t>(1u << line); }

}  // namespace

InterruptControllers::InterruptControllers(Clock& clock, PortBus& ports) : clock_(clock) {
  Reset(kBiosMasterMask, kBiosSlaveMask);
  auto read = [this](uint16_t port) -> uint8_t {
    // Bit 7 of the port tells A0h-A1h from 20h-21h.
    const Chip& chip = (port & 0x80) != 0 ? slave_ : master_;
    if ((port & 1) != 0) return chip.mask;
    return chip.read_in_service ? chip.in_service : chip.requests;
  };
  auto write = [this](uint16_t port, uint8_t value) {
    Chip& chip = (port & 0x80) != 0 ? slave_ : master_;
    if ((port & 1) != 0) {
      WriteData(chip, value);
    } else {
      WriteCommand(chip, value);
    }
    // A mask opened or an interrupt ended may let a waiting request through.
    clock_.RequestSafePoint();
  };
  master_ports_ = ports.ClaimRange(0x20, 2, read, write);
  slave_ports_ = ports.ClaimRange(0xA0, 2, read, write);
}

void InterruptControllers::Reset(uint8_t master_mask, uint8_t slave_mask) {
  // The line levels belong to the devices, not to the chip, so they outlive a reset. If they were
  // cleared, raising a line that is still high would count as a new edge.
  const uint8_t master_high = master_.lines_high;
  const uint8_t slave_high = slave_.lines_high;
  master_ = Chip{};
  slave_ = Chip{};
  master_.lines_high = master_high;
  slave_.lines_high = slave_high;
  master_.mask = master_mask;
  slave_.mask = slave_mask;
  master_.vector_base = kMasterVectorBase;
  slave_.vector_base = kSlaveVectorBase;
}

void InterruptControllers::SetTrace(BusTrace* trace) {
  trace_ = trace;
  if (trace_ != nullptr) {
    trace_->Watch(0x20, 2);
    trace_->Watch(0xA0, 2);
  }
}

void InterruptControllers::Raise(int line) {
  Chip& chip = line < 8 ? master_ : slave_;
  const uint8_t bit = Bit(line & 7);
  // Only a rising edge makes a request; a line that stays high must go through Lower before it can
  // ask again.
  if ((chip.lines_high & bit) != 0) return;
  chip.lines_high |= bit;
  chip.requests |= bit;
  clock_.RequestSafePoint();
}

// A request already latched stays pending after the line drops, which is what lets Pulse work.
void InterruptControllers::Lower(int line) {
  Chip& chip = line < 8 ? master_ : slave_;
  chip.lines_high &= static_cast<uint8_t>(~Bit(line & 7));
}

void InterruptControllers::Pulse(int line) {
  Raise(line);
  Lower(line);
}

bool InterruptControllers::line_high(int line) const {
  const Chip& chip = line < 8 ? master_ : slave_;
  return (chip.lines_high & Bit(line & 7)) != 0;
}

uint16_t InterruptControllers::requests() const { return static_cast<uint16_t>(master_.requests | (slave_.requests << 8)); }

uint16_t InterruptControllers::in_service() const {
  return static_cast<uint16_t>(master_.in_service | (slave_.in_service << 8));
}

uint16_t InterruptControllers::masks() const { return static_cast<uint16_t>(master_.mask | (slave_.mask << 8)); }

uint8_t InterruptControllers::VectorOf(int line) const {
  return static_cast<uint8_t>(line < 8 ? master_.vector_base + line : slave_.vector_base + (line - 8));
}

int InterruptControllers::Pending(const Chip& chip, uint8_t extra_requests) {
  const uint8_t asking = static_cast<uint8_t>((chip.requests | extra_requests) & ~chip.mask);
  for (int line = 0; line < 8; ++line) {
    // Nothing of equal or higher priority may be in service.
    if ((chip.in_service & Bit(line)) != 0) return -1;
    if ((asking & Bit(line)) != 0) return line;
  }
  return -1;
}

std::optional<uint8_t> InterruptControllers::Acknowledge() {
  const int line = Pending(master_, SlaveAsks() ? Bit(kCascadeLine) : 0);
  if (line < 0) return std::nullopt;
  if (line == kCascadeLine && SlaveAsks()) {
    const int slave_line = Pending(slave_, 0);
    slave_.requests &= static_cast<uint8_t>(~Bit(slave_line));
    if (!slave_.auto_eoi) slave_.in_service |= Bit(slave_line);
    if (!master_.auto_eoi) master_.in_service |= Bit(kCascadeLine);
    return static_cast<uint8_t>(slave_.vector_base + slave_line);
  }
  // Clearing the request here lets a new edge during the handler latch another one for later.
  master_.requests &= static_cast<uint8_t>(~Bit(line));
  if (!master_.auto_eoi) master_.in_service |= Bit(line);
  return static_cast<uint8_t>(master_.vector_base + line);
}

void InterruptControllers::EndOfInterrupt(Chip& chip, int line) {
  if (line < 0) {
    // Non-specific: the highest-priority bit in service.
    for (int l = 0; l < 8; ++l) {
      if ((chip.in_service & Bit(l)) != 0) {
        chip.in_service &= static_cast<uint8_t>(~Bit(l));
        return;
      }
    }
    return;
  }
  chip.in_service &= static_cast<uint8_t>(~Bit(line));
}

void InterruptControllers::WriteCommand(Chip& chip, uint8_t value) {
  if ((value & kIcw1) != 0) {
    // Initialisation: masks, requests and in-service bits are cleared, the reads give the
    // request register, and ICW2 (the vector base) comes next.
    const uint8_t high = chip.lines_high;
    const uint8_t base = chip.vector_base;
    chip = Chip{};
    chip.lines_high = high;
    chip.vector_base = base;
    // From here WriteData takes bytes as initialisation words until the step is back at 0. After
    // 11h the steps run 2, 3, 4, 0; after 13h ICW3 is skipped and they run 2, 4, 0.
    chip.init_step = 2;
    chip.expect_icw3 = (value & kIcw1Single) == 0;
    chip.expect_icw4 = (value & kIcw1NeedsIcw4) != 0;
    return;
  }
  if ((value & kOcw3) != 0) {
    if ((value & kOcw3ReadRegister) != 0) chip.read_in_service = (value & kOcw3ReadInService) != 0;
    return;
  }
  // OCW2: only the end-of-interrupt commands act (fixed priority; no rotation).
  if ((value & kOcw2Eoi) != 0) {
    EndOfInterrupt(chip, (value & kOcw2Specific) != 0 ? (value & 7) : -1);
    if (trace_ != nullptr) trace_->AccessEffect(&chip == &master_ ? "eoi master" : "eoi slave");
  }
}

void InterruptControllers::WriteData(Chip& chip, uint8_t value) {
  switch (chip.init_step) {
    case 2:
      // The low three bits are dropped because the line number is added there: 0Fh gives a base of
      // 08h.
      chip.vector_base = static_cast<uint8_t>(value & 0xF8);
      chip.init_step = chip.expect_icw3 ? 3 : chip.expect_icw4 ? 4 : 0;
      return;
    case 3:
      // The value of ICW3 is not used, as the cascade line is fixed; the byte only has to be
      // consumed so that the next one is not mistaken for it.
      chip.init_step = chip.expect_icw4 ? 4 : 0;
      return;
    case 4:
      chip.auto_eoi = (value & kIcw4AutoEoi) != 0;
      chip.init_step = 0;
      return;
    default:
      // Outside initialisation the data port is the interrupt mask, where a set bit holds its line
      // back.
      chip.mask = value;
      return;
  }
}

}  // namespace platform
