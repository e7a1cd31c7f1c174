#include "platform/cpu/interpreter.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/machine/error.h"
#include "platform/machine/memory.h"
#include "platform/machine/memory_map.h"

namespace platform {

namespace {

// Where the code returns to when it is done: the platform's caller.
constexpr FarPointer kReturnAddress{memory_map::kProgramCodeSegment, memory_map::kMachineCodeReturnOffset};

// The encoding numbers of the registers that the interpreter names itself.
constexpr int kSp = 4;
constexpr int kCsSegment = 1;

std::string Hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Machine code that cannot go on: a run-time error, with where and why for the developer.
[[noreturn]] void Fault(FarPointer at, const std::string& why) {
  throw RuntimeError(ErrorCode::kIllegalFunctionCall,
                     "machine code at " + Hex(at.segment, 4) + ":" + Hex(at.offset, 4) + ": " + why);
}

}  // namespace

// A word operand: a register, or a word of memory at segment:offset.
struct Interpreter::Operand {
  bool is_register = false;
  int reg = 0;
  uint16_t segment = 0;
  uint16_t offset = 0;
};

Interpreter::Interpreter(Cpu& cpu, Memory& memory, FarPointer unserved)
    : cpu_(cpu), memory_(memory), unserved_(unserved) {}

uint8_t Interpreter::Fetch8(Registers& regs) {
  const uint8_t b = memory_.Read8(Memory::Linear(regs.cs, regs.ip));
  ++regs.ip;
  return b;
}

uint16_t Interpreter::Fetch16(Registers& regs) {
  const uint8_t low = Fetch8(regs);
  return static_cast<uint16_t>(low | (Fetch8(regs) << 8));
}

// A word at segment:offset; the offset wraps inside the segment, as on the 8086.
uint16_t Interpreter::Read16(uint16_t segment, uint16_t offset) const {
  const uint8_t low = memory_.Read8(Memory::Linear(segment, offset));
  const uint8_t high = memory_.Read8(Memory::Linear(segment, static_cast<uint16_t>(offset + 1)));
  return static_cast<uint16_t>(low | (high << 8));
}

void Interpreter::Write16(uint16_t segment, uint16_t offset, uint16_t value) {
  memory_.Write8(Memory::Linear(segment, offset), static_cast<uint8_t>(value));
  memory_.Write8(Memory::Linear(segment, static_cast<uint16_t>(offset + 1)), static_cast<uint8_t>(value >> 8));
}

void Interpreter::Push(Registers& regs, uint16_t value) {
  regs.sp = static_cast<uint16_t>(regs.sp - 2);
  Write16(regs.ss, regs.sp, value);
}

uint16_t Interpreter::Pop(Registers& regs) {
  const uint16_t value = Read16(regs.ss, regs.sp);
  regs.sp = static_cast<uint16_t>(regs.sp + 2);
  return value;
}

Interpreter::Operand Interpreter::Decode(Registers& regs, uint8_t modrm) {
  const int mod = modrm >> 6;
  const int rm = modrm & 7;
  Operand at;
  if (mod == 3) {
    at.is_register = true;
    at.reg = rm;
    return at;
  }
  uint16_t displacement = 0;
  if (mod == 1) displacement = static_cast<uint16_t>(static_cast<int8_t>(Fetch8(regs)));
  if (mod == 2 || (mod == 0 && rm == 6)) displacement = Fetch16(regs);
  // The eight address forms of the 8086; those based on BP address the stack segment.
  uint16_t base = 0;
  bool stack = false;
  switch (rm) {
    case 0: base = static_cast<uint16_t>(regs.bx + regs.si); break;
    case 1: base = static_cast<uint16_t>(regs.bx + regs.di); break;
    case 2: base = static_cast<uint16_t>(regs.bp + regs.si); stack = true; break;
    case 3: base = static_cast<uint16_t>(regs.bp + regs.di); stack = true; break;
    case 4: base = regs.si; break;
    case 5: base = regs.di; break;
    case 6:
      if (mod != 0) {
        base = regs.bp;
        stack = true;
      }
      break;
    case 7: base = regs.bx; break;
  }
  at.segment = stack ? regs.ss : regs.ds;
  at.offset = static_cast<uint16_t>(base + displacement);
  return at;
}

uint16_t Interpreter::Get(const Registers& regs, const Operand& at) const {
  return at.is_register ? regs.word(at.reg) : Read16(at.segment, at.offset);
}

void Interpreter::Set(Registers& regs, const Operand& at, uint16_t value) {
  if (at.is_register) {
    regs.word(at.reg) = value;
  } else {
    Write16(at.segment, at.offset, value);
  }
}

void Interpreter::SoftwareInterrupt(Registers& regs, uint8_t n, FarPointer at) {
  const FarPointer handler = cpu_.Vector(n);
  if (handler == FarPointer{} || handler == unserved_) {
    Fault(at, "interrupt " + Hex(n, 2) + "h has no handler");
  }
  // The interrupt's frame, as the processor pushes it: whatever runs meanwhile (a
  // hardware interrupt, code behind the vector) finds the stack below it.
  const uint16_t cs = regs.cs;
  const uint16_t ip = regs.ip;
  Push(regs, regs.flags);
  Push(regs, cs);
  Push(regs, ip);
  const uint16_t sp = regs.sp;
  cpu_.Interrupt(n, regs);
  // The return: the handler's results stay in the registers and flags (a driver returns
  // its carry), the frame is taken off.
  regs.cs = cs;
  regs.ip = ip;
  regs.sp = static_cast<uint16_t>(sp + 6);
}

void Interpreter::Run(FarPointer entry, CallKind kind, Registers& regs) {
  // A hardware interrupt delivered while the code runs starts from its registers.
  Cpu::ContextScope context(cpu_, regs);
  const uint16_t caller_cs = regs.cs;
  const uint16_t caller_ip = regs.ip;
  if (kind == CallKind::kInterrupt) Push(regs, regs.flags);
  Push(regs, kReturnAddress.segment);
  Push(regs, kReturnAddress.offset);
  regs.cs = entry.segment;
  regs.ip = entry.offset;

  for (uint64_t steps = 0;; ++steps) {
    if (FarPointer{regs.cs, regs.ip} == kReturnAddress) break;
    const FarPointer at{regs.cs, regs.ip};
    if (steps >= kStepLimit) Fault(at, "the routine ran past " + std::to_string(kStepLimit) + " instructions");
    const uint8_t op = Fetch8(regs);
    if (op >= 0xB8 && op <= 0xBF) {
      regs.word(op - 0xB8) = Fetch16(regs);
    } else if (op >= 0x50 && op <= 0x57) {
      // PUSH SP pushes the value after the decrement, as the 8086 does.
      if (op - 0x50 == kSp) {
        Push(regs, static_cast<uint16_t>(regs.sp - 2));
      } else {
        Push(regs, regs.word(op - 0x50));
      }
    } else if (op >= 0x58 && op <= 0x5F) {
      const uint16_t value = Pop(regs);
      regs.word(op - 0x58) = value;
    } else if (op >= 0x90 && op <= 0x97) {
      std::swap(regs.ax, regs.word(op - 0x90));
    } else {
      switch (op) {
        case 0x06: case 0x0E: case 0x16: case 0x1E:
          Push(regs, regs.segment(op >> 3));
          break;
        case 0x07: case 0x17: case 0x1F: {
          const uint16_t value = Pop(regs);
          regs.segment(op >> 3) = value;
          break;
        }
        case 0x89: {
          const uint8_t modrm = Fetch8(regs);
          const Operand target = Decode(regs, modrm);
          Set(regs, target, regs.word((modrm >> 3) & 7));
          break;
        }
        case 0x8B: {
          const uint8_t modrm = Fetch8(regs);
          const Operand source = Decode(regs, modrm);
          regs.word((modrm >> 3) & 7) = Get(regs, source);
          break;
        }
        case 0xCD:
          SoftwareInterrupt(regs, Fetch8(regs), at);
          break;
        case 0xCA:
        case 0xCB: {
          const uint16_t remove = op == 0xCA ? Fetch16(regs) : 0;
          regs.ip = Pop(regs);
          regs.segment(kCsSegment) = Pop(regs);
          regs.sp = static_cast<uint16_t>(regs.sp + remove);
          break;
        }
        default:
          Fault(at, "opcode " + Hex(op, 2) + "h is not one the interpreter runs");
      }
    }
  }
  regs.cs = caller_cs;
  regs.ip = caller_ip;
}

}  // namespace platform
