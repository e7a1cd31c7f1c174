#pragma once
// The VGA's ports that programs use directly: the DAC read index 3C7h, write index 3C8h
// and data 3C9h (three 6-bit components per entry, the index stepping on by itself), and
// the input status port 3DAh, whose bit 3 is set during vertical retrace. The retrace
// comes from the clock at the mode's refresh rate; at the start of each one the
// `on_retrace` callback shows the frame.

#include <cstdint>
#include <functional>

#include "platform/machine/ports.h"

namespace platform {

class Clock;
class Screen;

class VgaPorts {
 public:
  static constexpr uint64_t kRetraceUs = 600;

  VgaPorts(Clock& clock, PortBus& ports, Screen& screen);
  ~VgaPorts();

  // Called at the start of every vertical retrace.
  void SetRetraceHandler(std::function<void()> handler) { on_retrace_ = std::move(handler); }
  // True during the vertical retrace.
  bool in_retrace() const { return in_retrace_; }
  // Retraces so far.
  uint64_t retraces() const { return retraces_; }

 private:
  void StartRetrace();

  Clock& clock_;
  Screen& screen_;
  PortHandle dac_read_index_;
  PortHandle dac_write_index_;
  PortHandle dac_data_;
  PortHandle status_;
  uint8_t read_index_ = 0;
  uint8_t write_index_ = 0;
  int read_component_ = 0;
  int write_component_ = 0;
  uint8_t pending_[3] = {0, 0, 0};
  bool in_retrace_ = false;
  uint64_t retraces_ = 0;
  uint64_t next_retrace_event_ = 0;
  uint64_t end_retrace_event_ = 0;
  std::function<void()> on_retrace_;
};

}  // namespace platform
