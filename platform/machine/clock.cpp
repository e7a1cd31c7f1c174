#include "platform/machine/clock.h"

namespace platform {

Clock::EventId Clock::At(uint64_t at_us, Callback callback, Effect effect) {
  if (at_us < now_us_) at_us = now_us_;
  const EventId id = next_id_++;
  events_.emplace(std::make_pair(at_us, id), std::move(callback));
  time_of_.emplace(id, at_us);
  if (effect == Effect::kQuiet) quiet_.insert(id);
  return id;
}

void Clock::Cancel(EventId id) {
  auto it = time_of_.find(id);
  if (it == time_of_.end()) return;
  events_.erase(std::make_pair(it->second, id));
  time_of_.erase(it);
  quiet_.erase(id);
}

int Clock::AddCatchUp(std::function<void(uint64_t now_us)> catch_up) {
  catch_ups_.emplace_back(next_catch_up_, std::move(catch_up));
  return next_catch_up_++;
}

void Clock::RemoveCatchUp(int id) {
  std::erase_if(catch_ups_, [id](const auto& c) { return c.first == id; });
}

void Clock::MoveTo(uint64_t at_us) {
  if (at_us <= now_us_) return;
  now_us_ = at_us;
  for (auto& [id, catch_up] : catch_ups_) catch_up(now_us_);
}

void Clock::ChargeNs(uint64_t ns) {
  ++charges_;
  fraction_ns_ += ns;
  uint64_t work_us = fraction_ns_ / 1000;
  fraction_ns_ %= 1000;
  // The work's microseconds pass one event at a time. Whatever runs at an event's safe
  // point (an interrupt handler) moves the clock on by its own time, and the rest of the
  // work comes after it.
  while (work_us > 0 && !events_.empty()) {
    const uint64_t at = events_.begin()->first.first;
    if (at > now_us_ + work_us) break;
    if (at > now_us_) {
      work_us -= at - now_us_;
      MoveTo(at);
      // A catch-up may have moved the events: only one still due fires now.
      if (events_.empty() || events_.begin()->first.first > now_us_) continue;
    }
    FireFirst();
  }
  MoveTo(now_us_ + work_us);
  SafePoint();
}

void Clock::AdvanceTo(uint64_t at_us) {
  while (!events_.empty() && events_.begin()->first.first <= at_us) {
    const uint64_t at = events_.begin()->first.first;
    if (at > now_us_) {
      MoveTo(at);
      continue;
    }
    FireFirst();
  }
  MoveTo(at_us);
  SafePoint();
}

bool Clock::AdvanceToNextEvent() {
  if (events_.empty()) return false;
  MoveTo(events_.begin()->first.first);
  fraction_ns_ = 0;
  // An event may schedule others, also at the current time; they fire in this pass.
  while (!events_.empty() && events_.begin()->first.first <= now_us_) FireFirst();
  SafePoint();
  return true;
}

std::optional<uint64_t> Clock::NextEventTime() const {
  if (events_.empty()) return std::nullopt;
  return events_.begin()->first.first;
}

std::optional<uint64_t> Clock::NextShowingEventTime() const {
  for (const auto& [when, callback] : events_) {
    if (quiet_.count(when.second) == 0) return when.first;
  }
  return std::nullopt;
}

void Clock::FireFirst() {
  auto node = events_.extract(events_.begin());
  time_of_.erase(node.key().second);
  quiet_.erase(node.key().second);
  node.mapped()();
  SafePoint();
}

void Clock::RunSafePoint() {
  safe_point_requested_ = false;
  if (safe_point_hook_) safe_point_hook_();
}

}  // namespace platform
