/*
 * Assembles the emulated PC, carries the program's memory and port accesses to it, and takes it
 * down again. The constructor builds the parts in order of need and joins them through callbacks.
 * From then on each access charges the clock first, and a port access ends at a safe point where
 * pending interrupts are delivered. The break key and the error report take out the program's
 * hooks, wait for a key and throw ProgramEnd; Shutdown then does the final clean-up.
 */
#include "platform/machine/machine.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/machine/costs.h"

namespace platform {

// The order of construction matters: many parts take references to earlier ones through their
// unique_ptr, so moving a line up can dereference a null pointer.
Machine::Machine(const MachineSettings& settings) : settings_(settings) {
  cpu_ = std::make_unique<Cpu>(clock_, memory_);
  interrupts_ = std::make_unique<InterruptControllers>(clock_, ports_);
  interrupts_->SetTrace(&trace_);
  cpu_->SetInterruptSource(interrupts_.get());
  // Pending interrupts are delivered from inside the clock, at its safe points, so a handler can
  // run during a call that reaches one.
  clock_.SetSafePointHook([this] { cpu_->DeliverPending(); });
  timer_ = std::make_unique<Timer>(clock_, memory_, *interrupts_, settings_.time_of_day_s);
  bios_ = std::make_unique<Bios>(*cpu_, memory_, ports_, timer_->start_ticks());
  screen_ = std::make_unique<Screen>(clock_, memory_);
  if (settings_.start_mode != 0) screen_->SetMode(settings_.start_mode);
  vga_ = std::make_unique<VgaPorts>(clock_, ports_, *screen_);
  input_wait_ = std::make_unique<InputWait>(clock_);
  keyboard_ = std::make_unique<Keyboard>(clock_, *input_wait_);
  mouse_ = std::make_unique<Mouse>(clock_, *cpu_, *screen_, *input_wait_);
  interpreter_ = std::make_unique<Interpreter>(*cpu_, memory_, bios_->unserved_handler());
  cpu_->SetMachineCodeRunner(
      [this](FarPointer entry, CallKind kind, Registers& regs) { interpreter_->Run(entry, kind, regs); });
  mixer_ = std::make_unique<Mixer>(clock_);
  speaker_ = std::make_unique<Speaker>(clock_, *mixer_);
  console_ = std::make_unique<Console>(clock_, *screen_, *keyboard_, *speaker_);
  dos_ = std::make_unique<Dos>(clock_, memory_, *console_, settings_.drive);
  dos_->SetCommandTail(settings_.command_tail);
  // This entry must be in place before SetUpSoundCard, which keeps a BLASTER it finds when there
  // is a card and removes it when there is none.
  if (settings_.blaster) {
    std::vector<std::string> environment = dos_->EnvironmentEntries();
    environment.push_back("BLASTER=" + *settings_.blaster);
    dos_->SetEnvironment(std::move(environment));
  }
  dos_->AttachCpu(cpu_.get(), settings_.report_dos_reentry);
  arena_ = std::make_unique<MemoryArena>(settings_.arena_start_segment, memory_map::kArenaEndSegment);
  dos_interrupts_ = std::make_unique<DosInterrupts>(*cpu_, *dos_, memory_, *arena_);
  dma_ = std::make_unique<DmaControllers>(memory_, ports_, trace_);
  if (settings_.xms_kb > 0) xms_ = std::make_unique<Xms>(*cpu_, memory_, clock_, settings_.xms_kb);
  SetUpSoundCard();
  // What the platform has set up is what the end of the program puts back.
  cpu_->KeepVectorsAsBaseline();
  cpu_->SetHookedThunkRelease([this] { UnhookProgram(); });

  // The callbacks look at host_ when they run, so a host can be connected, replaced or removed
  // after construction.
  input_wait_->SetIdleHandler([this](std::optional<uint64_t> deadline_us) {
    if (host_ != nullptr) host_->OnIdle(deadline_us);
  });
  mouse_->SetHostPoll([this] {
    if (host_ != nullptr) host_->OnInputPoll();
  });
  keyboard_->SetBreakHandler([this] {
    // Ctrl-Break ends the program as at an error.
    UnhookProgram();
    // The hooks are gone and the rewrites abandoned before the message and the key wait, so no
    // program handler runs while the machine waits. End then leaves the handler by throwing
    // ProgramEnd.
    dos_->AbandonRewrites();
    if (screen_->cursor_column() != 1 || screen_->wrap_pending()) console_->NewLine();
    console_->PrintLine("*Break*");
    console_->PrintLine("Hit any key to return to system");
    keyboard_->WaitKey();
    End(0);
  });
  vga_->SetRetraceHandler([this] {
    mixer_->Flush();
    if (host_ != nullptr) host_->OnRetrace();
  });
}

Machine::~Machine() {
  // Nothing is delivered while the devices go.
  cpu_->DisableInterrupts();
}

uint8_t Machine::Peek(uint16_t segment, uint16_t offset) {
  clock_.ChargeNs(cost::kMemoryAccessNs);
  // Below 500h the second charge tops the first up to a full hardware read: 100 + 900 = 1000 ns.
  // The test uses the wrapped linear address, so 0040:006C and 0000:046C cost the same.
  const uint32_t linear = Memory::Linear(segment, offset);
  // The BIOS data area is hardware state: reading it costs a hardware read.
  if (linear < 0x500) clock_.ChargeNs(cost::kHardwareReadNs - cost::kMemoryAccessNs);
  return memory_.Read8(linear);
}

void Machine::Poke(uint16_t segment, uint16_t offset, uint8_t value) {
  clock_.ChargeNs(cost::kMemoryAccessNs);
  memory_.Write8(Memory::Linear(segment, offset), value);
}

void Machine::SetUpSoundCard() {
  std::vector<std::string> environment = dos_->EnvironmentEntries();
  // The prefix match includes the equals sign, so an entry with nothing after it still counts as
  // present, while a longer name that merely starts with BLASTER does not.
  const auto blaster = std::find_if(environment.begin(), environment.end(),
                                    [](const std::string& e) { return e.starts_with("BLASTER="); });
  if (!settings_.sound_card) {
    // DOS sees no card.
    if (blaster != environment.end()) environment.erase(blaster);
    dos_->SetEnvironment(std::move(environment));
    return;
  }
  // A BLASTER that the environment holds already (even empty) stands.
  if (blaster == environment.end()) {
    environment.push_back("BLASTER=" + settings_.sound_card->blaster);
    dos_->SetEnvironment(std::move(environment));
  }
  sound_card_ = std::make_unique<SoundCard>(
      *settings_.sound_card,
      SoundCard::Devices{clock_, ports_, *interrupts_, *dma_, *mixer_, trace_, resets_});
}

uint8_t Machine::In(uint16_t port) {
  clock_.ChargeNs(cost::kHardwareReadNs);
  trace_.BeginAccess();
  // The value is taken before the safe point, so an interrupt handler that runs there cannot
  // change what this read returns.
  const uint8_t value = ports_.In(port);
  trace_.EndAccess(false, port, value);
  // A read that acknowledges a device may change what is asked for.
  clock_.SafePoint();
  return value;
}

void Machine::Out(uint16_t port, uint8_t value) {
  clock_.ChargeNs(cost::kHardwareReadNs);
  trace_.BeginAccess();
  ports_.Out(port, value);
  trace_.EndAccess(true, port, value);
  // A request waiting for this write (an unmask, an end of interrupt) is served now.
  clock_.SafePoint();
}

// For example, 10 elementary and 2 real operations charge 10 x 40 + 2 x 3000 = 6400 ns.
void Machine::ChargeWork(uint64_t operations, uint64_t real_operations) {
  clock_.ChargeNs(operations * cost::kProgramOpNs + real_operations * cost::kProgramRealOpNs);
}

// Arguments travel by copy: each variable goes to a slot in the data segment, the routine gets the
// slot's near address on the stack, and the slots are copied back after the call. Sizes are
// checked before anything is written, so an oversized call leaves memory untouched.
void Machine::CallMachineCode(std::span<const uint8_t> code, std::initializer_list<int16_t*> arguments) {
  constexpr uint16_t kData = memory_map::kProgramDataSegment;
  if (code.size() > memory_map::kMachineCodeBytes || arguments.size() > memory_map::kMachineCodeArguments) {
    throw RuntimeError(ErrorCode::kIllegalFunctionCall,
                       "machine code of " + std::to_string(code.size()) + " bytes with " +
                           std::to_string(arguments.size()) + " arguments does not fit its place in the data segment");
  }
  // One routine at a time: the place of its bytes and variables is shared.
  if (in_machine_code_) throw std::logic_error("machine code called while machine code runs");
  // The destructor clears the flag on an exception too; otherwise a program that traps an error
  // from the routine could never call machine code again.
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(in_machine_code_);

  memory_.WriteBlock(Memory::Linear(kData, memory_map::kMachineCodeOffset), code);
  Registers regs;
  regs.cs = memory_map::kProgramCodeSegment;
  regs.ds = kData;
  regs.es = kData;
  regs.ss = kData;
  regs.sp = memory_map::kProgramStackTop;
  uint16_t address = memory_map::kMachineCodeArgumentsOffset;
  for (int16_t* variable : arguments) {
    if (variable == nullptr) throw std::logic_error("machine code called with no variable for an argument");
    memory_.Write16(Memory::Linear(kData, address), static_cast<uint16_t>(*variable));
    // With two arguments the slots are 0000 and 0002; the stack pointer goes from FFFE to FFFC,
    // which holds 0000, then to FFFA, which holds 0002.
    regs.sp = static_cast<uint16_t>(regs.sp - 2);
    memory_.Write16(Memory::Linear(kData, regs.sp), address);
    address = static_cast<uint16_t>(address + 2);
  }
  cpu_->FarCall(FarPointer{kData, memory_map::kMachineCodeOffset}, regs);
  address = memory_map::kMachineCodeArgumentsOffset;
  // Skipped when the call throws, so the variables then keep their old values. If one variable is
  // passed twice, the later slot wins.
  for (int16_t* variable : arguments) {
    *variable = static_cast<int16_t>(memory_.Read16(Memory::Linear(kData, address)));
    address = static_cast<uint16_t>(address + 2);
  }
}

void Machine::End(int exit_code) { throw ProgramEnd{exit_code, ""}; }

// Hooks come out first, so the report and its key wait run without the program's handlers. The
// offset in the address is the low 16 bits of the clock's charge count: a count of 12345h prints
// as 1A2F:2345.
void Machine::ReportError(const RuntimeError& error) {
  UnhookProgram();
  dos_->AbandonRewrites();
  // The failing address: the program's code segment and an offset that is the same on
  // every run of the same program, files and input.
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", 0x1A2F,
                static_cast<unsigned>(clock_.charges() & 0xFFFF));
  if (screen_->cursor_column() != 1 || screen_->wrap_pending()) console_->NewLine();
  console_->PrintLine(std::string(error.what()) + " in module " + settings_.module_name + " at address " + address);
  console_->PrintLine("Hit any key to return to system");
  keyboard_->WaitKey();
  End(0);
}

// Interrupts stay disabled until vectors, devices and masks are all back, since a request
// delivered halfway could reach a handler of the program. Running it twice is expected: Shutdown
// repeats it after a report or a break.
void Machine::UnhookProgram() {
  cpu_->DisableInterrupts();
  cpu_->AbandonHandlers();
  cpu_->RestoreVectors();
  resets_.ResetAll();
  interrupts_->Reset(InterruptControllers::kBiosMasterMask, InterruptControllers::kBiosSlaveMask);
  cpu_->EnableInterrupts();
}

void Machine::Shutdown() {
  if (shut_down_) return;
  // Set before the work starts, so a second call does nothing even if the first was cut short by
  // an exception.
  shut_down_ = true;
  UnhookProgram();
  dos_->CloseAll();
  if (screen_->mode() != settings_.start_mode) {
    screen_->SetMode(settings_.start_mode);
  }
  mixer_->Flush();
  if (sound_card_) sound_card_->FlushStream();
  trace_.Flush();
}

}  // namespace platform
