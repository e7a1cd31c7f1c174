// DOS's busy flag (InDOS), the check that no interrupt handler re-enters DOS while it is
// busy, and the console input that calls DOS's idle interrupt while it waits.
#include <algorithm>
#include <stdexcept>

#include "platform/cpu/cpu.h"
#include "platform/dos/detail/channel.h"
#include "platform/input/keyboard.h"
#include "platform/machine/memory.h"
#include "platform/machine/memory_map.h"

namespace platform {

namespace {

constexpr uint8_t kIdleVector = 0x28;

}  // namespace

void Dos::ShowBusy() {
  memory_.Write8(Memory::Linear(memory_map::kDosSegment, memory_map::kInDosOffset),
                 static_cast<uint8_t>(std::min(busy_, 255)));
}

void Dos::CheckEntry(bool console_call) const {
  if (busy_ == 0 || cpu_ == nullptr || !report_reentry_) return;
  // Deeper in the same call (a DOS function that uses another) is no re-entry.
  if (cpu_->handler_depth() <= busy_depth_) return;
  // As on DOS, a handler of the idle call may use the file functions while a console
  // call waits.
  if (in_idle_call_ && busy_console_ && !console_call) return;
  throw std::logic_error("an interrupt handler called DOS while DOS was busy");
}

uint8_t Dos::ConsoleReadChar() { return *ConsoleRead(false); }

std::optional<uint8_t> Dos::ConsoleReadCharOrBreak() { return ConsoleRead(true); }

std::optional<uint8_t> Dos::ConsoleRead(bool break_is_callers) {
  BusyScope busy(*this, 0, true);
  Keyboard& keyboard = console_.keyboard();
  struct HookScope {
    Keyboard& keyboard;
    std::function<void()> saved;
    ~HookScope() { keyboard.SetWaitHook(std::move(saved)); }
  } hook{keyboard, keyboard.SetWaitHook([this] {
           if (cpu_ == nullptr) return;
           struct IdleScope {
             bool& flag;
             bool saved;
             ~IdleScope() { flag = saved; }
           } idle{in_idle_call_, in_idle_call_};
           in_idle_call_ = true;
           cpu_->Interrupt(kIdleVector);
         })};
  if (break_is_callers && keyboard.WaitForKeyOrBreak()) return std::nullopt;
  return keyboard.ReadChar();
}

}  // namespace platform
