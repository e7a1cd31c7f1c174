#pragma once
// The processor as the platform models it: the interrupt vector table in emulated memory
// at 0000:0000 (256 far pointers, read and written by DOS functions 25h and 35h and by
// direct memory access alike), entry points that run C++ (the platform's own services,
// and a program's handlers behind Thunks, each a far address of its own), software
// interrupts and far calls through them whatever they hold, the interrupt flag, and the
// delivery of hardware interrupts at safe points.
//
// Delivery: a request from the interrupt controllers is delivered on the program's
// thread at a safe point (every charge of emulated time, the port access that unmasks
// or ends an interrupt, enabling interrupts) when interrupts are enabled and no
// interrupt handler runs. A handler runs with interrupts disabled until it returns;
// hardware interrupts are never nested, even when a handler enables interrupts itself,
// and nothing is delivered while an exception unwinds the program.
//
// Calls through an address, whatever it holds:
//   - a platform service (Cpu::Service): gets the registers and returns its results in
//     them (the carry flag among them); it runs with the interrupt flag as the caller had
//     it, so a DOS call from the foreground can be interrupted and one from a handler
//     cannot;
//   - a program's handler (Thunk): runs with interrupts disabled; the registers stay;
//   - an IRET byte (CFh) with no entry: returns at once (the BIOS's dummy handler, a
//     released Thunk);
//   - anything else is machine code, run by the machine-code runner (the interpreter)
//     when one is set; without one it is a fault of the platform (std::logic_error).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/cpu/registers.h"

namespace platform {

class Clock;
class Memory;
class Thunk;

// Where hardware interrupt requests come from (the interrupt controllers).
class InterruptSource {
 public:
  virtual ~InterruptSource() = default;
  // The vector of the request to serve now, which is marked in service; nullopt when
  // none may be served.
  virtual std::optional<uint8_t> Acknowledge() = 0;
};

// How an address is reached, for the machine-code runner.
enum class CallKind : uint8_t {
  kInterrupt,  // INT or a hardware interrupt: the runner pushes FLAGS, CS, IP; IRET returns
  kFarCall,    // CALL FAR: the runner pushes CS, IP; RETF (with its count) returns
};

// The regions in which entry points are laid out (see memory_map.h).
enum class EntryArea : uint8_t {
  kBios,     // F000:E000: the ROM's services
  kDos,      // 0070:0100: DOS and the drivers loaded with it (mouse, XMS)
  kProgram,  // 1A2F:0000: the program's handlers (Thunks)
};

class Cpu {
 public:
  // A platform service: called with the registers of the call, returns results in them.
  using Service = std::function<void(Registers&)>;
  // Runs machine code at `entry` with `regs` until it returns as `kind` says.
  using MachineCodeRunner = std::function<void(FarPointer entry, CallKind kind, Registers& regs)>;

  Cpu(Clock& clock, Memory& memory);
  // Thunks that outlive the processor are cut loose (they release nothing).
  ~Cpu();
  Cpu(const Cpu&) = delete;
  Cpu& operator=(const Cpu&) = delete;

  // --- The vector table ---
  // The far pointer of vector `n`, read from memory at 0000:(n x 4).
  FarPointer Vector(uint8_t n) const;
  // Writes vector `n`.
  void SetVector(uint8_t n, FarPointer target);

  // --- Entry points of the platform ---
  // A new service entry (returning as from an interrupt) in `area`; returns its address.
  FarPointer AddService(Service service, EntryArea area = EntryArea::kBios);
  // A new service entry behind vector `n`: the vector points at it, and the end of the
  // program puts it back there. Returns its address (a driver keeps the vector's old
  // contents itself when it chains).
  FarPointer InstallService(uint8_t n, Service service, EntryArea area = EntryArea::kBios);
  // A new entry called FAR (returning with RETF), such as an XMS driver's; returns its
  // address.
  FarPointer AddFarEntry(Service service, EntryArea area = EntryArea::kDos);
  // True when C++ runs at this linear address (a machine-code runner calls Interrupt or
  // FarCall there instead of running the bytes).
  bool IsEntry(uint32_t linear) const { return entries_.count(linear) != 0; }

  // --- Calls ---
  // INT n: calls whatever vector `n` holds with these registers. The interrupt flag bit
  // of `regs.flags` is written back from the processor's flag on return.
  void Interrupt(uint8_t n, Registers& regs);
  // INT n with scratch registers (the caller needs no results).
  void Interrupt(uint8_t n);
  // PUSHF, CALL FAR: calls an interrupt handler at an address, as a handler chains to the
  // vector it saved before hooking.
  void CallInterruptHandler(FarPointer handler, Registers& regs);
  // CALL FAR: calls a far entry (an XMS driver) or machine code at `target`.
  void FarCall(FarPointer target, Registers& regs);
  // Runs the machine code that is not a C++ entry (set by the interpreter).
  void SetMachineCodeRunner(MachineCodeRunner runner) { runner_ = std::move(runner); }
  // The registers an interrupt starts from: the foreground's (its stack at the top of
  // the program's data segment), or those set by a ContextScope (the interpreter's while
  // it runs machine code).
  Registers& context() { return *context_; }
  class ContextScope {
   public:
    ContextScope(Cpu& cpu, Registers& regs) : cpu_(cpu), saved_(cpu.context_) { cpu.context_ = &regs; }
    ~ContextScope() { cpu_.context_ = saved_; }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

   private:
    Cpu& cpu_;
    Registers* saved_;
  };

  // --- The interrupt flag and delivery ---
  // IF: true when hardware interrupts may be delivered (so at the start).
  bool interrupts_enabled() const { return interrupt_flag_; }
  // CLI.
  void DisableInterrupts() { interrupt_flag_ = false; }
  // STI: a request that waited is delivered now (outside a handler).
  void EnableInterrupts();
  // True while an interrupt handler runs (a hardware interrupt, or a program's handler
  // reached by a software interrupt); how many are open.
  bool in_handler() const { return handler_depth_ > 0; }
  int handler_depth() const { return handler_depth_; }
  // Connects the interrupt controllers.
  void SetInterruptSource(InterruptSource* source) { source_ = source; }
  // The safe point: delivers every request that may be delivered now, one after the
  // other, each handler returning before the next starts.
  void DeliverPending();

  // --- The end of the program ---
  // Keeps the vector table as it stands as the platform's own (at the end of start-up).
  void KeepVectorsAsBaseline();
  // Puts every vector back as the platform set it.
  void RestoreVectors();
  // Handlers still open (the end came from inside one) are abandoned: none counts as
  // running any more, and their return changes nothing. Interrupts stay disabled.
  void AbandonHandlers();
  // Called when a Thunk goes away while a vector still points at it, before it is
  // released (the machine's safe end).
  void SetHookedThunkRelease(std::function<void()> on_release) { on_hooked_release_ = std::move(on_release); }

 private:
  friend class Thunk;
  class HandlerFrame;
  enum class EntryKind : uint8_t { kService, kFarEntry, kHandler };
  struct Entry {
    EntryKind kind = EntryKind::kService;
    std::shared_ptr<const Service> service;
    std::shared_ptr<const std::function<void()>> handler;
    Thunk* owner = nullptr;
    EntryArea area = EntryArea::kBios;
    uint16_t slot = 0;
  };
  FarPointer AddEntry(Entry entry);
  FarPointer AddServiceEntry(EntryKind kind, Service service, EntryArea area);
  void ReleaseThunk(FarPointer address);
  void Call(FarPointer target, CallKind kind, Registers& regs);

  Clock& clock_;
  Memory& memory_;
  std::unordered_map<uint32_t, Entry> entries_;
  std::array<std::vector<bool>, 3> slots_used_;
  std::array<FarPointer, 256> baseline_{};
  bool baseline_kept_ = false;
  bool interrupt_flag_ = true;
  int handler_depth_ = 0;
  // Moves on when handlers are abandoned: frames opened before then change nothing.
  uint64_t generation_ = 0;
  InterruptSource* source_ = nullptr;
  MachineCodeRunner runner_;
  std::function<void()> on_hooked_release_;
  Registers foreground_;
  Registers* context_ = &foreground_;
};

// A far address of the program's own (in its code segment) behind which a C++ handler
// runs: what a program puts into a vector (DOS function 25h) to hook it, so that saving
// a vector, hooking it and restoring the saved one works as on a PC, whoever hooked it
// first. The handler runs as an interrupt handler: interrupts disabled until it returns.
//
// When a Thunk goes away while a vector still points at it, the machine first takes
// every hook of the program out (the safe end), so that no handler can run into an
// object that no longer exists. A program declares its Thunks last among its members,
// so that they go first. A Thunk must not outlive the machine.
class Thunk {
 public:
  Thunk() = default;
  Thunk(Cpu& cpu, std::function<void()> handler);
  Thunk(Thunk&& other) noexcept;
  Thunk& operator=(Thunk&& other) noexcept;
  Thunk(const Thunk&) = delete;
  Thunk& operator=(const Thunk&) = delete;
  ~Thunk();

  // The far address to hook a vector with.
  FarPointer address() const { return address_; }

 private:
  friend class Cpu;
  void Release();

  Cpu* cpu_ = nullptr;
  FarPointer address_;
};

}  // namespace platform
