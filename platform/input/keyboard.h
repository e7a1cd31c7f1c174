#pragma once
// The keyboard: the BIOS buffer of 15 keys, fed by the backend, and the ways a program
// reads it. A key is its character code and scan code; an extended key (arrows,
// function keys, ...) has character code 0 and reaches the program as two characters,
// code 0 and then the scan code. The keys by name: keys.h.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/input/input_wait.h"
#include "platform/input/keys.h"

namespace platform {

class Clock;

struct Key {
  uint8_t code = 0;  // character code; code::kExtended for an extended key
  uint8_t scan = 0;  // scan code
};

// The KeyCode a poll gives for a whole key.
inline KeyCode KeyCodeOf(Key key) {
  return key.code == code::kExtended ? ExtendedKeyCode(key.scan) : CharacterKeyCode(key.code);
}

class Keyboard {
 public:
  static constexpr size_t kBufferKeys = 15;

  // `waits` is the machine's detector of waits for input, which the mouse shares.
  Keyboard(Clock& clock, InputWait& waits);

  // --- The program's side ---
  // Polls without waiting (Ctrl-Break ends the program here too): "" when no key is
  // waiting, else one character, or code 0 and the scan code for an extended key (the
  // second half of a key split by ReadChar first).
  KeyCode Poll();
  // Waits until any key arrives and discards it; a key already waiting ends it at once.
  void WaitKey();
  // Waits for one character and returns it without echo; an extended key gives code 0
  // and, at the next read, its scan code.
  uint8_t ReadChar();
  // Waits for a whole key (both halves of an extended key) and returns it as a KeyCode.
  KeyCode ReadKey();
  // Discards every pending key.
  void Flush();
  // True when a key (or half of one) is waiting.
  bool KeyWaiting() const { return pending_second_.has_value() || !buffer_.empty(); }
  // Waits up to `timeout_us` (forever when empty) for a key and leaves it in the buffer;
  // true when a key is there.
  bool WaitForKeyUntil(std::optional<uint64_t> deadline_us);
  // For code with a Ctrl-Break handler of its own (the command interpreter): waits for a
  // key, leaving it in the buffer, or for Ctrl-Break, which it takes (pending keys are
  // discarded, the program goes on); true for Ctrl-Break.
  bool WaitForKeyOrBreak();
  // Takes a pending Ctrl-Break the same way without waiting; true when there was one.
  bool TakeBreak();

  // --- The backend's side ---
  // Puts a key into the buffer; false when the buffer is full (the key is lost). Both
  // count as input for the waits (InputWait).
  bool Push(Key key);
  // Ctrl-Break: noted for the next keyboard read, wait or line input.
  void PushBreak();
  // True when a Ctrl-Break waits for the next keyboard read.
  bool break_pending() const { return break_pending_; }
  // True when the buffer holds its 15 keys.
  bool buffer_full() const { return buffer_.size() >= kBufferKeys; }

  // --- For the platform ---
  // Throws the Ctrl-Break end when a break is pending (pending keys are discarded first).
  void CheckBreak();
  // The break end: set by the Machine (prints "*Break*" and ends as at an error).
  void SetBreakHandler(std::function<void()> handler) { on_break_ = std::move(handler); }
  // Called at each step of a wait that finds no key, before the host is asked (DOS's
  // idle call while a DOS console call waits); returns the hook it replaces.
  std::function<void()> SetWaitHook(std::function<void()> hook) {
    std::swap(hook, wait_hook_);
    return hook;
  }

 private:
  std::optional<Key> Take();

  Clock& clock_;
  InputWait& waits_;
  std::deque<Key> buffer_;
  std::optional<uint8_t> pending_second_;
  bool break_pending_ = false;
  std::function<void()> on_break_;
  std::function<void()> wait_hook_;
};

}  // namespace platform
