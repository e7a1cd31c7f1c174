#pragma once
// The AT's two 8237 DMA controllers and their page registers. The first serves the 8-bit
// channels 0-3 at ports 00h-0Fh; the second the 16-bit channels 4-7 at C0h-DFh, its
// registers at the even ports (C0h + 2 x register; address line 0 is not decoded, so an
// odd port reaches the register below it). Channel 4 is the cascade that the first
// controller's requests pass through: the first controller is served only while
// channel 4 is unmasked, as the BIOS leaves it.
//
// Registers of a controller (register r at port r on the first, C0h + 2r on the second):
//   0-7   channel r/2: current address (r even), word count (r odd); written as low
//         byte then high byte by the byte flip-flop, which sets base and current alike;
//         read the same way, giving the current values (also in the middle of a
//         transfer)
//   8     read: status (bits 0-3 terminal count reached since the last read, cleared by
//         the read; bits 4-7 read 0); write: command (bit 2 disables the controller)
//   9     write: request register (kept, starts nothing: no channel here is memory to
//         memory)
//   0Ah   write: single mask bit (bits 0-1 channel, bit 2 set = masked)
//   0Bh   write: mode (bits 0-1 channel, bits 2-3 00 verify, 01 write to memory, 10 read
//         from memory, 11 taken as verify; bit 4 auto-initialise; bit 5 address
//         decrement; bits 6-7 demand, single, block, cascade)
//   0Ch   write: clear the byte flip-flop
//   0Dh   write: master clear (command, status, request and flip-flop cleared, every
//         channel masked); read: the temporary register, 0
//   0Eh   write: clear every mask bit
//   0Fh   write: all four mask bits at once (bits 0-3)
//   Any other read gives FFh.
//
// Page registers (81h-8Fh, each readable): channel 0 87h, 1 83h, 2 81h, 3 82h, 4 8Fh,
// 5 8Bh, 6 89h, 7 8Ah; the others hold what is written and serve no channel.
//
// A transfer: a device asks for one unit (a byte on channels 0-3, a word on 4-7) with
// Transfer. An 8-bit channel's physical address is its page x 10000h + its address,
// which steps inside the 64-KB page and wraps there; a 16-bit channel's is (its page
// AND FEh) x 10000h + 2 x its word address, which wraps inside the 128-KB page. Each
// unit steps the count down; passing 0 is the terminal count: an auto-initialised
// channel takes its base address and count again, any other masks itself. Every mode
// other than cascade transfers one unit a request. Memory above 1 MB does not exist
// here: reads from it give FFh and writes to it are lost. A masked channel, a channel
// of a disabled controller, a cascade channel and a first-controller channel while
// channel 4 is masked serve nothing: the device stalls.
//
// Power-on state, as the BIOS leaves it: every channel masked but channel 4, which is
// in cascade mode.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/machine/ports.h"

namespace platform {

class BusTrace;
class Memory;

class DmaControllers {
 public:
  static constexpr int kChannels = 8;
  // The page register port of each channel.
  static constexpr std::array<uint16_t, kChannels> kPagePorts = {0x87, 0x83, 0x81, 0x82, 0x8F, 0x8B, 0x89, 0x8A};

  DmaControllers(Memory& memory, PortBus& ports, BusTrace& trace);

  // --- A device's side ---
  // True when `channel` would serve a request now.
  bool Serves(int channel) const;
  // One transfer on `channel` for a request made at `at_us`: a channel that reads from
  // memory returns the unit read; one that writes to memory writes `device_value` there
  // and returns it; verify moves nothing and returns `device_value`. Nothing happens
  // and nullopt is returned when the channel does not serve.
  std::optional<uint16_t> Transfer(int channel, uint16_t device_value, uint64_t at_us);
  // Called after every write of the program to a register of either controller or to a
  // page register, so that a device that waits for its channel can look again.
  void SetProgrammedHandler(std::function<void()> handler) { on_programmed_ = std::move(handler); }

  // --- For tests ---
  // The physical address of the channel's next unit.
  uint32_t PhysicalAddress(int channel) const;
  uint16_t current_count(int channel) const { return channels_[static_cast<size_t>(channel)].current_count; }
  bool masked(int channel) const;

 private:
  enum class TransferType : uint8_t { kVerify = 0b00, kWriteMemory = 0b01, kReadMemory = 0b10 };
  enum class Mode : uint8_t { kDemand = 0b00, kSingle = 0b01, kBlock = 0b10, kCascade = 0b11 };
  struct Channel {
    uint16_t base_address = 0;
    uint16_t current_address = 0;
    uint16_t base_count = 0;
    uint16_t current_count = 0;
    TransferType type = TransferType::kVerify;
    bool auto_initialise = false;
    bool decrement = false;
    Mode mode = Mode::kDemand;
  };
  struct Controller {
    uint8_t mask = 0b1111;
    uint8_t command = 0;
    uint8_t status = 0;
    uint8_t request = 0;
    bool flip_flop = false;  // false: the low byte comes next
  };

  static int Index(int channel) { return channel & 3; }
  Controller& ControllerOf(int channel) { return controllers_[static_cast<size_t>(channel >> 2)]; }
  const Controller& ControllerOf(int channel) const { return controllers_[static_cast<size_t>(channel >> 2)]; }
  uint8_t page(int channel) const { return pages_[kPagePorts[static_cast<size_t>(channel)] & 0xF]; }
  uint8_t Read(int controller, int reg);
  void Write(int controller, int reg, uint8_t value);
  void MasterClear(Controller& c);

  Memory& memory_;
  BusTrace& trace_;
  std::array<Channel, kChannels> channels_{};
  std::array<Controller, 2> controllers_{};
  // The page registers 80h-8Fh by their low nibble (80h itself is not claimed).
  std::array<uint8_t, 16> pages_{};
  std::function<void()> on_programmed_;
  PortHandle first_ports_;
  PortHandle second_ports_;
  PortHandle page_ports_;
};

}  // namespace platform
