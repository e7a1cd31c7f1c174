#include "platform/machine/machine.h"

#include <cstdio>

#include "platform/machine/costs.h"

namespace platform {

Machine::Machine(const MachineSettings& settings) : settings_(settings) {
  timer_ = std::make_unique<Timer>(clock_, memory_, settings_.time_of_day_s);
  screen_ = std::make_unique<Screen>(clock_, memory_);
  if (settings_.start_mode != 0) screen_->SetMode(settings_.start_mode);
  vga_ = std::make_unique<VgaPorts>(clock_, ports_, *screen_);
  keyboard_ = std::make_unique<Keyboard>(clock_);
  mixer_ = std::make_unique<Mixer>(clock_);
  speaker_ = std::make_unique<Speaker>(clock_, *mixer_);
  console_ = std::make_unique<Console>(clock_, *screen_, *keyboard_, *speaker_);
  dos_ = std::make_unique<Dos>(clock_, memory_, *console_, settings_.drive);
  dos_->SetCommandTail(settings_.command_tail);
  if (settings_.blaster) {
    std::vector<std::string> environment = dos_->EnvironmentEntries();
    environment.push_back("BLASTER=" + *settings_.blaster);
    dos_->SetEnvironment(std::move(environment));
  }

  keyboard_->SetIdleHandler([this](std::optional<uint64_t> deadline_us) {
    if (host_ != nullptr) host_->OnIdle(deadline_us);
  });
  keyboard_->SetBreakHandler([this] {
    // Ctrl-Break ends the program as at an error.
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

Machine::~Machine() = default;

uint8_t Machine::Peek(uint16_t segment, uint16_t offset) {
  clock_.ChargeNs(cost::kMemoryAccessNs);
  const uint32_t linear = Memory::Linear(segment, offset);
  // The BIOS data area is hardware state: reading it costs a hardware read.
  if (linear < 0x500) clock_.ChargeNs(cost::kHardwareReadNs - cost::kMemoryAccessNs);
  return memory_.Read8(linear);
}

void Machine::Poke(uint16_t segment, uint16_t offset, uint8_t value) {
  clock_.ChargeNs(cost::kMemoryAccessNs);
  memory_.Write8(Memory::Linear(segment, offset), value);
}

uint8_t Machine::In(uint16_t port) {
  clock_.ChargeNs(cost::kHardwareReadNs);
  return ports_.In(port);
}

void Machine::Out(uint16_t port, uint8_t value) {
  clock_.ChargeNs(cost::kHardwareReadNs);
  ports_.Out(port, value);
}

void Machine::ChargeWork(uint64_t operations, uint64_t real_operations) {
  clock_.ChargeNs(operations * cost::kProgramOpNs + real_operations * cost::kProgramRealOpNs);
}

void Machine::End(int exit_code) { throw ProgramEnd{exit_code, ""}; }

void Machine::ReportError(const RuntimeError& error) {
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

void Machine::Shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  dos_->CloseAll();
  if (screen_->mode() != settings_.start_mode) {
    screen_->SetMode(settings_.start_mode);
  }
  mixer_->Flush();
}

}  // namespace platform
