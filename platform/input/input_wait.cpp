#include "platform/input/input_wait.h"

#include "platform/machine/clock.h"
#include "platform/machine/costs.h"

namespace platform {

InputWait::InputWait(Clock& clock) : clock_(clock) {}

void InputWait::StartPoll() {
  // Any other work since the last poll, or input that came meanwhile, ends a run of
  // empty polls.
  if (clock_.charges() != charges_after_last_poll_ || inputs_ != inputs_at_last_poll_) empty_polls_ = 0;
  clock_.ChargeNs(cost::kHardwareReadNs);
  charges_after_last_poll_ = clock_.charges();
  inputs_at_last_poll_ = inputs_;
}

void InputWait::EndPoll(bool found) {
  if (found) {
    empty_polls_ = 0;
    return;
  }
  // A program that does nothing but poll is waiting for input.
  if (++empty_polls_ < kIdlePollRun) return;
  empty_polls_ = 0;
  Idle(std::nullopt);
  // The jump of the clock is no work of the program's: the run goes on after it.
  charges_after_last_poll_ = clock_.charges();
}

void InputWait::Idle(std::optional<uint64_t> deadline_us) {
  const uint64_t inputs_before = inputs_;
  // The host may bring input now (a script, the window's events).
  if (idle_) idle_(deadline_us);
  if (inputs_ != inputs_before) return;
  // Nothing can change before the next event: jump to it, or to the deadline when that
  // comes first.
  const std::optional<uint64_t> next = clock_.NextEventTime();
  if (deadline_us && (!next || *next > *deadline_us)) {
    clock_.AdvanceTo(*deadline_us);
  } else {
    clock_.AdvanceToNextEvent();
  }
}

}  // namespace platform
