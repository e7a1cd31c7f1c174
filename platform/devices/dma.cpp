/*
 * Models the two DMA controllers as register state that the program sets through ports and a
 * device consumes one unit at a time. Port writes land in Write or in the page registers, and each
 * then calls the programmed handler, so that a stalled device can try again. Transfer asks Serves
 * first, then forms the address from the page and the current address, moves the unit and steps
 * address and count. At terminal count it either reloads the channel from its base values or masks
 * it, which makes Serves refuse it until the program unmasks it.
 */
#include "platform/devices/dma.h"

#include <string>

#include "platform/devices/bus_trace.h"
#include "platform/machine/memory.h"

namespace platform {

namespace {

constexpr uint16_t kFirstBase = 0x00;
constexpr uint16_t kSecondBase = 0xC0;
constexpr uint16_t kFirstPagePort = 0x81;
constexpr uint32_t kPagePortCount = 0x0F;
constexpr int kCascadeChannel = 4;

// Registers above the channels' address and count pairs.
constexpr int kStatusCommand = 0x8;
constexpr int kRequest = 0x9;
constexpr int kSingleMask = 0xA;
constexpr int kMode = 0xB;
constexpr int kClearFlipFlop = 0xC;
constexpr int kMasterClearTemporary = 0xD;
constexpr int kClearMasks = 0xE;
constexpr int kAllMasks = 0xF;

constexpr uint8_t kCommandDisable = 0b0000'0100;
constexpr uint8_t kMaskSet = 0b0000'0100;
constexpr uint8_t kModeAutoInitialise = 0b0001'0000;
constexpr uint8_t kModeDecrement = 0b0010'0000;

constexpr uint8_t kOpenBus = 0xFF;

// Takes the low two bits only, so it fits a channel number 0-7 as well as the raw byte of a single
// mask command.
uint8_t Bit(int channel) { return static_cast<uint8_t>(1u << (channel & 3)); }

}  // namespace

DmaControllers::DmaControllers(Memory& memory, PortBus& ports, BusTrace& trace) : memory_(memory), trace_(trace) {
  // As the BIOS leaves them: the cascade open, channel 4 in cascade mode.
  controllers_[1].mask = static_cast<uint8_t>(0b1111 & ~Bit(kCascadeChannel));
  channels_[kCascadeChannel].mode = Mode::kCascade;

  first_ports_ = ports.ClaimRange(
      kFirstBase, 0x10, [this](uint16_t port) { return Read(0, port & 0xF); },
      [this](uint16_t port, uint8_t value) { Write(0, port & 0xF, value); });
  second_ports_ = ports.ClaimRange(
      kSecondBase, 0x20, [this](uint16_t port) { return Read(1, ((port - kSecondBase) >> 1) & 0xF); },
      [this](uint16_t port, uint8_t value) { Write(1, ((port - kSecondBase) >> 1) & 0xF, value); });
  page_ports_ = ports.ClaimRange(
      kFirstPagePort, kPagePortCount, [this](uint16_t port) { return pages_[port & 0xF]; },
      [this](uint16_t port, uint8_t value) {
        pages_[port & 0xF] = value;
        if (on_programmed_) on_programmed_();
      });
  trace_.Watch(kFirstBase, 0x10);
  trace_.Watch(kSecondBase, 0x20);
  trace_.Watch(kFirstPagePort, kPagePortCount);
}

bool DmaControllers::masked(int channel) const { return (ControllerOf(channel).mask & Bit(channel)) != 0; }

bool DmaControllers::Serves(int channel) const {
  // This range check comes before the array lookups, and Transfer relies on it for its own
  // indexing.
  if (channel < 0 || channel >= kChannels) return false;
  const Controller& c = ControllerOf(channel);
  if (masked(channel) || (c.command & kCommandDisable) != 0) return false;
  if (channels_[static_cast<size_t>(channel)].mode == Mode::kCascade) return false;
  // The first controller reaches the bus through the second's channel 4.
  if (channel < 4) {
    const Controller& second = controllers_[1];
    if ((second.mask & Bit(kCascadeChannel)) != 0 || (second.command & kCommandDisable) != 0) return false;
  }
  return true;
}

uint32_t DmaControllers::PhysicalAddress(int channel) const {
  const Channel& ch = channels_[static_cast<size_t>(channel)];
  if (channel < 4) return (static_cast<uint32_t>(page(channel)) << 16) | ch.current_address;
  // The doubled word address needs 17 bits, so it supplies bit 16 itself and the page's bit 0 is
  // dropped. Page 03h with address 1234h gives 20000h + 2468h = 22468h.
  return (static_cast<uint32_t>(page(channel) & 0xFE) << 16) | (static_cast<uint32_t>(ch.current_address) << 1);
}

std::optional<uint16_t> DmaControllers::Transfer(int channel, uint16_t device_value, uint64_t at_us) {
  if (!Serves(channel)) return std::nullopt;
  Channel& ch = channels_[static_cast<size_t>(channel)];
  const uint32_t address = PhysicalAddress(channel);
  // A word needs its second byte below the limit as well.
  const bool word = channel >= 4;
  // Memory above 1 MB is not there.
  const bool present = address + (word ? 1 : 0) < Memory::kSize;
  // Verify and memory writes hand this value back unchanged; only a read from memory replaces it.
  uint16_t value = device_value;
  if (ch.type == TransferType::kReadMemory) {
    if (!present) {
      value = word ? 0xFFFF : kOpenBus;
    } else {
      value = word ? memory_.Read16(address) : memory_.Read8(address);
    }
  } else if (ch.type == TransferType::kWriteMemory && present) {
    if (word) {
      memory_.Write16(address, device_value);
    } else {
      memory_.Write8(address, static_cast<uint8_t>(device_value));
    }
  }
  // The cast wraps the address at 16 bits, and the page register is not touched, so a transfer
  // stays inside its page.
  ch.current_address = static_cast<uint16_t>(ch.decrement ? ch.current_address - 1 : ch.current_address + 1);
  // The count passes 0: terminal count.
  if (ch.current_count-- == 0) {
    Controller& c = ControllerOf(channel);
    c.status |= Bit(channel);
    if (ch.auto_initialise) {
      ch.current_address = ch.base_address;
      ch.current_count = ch.base_count;
    } else {
      c.mask |= Bit(channel);
    }
    trace_.Event(at_us, "tc " + std::to_string(channel));
  }
  return value;
}

// The flip-flop is shared by the four channels of a controller and toggles on address and count
// accesses, reads and writes alike, so a byte pair must not be interleaved with another. The value
// is not latched: a transfer between the two reads can change the high byte.
uint8_t DmaControllers::Read(int controller, int reg) {
  Controller& c = controllers_[static_cast<size_t>(controller)];
  if (reg < kStatusCommand) {
    Channel& ch = channels_[static_cast<size_t>(controller * 4 + reg / 2)];
    const uint16_t value = (reg & 1) != 0 ? ch.current_count : ch.current_address;
    const bool high = c.flip_flop;
    c.flip_flop = !c.flip_flop;
    return static_cast<uint8_t>(high ? value >> 8 : value);
  }
  if (reg == kStatusCommand) {
    // The terminal-count bits are cleared by the read.
    const uint8_t status = static_cast<uint8_t>(c.status & 0x0F);
    c.status = 0;
    return status;
  }
  if (reg == kMasterClearTemporary) return 0;
  return kOpenBus;
}

void DmaControllers::MasterClear(Controller& c) {
  c.command = 0;
  c.status = 0;
  c.request = 0;
  c.flip_flop = false;
  c.mask = 0b1111;
}

void DmaControllers::Write(int controller, int reg, uint8_t value) {
  Controller& c = controllers_[static_cast<size_t>(controller)];
  if (reg < kStatusCommand) {
    Channel& ch = channels_[static_cast<size_t>(controller * 4 + reg / 2)];
    uint16_t& base = (reg & 1) != 0 ? ch.base_count : ch.base_address;
    uint16_t& current = (reg & 1) != 0 ? ch.current_count : ch.current_address;
    // The first byte already changes both registers: with a base of ABCDh, writing 34h gives
    // AB34h, and 12h after it gives 1234h. Any progress of a running transfer in that register is
    // lost at the first byte.
    base = c.flip_flop ? static_cast<uint16_t>((base & 0x00FF) | (value << 8))
                       : static_cast<uint16_t>((base & 0xFF00) | value);
    current = base;
    c.flip_flop = !c.flip_flop;
  } else {
    switch (reg) {
      case kStatusCommand:
        c.command = value;
        break;
      case kRequest:
        c.request = value;
        break;
      case kSingleMask:
        if ((value & kMaskSet) != 0) {
          c.mask |= Bit(value);
        } else {
          c.mask &= static_cast<uint8_t>(~Bit(value));
        }
        break;
      case kMode: {
        // The channel comes from the value's low two bits, not from the port. Address, count and
        // mask keep their values.
        Channel& ch = channels_[static_cast<size_t>(controller * 4 + (value & 3))];
        const auto type = static_cast<uint8_t>((value >> 2) & 0b11);
        // The illegal type 11 transfers nothing, as verify.
        ch.type = type == 0b11 ? TransferType::kVerify : static_cast<TransferType>(type);
        ch.auto_initialise = (value & kModeAutoInitialise) != 0;
        ch.decrement = (value & kModeDecrement) != 0;
        ch.mode = static_cast<Mode>(value >> 6);
        break;
      }
      case kClearFlipFlop:
        c.flip_flop = false;
        break;
      case kMasterClearTemporary:
        MasterClear(c);
        break;
      case kClearMasks:
        c.mask = 0;
        break;
      case kAllMasks:
        c.mask = static_cast<uint8_t>(value & 0b1111);
        break;
      default:
        break;
    }
  }
  // Called last, so that the handler sees the new state; it may call Serves or Transfer straight
  // away.
  if (on_programmed_) on_programmed_();
}

}  // namespace platform
