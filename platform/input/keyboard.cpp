/*
 * Keys pushed by the host wait in a queue until the program polls for them or blocks in a wait
 * loop. When a character read splits an extended key, the scan code stays in a slot of its own,
 * which the reads look at before the queue. A break is a flag beside the keys, and taking it
 * empties both.
 */
#include "platform/input/keyboard.h"

#include "platform/machine/clock.h"
#include "platform/machine/costs.h"

namespace platform {

Keyboard::Keyboard(Clock& clock, InputWait& waits) : clock_(clock), waits_(waits) {}

std::optional<Key> Keyboard::Take() {
  if (buffer_.empty()) return std::nullopt;
  Key k = buffer_.front();
  buffer_.pop_front();
  return k;
}

KeyCode Keyboard::Poll() {
  waits_.StartPoll();
  // A poll is a keyboard read too: the loops that wait for a key by polling end at
  // Ctrl-Break like the platform's own waits.
  CheckBreak();
  if (pending_second_) {
    KeyCode s = CharacterKeyCode(*pending_second_);
    pending_second_.reset();
    waits_.EndPoll(true);
    return s;
  }
  if (auto k = Take()) {
    waits_.EndPoll(true);
    return KeyCodeOf(*k);
  }
  waits_.EndPoll(false);
  return {};
}

// The order of the checks decides ties: a break comes before a waiting key, and a key already
// there gives true even when the deadline has passed.
bool Keyboard::WaitForKeyUntil(std::optional<uint64_t> deadline_us) {
  for (;;) {
    CheckBreak();
    if (KeyWaiting()) return true;
    if (deadline_us && clock_.now_us() >= *deadline_us) return false;
    if (wait_hook_) wait_hook_();
    waits_.Idle(deadline_us);
  }
}

bool Keyboard::WaitForKeyOrBreak() {
  for (;;) {
    if (TakeBreak()) return true;
    if (KeyWaiting()) return false;
    if (wait_hook_) wait_hook_();
    waits_.Idle(std::nullopt);
  }
}

bool Keyboard::TakeBreak() {
  if (!break_pending_) return false;
  break_pending_ = false;
  buffer_.clear();
  pending_second_.reset();
  return true;
}

void Keyboard::WaitKey() {
  WaitForKeyUntil(std::nullopt);
  if (pending_second_) {
    pending_second_.reset();
  } else {
    Take();
  }
}

uint8_t Keyboard::ReadChar() {
  WaitForKeyUntil(std::nullopt);
  if (pending_second_) {
    uint8_t c = *pending_second_;
    pending_second_.reset();
    return c;
  }
  // The wait ended without a split key, so the queue holds at least one.
  Key k = *Take();
  if (k.code == code::kExtended) {
    // Up (code 0, scan 72) returns 0 now and 72 at the next call.
    pending_second_ = k.scan;
    return 0;
  }
  return k.code;
}

KeyCode Keyboard::ReadKey() {
  WaitForKeyUntil(std::nullopt);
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
  // A key refused here is not counted as input.
  if (buffer_full()) return false;
  buffer_.push_back(key);
  waits_.NoteInput();
  return true;
}

void Keyboard::PushBreak() {
  break_pending_ = true;
  waits_.NoteInput();
}

void Keyboard::CheckBreak() {
  // The flag is cleared before the handler runs, so a handler that throws does not meet the same
  // break again.
  if (TakeBreak() && on_break_) on_break_();
}

}  // namespace platform
