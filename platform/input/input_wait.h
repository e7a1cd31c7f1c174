#pragma once
// Waiting for input, which the keyboard and the mouse driver share. A program waits for
// input either in one of the platform's own waits (a key wait, line input) or by polling:
// asking the keyboard or the mouse driver again and again, finding nothing new, with
// nothing else done between the asks. A loop that draws, reads other hardware or charges
// its own work between its polls is not waiting.
//
// Once a program waits, nothing can change before the host brings input or the clock's
// next event: the host is asked first (the window takes its events, a headless script
// runs on, or ends the run when it is used up), and when it brought nothing the clock
// jumps to its next event (or the wait's deadline), so that the wait costs no host time.

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

class Clock;

// A run of empty polls this long, with no other work charged between the polls, counts
// as waiting for input.
inline constexpr uint64_t kIdlePollRun = 64;

class InputWait {
 public:
  explicit InputWait(Clock& clock);

  // --- The input devices' side ---
  // The start of one poll of input: charges it as a read of hardware. A poll that follows
  // any other charged work, or input that came, starts a new run of polls.
  void StartPoll();
  // The end of the poll that StartPoll began; `found` when it found input (a key, a
  // change of the mouse since the driver last told it). The kIdlePollRun-th empty poll in
  // a row is a wait for input: Idle(), and the run starts again.
  void EndPoll(bool found);
  // Waits once for input, until `deadline_us` at most (no deadline: only input ends the
  // wait): the host is asked and, when it brought no input, the clock moves to its next
  // event or to the deadline, whichever comes first.
  void Idle(std::optional<uint64_t> deadline_us);
  // Input has come from the host: a key, Ctrl-Break, a movement or a button of the mouse.
  void NoteInput() { ++inputs_; }

  // --- The machine's and the host's side ---
  // How many times input has come; the host compares it around its own turn.
  uint64_t inputs() const { return inputs_; }
  // Called at each wait that finds nothing, with the wait's deadline (none for a wait
  // that only input ends): the host may bring input or end the run. Set by the Machine.
  using IdleHandler = std::function<void(std::optional<uint64_t> deadline_us)>;
  void SetIdleHandler(IdleHandler handler) { idle_ = std::move(handler); }

 private:
  Clock& clock_;
  IdleHandler idle_;
  uint64_t empty_polls_ = 0;
  uint64_t charges_after_last_poll_ = 0;
  uint64_t inputs_ = 0;
  uint64_t inputs_at_last_poll_ = 0;
};

}  // namespace platform
