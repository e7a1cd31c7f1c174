#pragma once
// The one emulated clock, in integer microseconds since the program started. Devices
// schedule events on it; the program's calls charge it for the work they do. Events fire
// in time order (in scheduling order at equal times) before the call that passed their
// time returns.
//
// Every charge and every fired event is a safe point: when something has asked for one
// (an interrupt request that may now be delivered), the safe-point hook runs there, on
// the program's thread. Time that the hook spends (an interrupt handler's own work)
// lengthens the charge during which it ran, as an interrupt lengthens the work it
// interrupts.
//
// A device that works lazily (the sound card fetches its samples by DMA as they fall
// due, without an event each) registers a catch-up: it runs whenever the clock has moved
// on, before anything else happens at the new time (an event, a safe point, the
// program's next step), so that what the program does next sees the device as it stands
// at that time.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace platform {

class Clock {
 public:
  using EventId = uint64_t;
  using Callback = std::function<void()>;

  // Emulated microseconds since the start of the run.
  uint64_t now_us() const { return now_us_; }
  // How many charges of work have been made; lets a device tell whether anything else
  // was done between two of its own calls.
  uint64_t charges() const { return charges_; }

  // What an event can change by itself: a quiet one (the retrace, the timer tick) changes
  // neither the picture nor the sound, so a host whose program waits for input may sleep
  // through it.
  enum class Effect : uint8_t { kShows, kQuiet };

  // Schedules `callback` at `at_us` (not before now); returns an id for Cancel.
  EventId At(uint64_t at_us, Callback callback, Effect effect = Effect::kShows);
  // Schedules `callback` `delay_us` microseconds from now; returns an id for Cancel.
  EventId After(uint64_t delay_us, Callback callback, Effect effect = Effect::kShows) {
    return At(now_us_ + delay_us, std::move(callback), effect);
  }
  // Removes a scheduled event; nothing happens when it has fired or was cancelled.
  void Cancel(EventId id);

  // Charges work of `ns` nanoseconds: the clock moves on (fractions carry over), events
  // that fall due fire at their time, and a safe point follows each of them and the end.
  void ChargeNs(uint64_t ns);
  // Moves the clock to `at_us` (never back), firing every event due up to it.
  void AdvanceTo(uint64_t at_us);
  // Jumps to the next scheduled event and fires everything due then; false when no event
  // is scheduled.
  bool AdvanceToNextEvent();
  // The time of the next scheduled event, if any.
  std::optional<uint64_t> NextEventTime() const;
  // The time of the next scheduled event that is not quiet, if any.
  std::optional<uint64_t> NextShowingEventTime() const;

  // Registers a catch-up, which is called with the new time whenever the clock has moved
  // on; it must not charge time (it may schedule and cancel events). Returns an id for
  // RemoveCatchUp.
  int AddCatchUp(std::function<void(uint64_t now_us)> catch_up);
  void RemoveCatchUp(int id);

  // The function that runs at a safe point that was asked for (the interrupt delivery).
  void SetSafePointHook(std::function<void()> hook) { safe_point_hook_ = std::move(hook); }
  // Asks for the hook at the next safe point.
  void RequestSafePoint() { safe_point_requested_ = true; }
  // A safe point outside a charge (after a port access): runs the hook when asked for.
  void SafePoint() {
    if (safe_point_requested_) RunSafePoint();
  }

 private:
  // Fires the earliest event (the clock already stands at its time), then a safe point.
  void FireFirst();
  void RunSafePoint();
  // Moves the clock to `at_us` and lets the catch-ups run.
  void MoveTo(uint64_t at_us);

  uint64_t now_us_ = 0;
  uint64_t charges_ = 0;
  uint64_t fraction_ns_ = 0;
  EventId next_id_ = 1;
  // Keyed by (time, id): ids grow, so equal times keep their scheduling order.
  std::map<std::pair<uint64_t, EventId>, Callback> events_;
  std::map<EventId, uint64_t> time_of_;
  std::set<EventId> quiet_;
  std::vector<std::pair<int, std::function<void(uint64_t)>>> catch_ups_;
  int next_catch_up_ = 1;
  std::function<void()> safe_point_hook_;
  bool safe_point_requested_ = false;
};

}  // namespace platform
