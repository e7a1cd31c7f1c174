#include "platform/input/keyboard.h"

#include "platform/machine/clock.h"
#include "platform/machine/costs.h"

namespace platform {

Keyboard::Keyboard(Clock& clock) : clock_(clock) {}

std::optional<Key> Keyboard::Take() {
  if (buffer_.empty()) return std::nullopt;
  Key k = buffer_.front();
  buffer_.pop_front();
  return k;
}

void Keyboard::Idle(std::optional<uint64_t> deadline_us) {
  // The host may bring input now (a script, the window's events).
  if (idle_) idle_(deadline_us);
  if (KeyWaiting() || break_pending_) return;
  // Nothing can change before the next event: jump to it, or to the deadline when that
  // comes first.
  auto next = clock_.NextEventTime();
  if (deadline_us && (!next || *next > *deadline_us)) {
    clock_.AdvanceTo(*deadline_us);
  } else {
    clock_.AdvanceToNextEvent();
  }
}

KeyCode Keyboard::Poll() {
  // Any other work since the last poll ends a run of empty polls.
  if (clock_.charges() != charges_after_last_poll_) empty_polls_ = 0;
  clock_.ChargeNs(cost::kHardwareReadNs);
  charges_after_last_poll_ = clock_.charges();
  // A poll is a keyboard read too: the loops that wait for a key by polling end at
  // Ctrl-Break like the platform's own waits.
  CheckBreak();
  if (pending_second_) {
    KeyCode s = CharacterKeyCode(*pending_second_);
    pending_second_.reset();
    empty_polls_ = 0;
    return s;
  }
  if (auto k = Take()) {
    empty_polls_ = 0;
    return KeyCodeOf(*k);
  }
  // A program that does nothing but poll is waiting for input.
  if (++empty_polls_ >= kIdlePollRun) {
    empty_polls_ = 0;
    Idle(std::nullopt);
    charges_after_last_poll_ = clock_.charges();
  }
  return {};
}

bool Keyboard::WaitForKeyUntil(std::optional<uint64_t> deadline_us) {
  for (;;) {
    CheckBreak();
    if (KeyWaiting()) return true;
    if (deadline_us && clock_.now_us() >= *deadline_us) return false;
    if (wait_hook_) wait_hook_();
    Idle(deadline_us);
  }
}

void Keyboard::WaitKey() {
  WaitForKeyUntil(std::nullopt);
  if (pending_second_) {
    pending_second_.reset();
  } else {
    Take();
  }
  empty_polls_ = 0;
}

uint8_t Keyboard::ReadChar() {
  WaitForKeyUntil(std::nullopt);
  empty_polls_ = 0;
  if (pending_second_) {
    uint8_t c = *pending_second_;
    pending_second_.reset();
    return c;
  }
  Key k = *Take();
  if (k.code == code::kExtended) {
    pending_second_ = k.scan;
    return 0;
  }
  return k.code;
}

KeyCode Keyboard::ReadKey() {
  WaitForKeyUntil(std::nullopt);
  empty_polls_ = 0;
  if (pending_second_) {
    KeyCode s = CharacterKeyCode(*pending_second_);
    pending_second_.reset();
    return s;
  }
  Key k = *Take();
  return KeyCodeOf(k);
}

void Keyboard::Flush() {
  clock_.ChargeNs(cost::kHardwareReadNs);
  buffer_.clear();
  pending_second_.reset();
}

bool Keyboard::Push(Key key) {
  if (buffer_full()) return false;
  buffer_.push_back(key);
  return true;
}

void Keyboard::CheckBreak() {
  if (!break_pending_) return;
  break_pending_ = false;
  buffer_.clear();
  pending_second_.reset();
  if (on_break_) on_break_();
}

}  // namespace platform
