/*
 * Connects the DAC and status ports to the screen's palette and a clock-driven retrace. Palette
 * reads and writes keep separate indices and component counters, so neither sequence disturbs the
 * other. Each retrace schedules its own end and the next retrace.
 */
#include "platform/video/vga_ports.h"

#include "platform/machine/clock.h"
#include "platform/video/screen.h"

namespace platform {

VgaPorts::VgaPorts(Clock& clock, PortBus& ports, Screen& screen) : clock_(clock), screen_(screen) {
  dac_read_index_ = ports.Claim(0x3C7, nullptr, [this](uint8_t v) {
    read_index_ = v;
    read_component_ = 0;
  });
  dac_write_index_ = ports.Claim(
      0x3C8, [this] { return write_index_; },
      [this](uint8_t v) {
        write_index_ = v;
        write_component_ = 0;
      });
  dac_data_ = ports.Claim(
      0x3C9,
      [this] {
        const uint8_t v = screen_.Dac(read_index_)[static_cast<size_t>(read_component_)];
        if (++read_component_ == 3) {
          read_component_ = 0;
          ++read_index_;
        }
        return v;
      },
      [this](uint8_t v) {
        // The DAC holds six bits a component.
        pending_[write_component_] = v & 0x3F;
        // The screen gets an entry only with its third byte: index 5, then 63, 0, 0 sets entry 5
        // and steps to 6; after 255 the 8-bit index returns to 0.
        if (++write_component_ == 3) {
          screen_.SetDac(write_index_, pending_[0], pending_[1], pending_[2]);
          write_component_ = 0;
          ++write_index_;
        }
      });
  status_ = ports.Claim(
      0x3DA,
      // The read's cost is charged by the bus access (Machine::In), like every port's.
      [this] { return static_cast<uint8_t>(in_retrace_ ? 0x09 : 0x00); },
      nullptr);
  // The retrace shows what the screen holds already: it changes nothing by itself.
  next_retrace_event_ =
      clock_.At(1000000000ull / screen_.refresh_mhz(), [this] { StartRetrace(); }, Clock::Effect::kQuiet);
}

VgaPorts::~VgaPorts() {
  // The callbacks hold `this`, so none may stay queued after destruction.
  clock_.Cancel(next_retrace_event_);
  clock_.Cancel(end_retrace_event_);
}

void VgaPorts::StartRetrace() {
  in_retrace_ = true;
  ++retraces_;
  end_retrace_event_ = clock_.After(kRetraceUs, [this] { in_retrace_ = false; }, Clock::Effect::kQuiet);
  // The rate is read anew each time, so a mode change alters later spacing; 60000 millihertz gives
  // 16666 microseconds.
  next_retrace_event_ =
      clock_.After(1000000000ull / screen_.refresh_mhz(), [this] { StartRetrace(); }, Clock::Effect::kQuiet);
  // Runs last, so the handler finds `in_retrace_` already set.
  if (on_retrace_) on_retrace_();
}

}  // namespace platform
