/*
 * Routes interrupts and far calls to native functions or to an interpreter, and delivers hardware
 * requests when the interrupt flag allows. AddEntry gives each native function an address in
 * emulated memory and files it in entries_ under its linear address; the vector table holds such
 * addresses as plain memory, so a program can read and replace them. Call looks the target up
 * there and falls back to runner_ for machine code. HandlerFrame keeps the flag and the nesting
 * depth that DeliverPending tests. A Thunk owns one handler entry, and the two point at each
 * other, so moving or destroying either side has to update the other.
 */
#include "platform/cpu/cpu.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "platform/machine/clock.h"
#include "platform/machine/memory.h"
#include "platform/machine/memory_map.h"

namespace platform {

namespace {

// The one-byte x86 returns: IRET also pops the flags that an interrupt pushed, while RETF pops
// just the far return address, so each kind of entry needs its own.
constexpr uint8_t kIret = 0xCF;
constexpr uint8_t kRetf = 0xCB;

// A block of entry addresses: slot i stands at first_offset + i * kEntryBytes in `segment`, for i
// below `entries`.
struct AreaLayout {
  uint16_t segment = 0;
  uint16_t first_offset = 0;
  uint16_t entries = 0;
};

AreaLayout Layout(EntryArea area) {
  switch (area) {
    case EntryArea::kBios:
      return {memory_map::kRomSegment, memory_map::kBiosEntriesOffset, memory_map::kBiosEntries};
    case EntryArea::kDos:
      return {memory_map::kDosSegment, memory_map::kDosEntriesOffset, memory_map::kDosEntries};
    case EntryArea::kProgram:
      return {memory_map::kProgramCodeSegment, memory_map::kProgramEntriesOffset, memory_map::kProgramEntries};
  }
  return {};
}

std::string AddressText(FarPointer p) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(p.segment), static_cast<unsigned>(p.offset));
  return text;
}

}  // namespace

// An interrupt handler in progress: interrupts disabled and one more handler open; the
// return (or an exception leaving it) puts the flag back as it was, as IRET pops it.
class Cpu::HandlerFrame {
 public:
  // The flag is saved before the body clears it, and the generation tells the destructor whether
  // AbandonHandlers ran in between.
  explicit HandlerFrame(Cpu& cpu) : cpu_(cpu), generation_(cpu.generation_), saved_flag_(cpu.interrupt_flag_) {
    cpu_.interrupt_flag_ = false;
    ++cpu_.handler_depth_;
  }
  ~HandlerFrame() {
    // After AbandonHandlers the depth is already 0 and the flag already set for the new state;
    // counting down here would make the depth wrong.
    if (cpu_.generation_ != generation_) return;
    --cpu_.handler_depth_;
    cpu_.interrupt_flag_ = saved_flag_;
    // A request that came while the handler ran waits for the next safe point.
    cpu_.clock_.RequestSafePoint();
  }
  // A copy would count the same handler down twice.
  HandlerFrame(const HandlerFrame&) = delete;
  HandlerFrame& operator=(const HandlerFrame&) = delete;

 private:
  Cpu& cpu_;
  uint64_t generation_;
  bool saved_flag_;
};

Cpu::Cpu(Clock& clock, Memory& memory) : clock_(clock), memory_(memory) {
  // The index is cast to EntryArea, so slots_used_ must have one element per area, in the order of
  // the enumerators' values.
  for (size_t a = 0; a < slots_used_.size(); ++a) {
    slots_used_[a].assign(Layout(static_cast<EntryArea>(a)).entries, false);
  }
  foreground_.cs = memory_map::kProgramCodeSegment;
  foreground_.ds = memory_map::kProgramDataSegment;
  foreground_.es = memory_map::kProgramDataSegment;
  foreground_.ss = memory_map::kProgramDataSegment;
  foreground_.sp = memory_map::kProgramStackTop;
}

Cpu::~Cpu() {
  for (auto& [linear, entry] : entries_) {
    // A Thunk may outlive the Cpu; with cpu_ cleared, its Release does nothing. Service entries
    // have no owner.
    if (entry.owner != nullptr) entry.owner->cpu_ = nullptr;
  }
}

FarPointer Cpu::Vector(uint8_t n) const {
  // A vector takes four bytes, offset first and segment after it: vector 0x1C lies 0x70 bytes into
  // the table.
  const uint32_t at = memory_map::kVectorTable + n * 4u;
  return FarPointer{memory_.Read16(at + 2), memory_.Read16(at)};
}

void Cpu::SetVector(uint8_t n, FarPointer target) {
  const uint32_t at = memory_map::kVectorTable + n * 4u;
  memory_.Write16(at, target.offset);
  memory_.Write16(at + 2, target.segment);
}

// Takes the lowest free slot, so an address given up by ReleaseThunk can be handed out again to a
// later handler.
FarPointer Cpu::AddEntry(Entry entry) {
  const AreaLayout layout = Layout(entry.area);
  std::vector<bool>& used = slots_used_[static_cast<size_t>(entry.area)];
  uint16_t slot = 0;
  while (slot < used.size() && used[slot]) ++slot;
  if (slot == used.size()) throw std::logic_error("no entry point is left for another handler");
  used[slot] = true;
  entry.slot = slot;
  const FarPointer address{layout.segment, static_cast<uint16_t>(layout.first_offset + slot * memory_map::kEntryBytes)};
  // Machine code that reaches the entry without knowing it returns at once.
  memory_.Write8(address.linear(), entry.kind == EntryKind::kFarEntry ? kRetf : kIret);
  // The entry is moved from here, so its kind and area must be read before this.
  entries_[address.linear()] = std::move(entry);
  return address;
}

FarPointer Cpu::AddServiceEntry(EntryKind kind, Service service, EntryArea area) {
  Entry e;
  e.kind = kind;
  e.service = std::make_shared<const Service>(std::move(service));
  e.area = area;
  return AddEntry(std::move(e));
}

FarPointer Cpu::AddService(Service service, EntryArea area) {
  return AddServiceEntry(EntryKind::kService, std::move(service), area);
}

FarPointer Cpu::InstallService(uint8_t n, Service service, EntryArea area) {
  const FarPointer address = AddService(std::move(service), area);
  SetVector(n, address);
  // Once a baseline is kept it must follow the new service, or RestoreVectors would put the
  // previous address back.
  if (baseline_kept_) baseline_[n] = address;
  return address;
}

FarPointer Cpu::AddFarEntry(Service service, EntryArea area) {
  return AddServiceEntry(EntryKind::kFarEntry, std::move(service), area);
}

void Cpu::Interrupt(uint8_t n, Registers& regs) { CallInterruptHandler(Vector(n), regs); }

void Cpu::Interrupt(uint8_t n) {
  // The handler works on a copy of the context, so what it leaves in the registers is dropped; the
  // other overload hands it back to the caller.
  Registers regs = context();
  Interrupt(n, regs);
}

void Cpu::CallInterruptHandler(FarPointer handler, Registers& regs) { Call(handler, CallKind::kInterrupt, regs); }

void Cpu::FarCall(FarPointer target, Registers& regs) { Call(target, CallKind::kFarCall, regs); }

// Native entries come first, then a bare IRET, then the interpreter. A handler gets a HandlerFrame
// for either kind of call; a service runs without one, with the interrupt flag as its caller had
// it.
void Cpu::Call(FarPointer target, CallKind kind, Registers& regs) {
  auto it = entries_.find(target.linear());
  if (it != entries_.end()) {
    const Entry& e = it->second;
    if (e.kind == EntryKind::kHandler) {
      // The handler may release its own Thunk while it runs: it is held here.
      const std::shared_ptr<const std::function<void()>> handler = e.handler;
      HandlerFrame frame(*this);
      (*handler)();
    } else {
      // The copied pointer keeps the service alive for the length of the call, whatever happens to
      // its entry.
      const std::shared_ptr<const Service> service = e.service;
      (*service)(regs);
    }
  } else if (kind == CallKind::kInterrupt && memory_.Read8(target.linear()) == kIret) {
    // A handler that only returns.
  } else if (runner_) {
    if (kind == CallKind::kInterrupt) {
      HandlerFrame frame(*this);
      runner_(target, kind, regs);
    } else {
      runner_(target, kind, regs);
    }
  } else {
    throw std::logic_error("a call to machine code at " + AddressText(target) + " with no interpreter to run it");
  }
  // The frames above have closed by now, so the caller sees the restored flag, or the one a
  // service has set.
  regs.set_flag(Flag::kInterrupt, interrupt_flag_);
}

void Cpu::EnableInterrupts() {
  interrupt_flag_ = true;
  clock_.RequestSafePoint();
  // Inside a handler this delivers nothing, since handler_depth_ is above 0; the request waits
  // until the frame closes.
  DeliverPending();
}

void Cpu::DeliverPending() {
  // While an exception unwinds the program, its objects are going away: nothing runs.
  while (interrupt_flag_ && handler_depth_ == 0 && source_ != nullptr && std::uncaught_exceptions() == 0) {
    const std::optional<uint8_t> vector = source_->Acknowledge();
    if (!vector) return;
    // Covers targets for which Call opens no frame, such as services. It closes at the end of each
    // pass, which restores the flag and depth so that the loop can take the next request.
    HandlerFrame frame(*this);
    Registers regs = context();
    Call(Vector(*vector), CallKind::kInterrupt, regs);
  }
}

void Cpu::KeepVectorsAsBaseline() {
  for (int n = 0; n < 256; ++n) baseline_[static_cast<size_t>(n)] = Vector(static_cast<uint8_t>(n));
  baseline_kept_ = true;
}

void Cpu::RestoreVectors() {
  if (!baseline_kept_) return;
  for (int n = 0; n < 256; ++n) SetVector(static_cast<uint8_t>(n), baseline_[static_cast<size_t>(n)]);
}

void Cpu::AbandonHandlers() {
  // Frames still open on the stack see the new generation and leave the depth and flag alone. With
  // two open, the depth goes from 2 to 0 here and stays there as they unwind.
  ++generation_;
  handler_depth_ = 0;
  interrupt_flag_ = false;
}

void Cpu::ReleaseThunk(FarPointer address) {
  bool hooked = false;
  for (int n = 0; n < 256 && !hooked; ++n) hooked = Vector(static_cast<uint8_t>(n)) == address;
  // The callback runs while the entry is still in place, because a vector leads to it. The lookup
  // comes afterwards, so a change the callback makes to entries_ cannot leave a stale iterator.
  if (hooked && on_hooked_release_) on_hooked_release_();
  auto it = entries_.find(address.linear());
  if (it == entries_.end()) return;
  slots_used_[static_cast<size_t>(it->second.area)][it->second.slot] = false;
  entries_.erase(it);
}

Thunk::Thunk(Cpu& cpu, std::function<void()> handler) : cpu_(&cpu) {
  Cpu::Entry e;
  e.kind = Cpu::EntryKind::kHandler;
  e.handler = std::make_shared<const std::function<void()>>(std::move(handler));
  // The entry records this object's address, so both moves below must point `owner` at the new
  // object.
  e.owner = this;
  e.area = EntryArea::kProgram;
  address_ = cpu.AddEntry(std::move(e));
}

Thunk::Thunk(Thunk&& other) noexcept : cpu_(other.cpu_), address_(other.address_) {
  // The emptied source releases nothing when destroyed. The entry keeps its address, so vectors
  // that point to it stay valid.
  other.cpu_ = nullptr;
  if (cpu_ != nullptr) cpu_->entries_[address_.linear()].owner = this;
}

Thunk& Thunk::operator=(Thunk&& other) noexcept {
  // Moving onto itself would otherwise release the very entry it is meant to keep.
  if (this != &other) {
    Release();
    cpu_ = other.cpu_;
    address_ = other.address_;
    other.cpu_ = nullptr;
    if (cpu_ != nullptr) cpu_->entries_[address_.linear()].owner = this;
  }
  return *this;
}

Thunk::~Thunk() { Release(); }

void Thunk::Release() {
  if (cpu_ == nullptr) return;
  Cpu* cpu = cpu_;
  // Cleared before the call, so that a second Release, even one from within the callback, returns
  // at once.
  cpu_ = nullptr;
  // Release runs in the destructor and in a noexcept move, where an escaping exception would
  // terminate the process.
  try {
    cpu->ReleaseThunk(address_);
  } catch (...) {
    // The machine is ending the program; what the safe end could not do is moot.
  }
}

}  // namespace platform
