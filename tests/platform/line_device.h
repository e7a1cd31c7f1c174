#pragma once
// A card-like device for the tests: once started it raises its interrupt line every
// period, and a read of its status port acknowledges (lowers the line), as a sound
// card's block-end interrupt is acknowledged at the card. It registers its reset, which
// stops it, for the end of the program.
//
//   base + 0  read: 1 while the line is raised; the read acknowledges
//   base + 1  write 1: start, 0: stop

#include <cstdint>

#include "platform/machine/machine.h"

namespace platform::testing {

class LineDevice {
 public:
  LineDevice(Machine& m, uint16_t base, int line, uint64_t period_us)
      : m_(m), line_(line), period_us_(period_us) {
    ports_ = m.ports().ClaimRange(
        base, 2,
        [this](uint16_t port) -> uint8_t {
          if (port & 1) return 0xFF;
          const bool raised = m_.interrupts().line_high(line_);
          m_.interrupts().Lower(line_);
          return raised ? 1 : 0;
        },
        [this](uint16_t port, uint8_t v) {
          if ((port & 1) == 0) return;
          if (v != 0) {
            Start();
          } else {
            Stop();
          }
        });
    reset_ = m.resets().Add([this] { Stop(); });
  }
  ~LineDevice() { m_.clock().Cancel(event_); }

  void Start() {
    Stop();
    running_ = true;
    event_ = m_.clock().After(period_us_, [this] { Raise(); });
  }
  void Stop() {
    m_.clock().Cancel(event_);
    m_.interrupts().Lower(line_);
    running_ = false;
  }
  bool running() const { return running_; }
  int raised() const { return raised_; }

 private:
  void Raise() {
    ++raised_;
    m_.interrupts().Raise(line_);
    event_ = m_.clock().After(period_us_, [this] { Raise(); });
  }

  Machine& m_;
  int line_;
  uint64_t period_us_;
  PortHandle ports_;
  DeviceResets::Handle reset_;
  Clock::EventId event_ = 0;
  bool running_ = false;
  int raised_ = 0;
};

// The settings of the test machine: a handler that re-enters DOS is reported.
inline MachineSettings TestSettings() {
  MachineSettings s;
  s.report_dos_reentry = true;
  return s;
}

// The register value of an interrupt mask with line `line` (0-7 of one controller) open.
inline uint8_t Unmasked(uint8_t mask, int line) { return static_cast<uint8_t>(mask & ~(1u << (line & 7))); }

}  // namespace platform::testing
