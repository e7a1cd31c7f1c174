#pragma once
// The 1 MB of conventional memory, addressed by segment:offset (linear = segment x 16 +
// offset, wrapping at 1 MB). It holds the BIOS data area (the timer-tick count at
// 0040:006C), the 8 x 8 ROM font at F000:FA6E and whatever programs and devices put
// there. A range can be mapped to a device (the mode-13 frame buffer at A000:0000).

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace platform {

class Memory {
 public:
  static constexpr uint32_t kSize = 1u << 20;
  static constexpr uint32_t kBiosTickCount = 0x46C;  // 0040:006C, 32-bit tick count
  static constexpr uint32_t kBiosMidnightFlag = 0x470;
  static constexpr uint32_t kRomFont8x8 = 0xFFA6E;   // F000:FA6E, codes 0 to 127

  Memory();

  // The linear address of segment:offset.
  static uint32_t Linear(uint16_t segment, uint16_t offset) {
    return ((static_cast<uint32_t>(segment) << 4) + offset) & (kSize - 1);
  }

  // Reads the byte at a linear address (through a device mapping where one is set).
  uint8_t Read8(uint32_t linear) const;
  // Writes the byte at a linear address (through a device mapping where one is set).
  void Write8(uint32_t linear, uint8_t value);
  // Little-endian 16- and 32-bit access.
  uint16_t Read16(uint32_t linear) const;
  void Write16(uint32_t linear, uint16_t value);
  uint32_t Read32(uint32_t linear) const;
  void Write32(uint32_t linear, uint32_t value);
  // Copies bytes in and out (wrapping at 1 MB), through the mappings.
  void ReadBlock(uint32_t linear, std::span<uint8_t> out) const;
  void WriteBlock(uint32_t linear, std::span<const uint8_t> in);

  // Maps [begin, end) to a device: reads and writes there go to `read` and `write` with
  // the offset from `begin`. Replaces any mapping of the same begin.
  using MappedRead = std::function<uint8_t(uint32_t offset)>;
  using MappedWrite = std::function<void(uint32_t offset, uint8_t value)>;
  void Map(uint32_t begin, uint32_t end, MappedRead read, MappedWrite write);
  // Removes the mapping that starts at `begin`.
  void Unmap(uint32_t begin);

 private:
  struct Mapping {
    uint32_t begin = 0;
    uint32_t end = 0;
    MappedRead read;
    MappedWrite write;
  };
  const Mapping* Find(uint32_t linear) const;

  std::vector<uint8_t> bytes_;
  std::vector<Mapping> mappings_;
};

}  // namespace platform
