/*
 * Serves DOS calls by the function number in AH: the work goes to the Dos object, the memory arena
 * or the CPU's vector table, and the outcome is put back into the same registers, with carry as
 * the failure flag. The functions in int21 are the calling side of the same interface: they load a
 * register set, raise the interrupt and read the registers it leaves. A change to the register
 * layout of one function therefore has to be made on both sides.
 */
#include "platform/dos/int21.h"

#include <string>
#include <vector>

#include "platform/dos/arena.h"
#include "platform/dos/detail/channel.h"
#include "platform/machine/clock.h"
#include "platform/machine/memory.h"
#include "platform/machine/memory_map.h"

namespace platform {

namespace {

constexpr uint16_t kInvalidFunction = 1;
// The longest name DOS takes (a path of 64 characters, the drive and the 8.3 name).
constexpr size_t kMaxNameBytes = 128;

enum class Function : uint8_t {
  kSetVector = 0x25,
  kInDosAddress = 0x34,
  kGetVector = 0x35,
  kOpen = 0x3D,
  kClose = 0x3E,
  kRead = 0x3F,
  kWrite = 0x40,
  kSeek = 0x42,
  kAllocate = 0x48,
  kFree = 0x49,
};

void Succeed(Registers& r, uint16_t ax) {
  r.ax = ax;
  r.set_carry(false);
}

void FailWith(Registers& r, uint16_t code) {
  r.ax = code;
  r.set_carry(true);
}

// A result of the handle functions: a count or handle, or minus DOS's error code.
void Answer(Registers& r, int64_t result) {
  // A read that returns -5 ends as AX = 5 with carry set, and one that returns 5 as AX = 5 with
  // carry clear. Zero counts as success. The cast keeps 16 bits, which is enough for a count
  // because CX cannot ask for more than 65535 bytes.
  if (result < 0) {
    FailWith(r, static_cast<uint16_t>(-result));
  } else {
    Succeed(r, static_cast<uint16_t>(result));
  }
}

}  // namespace

DosInterrupts::DosInterrupts(Cpu& cpu, Dos& dos, Memory& memory, MemoryArena& arena)
    : cpu_(cpu), dos_(dos), memory_(memory), arena_(arena) {
  // The service keeps a pointer to this object, so the object must outlive the use of the vector.
  cpu_.InstallService(kDosVector, [this](Registers& r) { Call(r); }, EntryArea::kDos);
  cpu_.InstallService(kIdleVector, [](Registers&) {}, EntryArea::kDos);
}

void DosInterrupts::Call(Registers& r) {
  // Worked out for every call, but it means an address only where DS:DX is one; for a seek DX is
  // half of the offset and this value goes unused.
  const uint32_t data = Memory::Linear(r.ds, r.dx);
  switch (static_cast<Function>(r.ah())) {
    case Function::kSetVector: {
      // The scope lasts until the return, so the vector changes while the DOS call still counts as
      // running.
      Dos::BusyScope busy(dos_, cost::kDosServiceNs);
      cpu_.SetVector(r.al(), FarPointer{r.ds, r.dx});
      r.set_carry(false);
      return;
    }
    case Function::kGetVector: {
      Dos::BusyScope busy(dos_, cost::kDosServiceNs);
      const FarPointer v = cpu_.Vector(r.al());
      r.es = v.segment;
      r.bx = v.offset;
      r.set_carry(false);
      return;
    }
    case Function::kInDosAddress:
      // DOS answers this one without its own stack, so that a handler may ask at any
      // time: it does not count as a DOS call.
      dos_.clock_.ChargeNs(cost::kDosServiceNs);
      r.es = memory_map::kDosSegment;
      r.bx = memory_map::kInDosOffset;
      r.set_carry(false);
      return;
    case Function::kOpen: {
      std::string name;
      // The limit ends the loop when no zero byte follows the name; the first 128 characters are
      // then passed on as they are.
      for (uint32_t i = 0; i < kMaxNameBytes; ++i) {
        const uint8_t c = memory_.Read8(data + i);
        if (c == 0) break;
        name += static_cast<char>(c);
      }
      // The mask keeps the low three bits: AL = 42h opens with access 2.
      Answer(r, dos_.HandleOpen(name, static_cast<uint8_t>(r.al() & 0b0000'0111)));
      return;
    }
    case Function::kClose:
      Answer(r, dos_.HandleClose(r.bx));
      return;
    case Function::kRead: {
      // CX = 0 makes an empty buffer, and the call still goes to HandleRead so that a bad handle
      // can be answered.
      std::vector<uint8_t> bytes(r.cx);
      const int32_t n = dos_.HandleRead(r.bx, bytes);
      // Just the bytes that were read are stored. After a short read the rest of the caller's
      // buffer keeps its contents, and at 0 or an error it is not touched at all.
      if (n > 0) memory_.WriteBlock(data, std::span<const uint8_t>(bytes.data(), static_cast<size_t>(n)));
      Answer(r, n);
      return;
    }
    case Function::kWrite: {
      std::vector<uint8_t> bytes(r.cx);
      memory_.ReadBlock(data, bytes);
      Answer(r, dos_.HandleWrite(r.bx, bytes));
      return;
    }
    case Function::kSeek: {
      // The halves are joined unsigned and then read as signed: CX = FFFFh with DX = FFFEh is a
      // move by -2.
      const auto offset = static_cast<int32_t>((static_cast<uint32_t>(r.cx) << 16) | r.dx);
      const int64_t at = dos_.HandleSeek(r.bx, offset, r.al());
      // The position is split over two registers: 12345h gives AX = 2345h and DX = 1. On failure
      // DX keeps what the caller put there.
      Answer(r, at < 0 ? at : (at & 0xFFFF));
      if (at >= 0) r.dx = static_cast<uint16_t>(at >> 16);
      return;
    }
    case Function::kAllocate: {
      Dos::BusyScope busy(dos_, cost::kDosServiceNs);
      const MemoryArena::Allocation a = arena_.Allocate(r.bx);
      if (a.error != 0) {
        // BX changes only on failure; after a success it still holds the size that was asked for.
        FailWith(r, a.error);
        r.bx = a.largest;
      } else {
        Succeed(r, a.segment);
      }
      return;
    }
    case Function::kFree: {
      Dos::BusyScope busy(dos_, cost::kDosServiceNs);
      const uint16_t error = arena_.Free(r.es);
      if (error != 0) {
        FailWith(r, error);
      } else {
        // AX is left alone here, as a successful free has no value to return.
        r.set_carry(false);
      }
      return;
    }
  }
  // Each case above returns, so only a function number without a case gets here.
  FailWith(r, kInvalidFunction);
}

namespace int21 {

namespace {

// The registers are passed by reference and hold the answer afterwards. A caller that needs ES
// must read it from `r`, because Result does not carry it.
Result Call(Cpu& cpu, Registers& r) {
  cpu.Interrupt(DosInterrupts::kDosVector, r);
  return Result{r.ax, r.bx, r.dx, r.carry()};
}

Registers With(uint8_t function, uint8_t al = 0) {
  Registers r;
  // Function 35h with AL = 21h gives AX = 3521h.
  r.ax = static_cast<uint16_t>((function << 8) | al);
  return r;
}

// Functions 3Fh and 40h: `count` bytes between handle BX and DS:DX.
Result Transfer(Cpu& cpu, uint8_t function, uint16_t handle, FarPointer bytes, uint16_t count) {
  Registers r = With(function);
  r.bx = handle;
  r.cx = count;
  r.ds = bytes.segment;
  r.dx = bytes.offset;
  return Call(cpu, r);
}

}  // namespace

void SetVector(Cpu& cpu, uint8_t n, FarPointer handler) {
  // The result is dropped: this call reports no failure to its caller.
  Registers r = With(0x25, n);
  r.ds = handler.segment;
  r.dx = handler.offset;
  Call(cpu, r);
}

FarPointer GetVector(Cpu& cpu, uint8_t n) {
  Registers r = With(0x35, n);
  Call(cpu, r);
  return FarPointer{r.es, r.bx};
}

FarPointer InDosAddress(Cpu& cpu) {
  Registers r = With(0x34);
  Call(cpu, r);
  return FarPointer{r.es, r.bx};
}

Result Open(Cpu& cpu, FarPointer name, uint8_t access) {
  Registers r = With(0x3D, access);
  r.ds = name.segment;
  r.dx = name.offset;
  return Call(cpu, r);
}

Result Close(Cpu& cpu, uint16_t handle) {
  Registers r = With(0x3E);
  r.bx = handle;
  return Call(cpu, r);
}

Result Read(Cpu& cpu, uint16_t handle, FarPointer buffer, uint16_t count) {
  return Transfer(cpu, 0x3F, handle, buffer, count);
}

Result Write(Cpu& cpu, uint16_t handle, FarPointer data, uint16_t count) {
  return Transfer(cpu, 0x40, handle, data, count);
}

Result Seek(Cpu& cpu, uint16_t handle, int32_t offset, uint8_t origin) {
  Registers r = With(0x42, origin);
  r.bx = handle;
  // The reverse of the joining in DosInterrupts::Call: -2 becomes CX = FFFFh and DX = FFFEh. The
  // shift is done unsigned so that the sign bits arrive as plain bits.
  r.cx = static_cast<uint16_t>(static_cast<uint32_t>(offset) >> 16);
  r.dx = static_cast<uint16_t>(offset);
  return Call(cpu, r);
}

Result Allocate(Cpu& cpu, uint16_t paragraphs) {
  Registers r = With(0x48);
  r.bx = paragraphs;
  return Call(cpu, r);
}

Result Free(Cpu& cpu, uint16_t segment) {
  Registers r = With(0x49);
  r.es = segment;
  return Call(cpu, r);
}

}  // namespace int21

}  // namespace platform
