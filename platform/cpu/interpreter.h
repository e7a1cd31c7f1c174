#pragma once
// The small 8086 interpreter that runs machine code held in a program's data (the short
// routines through which a program calls a driver). It is the processor's machine-code
// runner: a far call or an interrupt that reaches bytes which are no C++ entry runs them
// here, with the registers of the call, until the code returns to its caller.
//
// The instructions it knows, 16-bit data moves, the stack, interrupts and far returns:
//   B8+r iw       MOV r16, imm16
//   89 /r, 8B /r  MOV r/m16, r16 and MOV r16, r/m16 (every 8086 addressing form; those
//                 based on BP address the stack segment, the others the data segment)
//   50+r, 58+r    PUSH r16, POP r16
//   06 0E 16 1E   PUSH ES, CS, SS, DS;  07 17 1F  POP ES, SS, DS
//   90+r          XCHG AX, r16 (90 is NOP)
//   CD ib         INT imm8, through the vector table
//   CA iw, CB     RETF imm16 (which also removes imm16 bytes of arguments), RETF
// The code's own instructions take no emulated time; what they call (a driver) charges
// its own. An opcode that is not in this list, an INT whose vector leads to no handler
// (0000:0000, or the BIOS's handler of vectors that nothing serves), and a routine that
// runs past kStepLimit instructions are run-time errors (Illegal function call, with the
// address and the reason as the error's detail): nothing is skipped silently.

#include <cstdint>

#include "platform/cpu/cpu.h"

namespace platform {

class Memory;

class Interpreter {
 public:
  // More instructions than this in one call is a runaway routine.
  static constexpr uint64_t kStepLimit = 100000;

  // `unserved` is the handler behind the vectors that nothing serves (the BIOS's).
  Interpreter(Cpu& cpu, Memory& memory, FarPointer unserved);

  // Runs the code at `entry`, reached as `kind` says, until it returns: the return
  // address (and for an interrupt the flags) is pushed on the stack at regs.ss:regs.sp
  // first, and the code ends when it returns there. `regs` holds what it left.
  void Run(FarPointer entry, CallKind kind, Registers& regs);

 private:
  struct Operand;
  uint8_t Fetch8(Registers& regs);
  uint16_t Fetch16(Registers& regs);
  uint16_t Read16(uint16_t segment, uint16_t offset) const;
  void Write16(uint16_t segment, uint16_t offset, uint16_t value);
  void Push(Registers& regs, uint16_t value);
  uint16_t Pop(Registers& regs);
  // The register or memory word that a ModR/M byte names (its displacement fetched).
  Operand Decode(Registers& regs, uint8_t modrm);
  uint16_t Get(const Registers& regs, const Operand& at) const;
  void Set(Registers& regs, const Operand& at, uint16_t value);
  void SoftwareInterrupt(Registers& regs, uint8_t n, FarPointer at);

  Cpu& cpu_;
  Memory& memory_;
  FarPointer unserved_;
};

}  // namespace platform
