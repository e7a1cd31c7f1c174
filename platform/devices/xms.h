#pragma once
// The extended-memory (XMS) driver, loaded with DOS, as the eXtended Memory
// Specification 2.0 describes it to its callers:
//
//   INT 2Fh AX = 4300h  AL = 80h: a driver is there
//   INT 2Fh AX = 4310h  ES:BX = the driver's entry point, called FAR
//   (any other INT 2Fh call goes on to the vector the driver found there)
//
// Functions at the entry point, AH = the function; AX = 1 success, AX = 0 failure with
// the error code in BL:
//   00h  version: AX = 0200h (XMS 2.00), BX = the driver's revision, DX = 0 (no HMA)
//   08h  free memory: AX = the largest free block, DX = all free memory, both in KB
//        (BL = 0; A0h, with AX = DX = 0, when none is free)
//   09h  allocate DX KB: DX = the handle (A0h: not that much free; A1h: no handle left)
//   0Ah  free the block of handle DX (A2h: not a handle)
//   0Bh  move: DS:SI = the move record, 16 bytes: length (32 bits), source handle (16),
//        source offset (32), destination handle (16), destination offset (32). Handle 0
//        means conventional memory, its offset then the real-mode address (offset in the
//        low word, segment in the high word). An odd length is refused (A7h); a source
//        handle that is not one A3h, a destination one A5h; an offset beyond its block or
//        beyond 1 MB A4h (source) or A6h (destination); a length that runs past the end
//        of either A7h. Overlapping blocks are moved as if through a buffer.
//   any other: AX = 0, BL = 80h (not implemented)
//
// Handles run from 1; there are kHandles of them. The memory of a block is zero when
// allocated. The driver's size is a host option (--xms=KB); 0 is no driver. Each call
// costs a DOS service's time, a move also its bytes' time.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/cpu/cpu.h"

namespace platform {

class Clock;
class Memory;

class Xms {
 public:
  static constexpr uint8_t kMultiplexVector = 0x2F;
  static constexpr int kHandles = 32;
  // The most that the driver's 16-bit answers can count.
  static constexpr uint32_t kMaxKb = 65535;

  // Installs the driver behind INT 2Fh with `size_kb` of extended memory.
  Xms(Cpu& cpu, Memory& memory, Clock& clock, uint32_t size_kb);

  // The far entry point.
  FarPointer entry() const { return entry_; }
  // Free memory in KB.
  uint32_t free_kb() const;

 private:
  void Multiplex(Registers& r);
  void Call(Registers& r);
  void Move(Registers& r);

  Cpu& cpu_;
  Memory& memory_;
  Clock& clock_;
  uint32_t size_kb_ = 0;
  FarPointer entry_;
  FarPointer previous_multiplex_;
  std::map<uint16_t, std::vector<uint8_t>> blocks_;
};

}  // namespace platform
