#pragma once
// DOS's software interrupts: vector 21h with the functions that programs call with
// register values, and vector 28h (DOS idle), which does nothing until a program hooks
// it and which DOS calls while a console call waits for a key.
//
//   AH = 25h  set vector AL to DS:DX
//   AH = 34h  ES:BX = the address of the InDOS byte (non-zero while DOS is busy)
//   AH = 35h  ES:BX = vector AL
//   AH = 3Dh  open the file named by the ASCIZ text at DS:DX, access AL (0 read, 1 write,
//             2 both; the sharing bits above are ignored): AX = handle
//   AH = 3Eh  close handle BX
//   AH = 3Fh  read CX bytes from handle BX into DS:DX: AX = bytes read
//   AH = 40h  write CX bytes from DS:DX to handle BX: AX = bytes written (CX = 0 cuts
//             or extends the file to the position)
//   AH = 42h  move handle BX's position by CX:DX (signed) from origin AL (0 start, 1
//             current, 2 end): DX:AX = the new position
//   AH = 48h  allocate BX paragraphs: AX = the block's segment; error 8 with BX = the
//             largest block there is
//   AH = 49h  free the block at ES
// A failure sets the carry flag with DOS's error code in AX (1 for a function not served
// here). The typed calls below go through the vector table too, so that they reach
// whoever has hooked vector 21h.

#include <cstdint>

#include "platform/cpu/cpu.h"

namespace platform {

class Dos;
class Memory;
class MemoryArena;

class DosInterrupts {
 public:
  static constexpr uint8_t kDosVector = 0x21;
  static constexpr uint8_t kIdleVector = 0x28;

  // Installs DOS behind vectors 21h and 28h.
  DosInterrupts(Cpu& cpu, Dos& dos, Memory& memory, MemoryArena& arena);

 private:
  void Call(Registers& r);

  Cpu& cpu_;
  Dos& dos_;
  Memory& memory_;
  MemoryArena& arena_;
};

// Typed calls of INT 21h.
namespace int21 {

// What a call returned: AX, BX and DX, and whether it failed (then AX is the error code).
struct Result {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t dx = 0;
  bool carry = false;

  bool ok() const { return !carry; }
  // DOS's error code, 0 when the call succeeded.
  uint16_t error() const { return carry ? ax : 0; }
};

// Function 25h: sets vector `n`.
void SetVector(Cpu& cpu, uint8_t n, FarPointer handler);
// Function 35h: the contents of vector `n`.
FarPointer GetVector(Cpu& cpu, uint8_t n);
// Function 34h: the address of the InDOS byte.
FarPointer InDosAddress(Cpu& cpu);
// Function 3Dh: opens the file named by the ASCIZ text at `name`; AX = the handle.
Result Open(Cpu& cpu, FarPointer name, uint8_t access);
// Function 3Eh.
Result Close(Cpu& cpu, uint16_t handle);
// Function 3Fh: AX = the bytes read into `buffer`.
Result Read(Cpu& cpu, uint16_t handle, FarPointer buffer, uint16_t count);
// Function 40h: AX = the bytes written from `data`.
Result Write(Cpu& cpu, uint16_t handle, FarPointer data, uint16_t count);
// Function 42h: DX:AX = the new position.
Result Seek(Cpu& cpu, uint16_t handle, int32_t offset, uint8_t origin);
// Function 48h: AX = the block's segment; on failure BX = the largest block.
Result Allocate(Cpu& cpu, uint16_t paragraphs);
// Function 49h.
Result Free(Cpu& cpu, uint16_t segment);

}  // namespace int21

}  // namespace platform
