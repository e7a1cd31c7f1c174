#pragma once
// The trace of the sound hardware's traffic (--trace): one line for each access of the
// program to a port of the sound card, the DMA controllers (00h-0Fh, C0h-DFh, the page
// registers 81h-8Fh) or the interrupt controllers (20h, 21h, A0h, A1h), and one for
// each event of those devices, each line starting with its emulated microsecond:
//
//   T out PPPP VV      a write of the program (port and value in upper-case hexadecimal)
//   T in PPPP VV       a read of the program, with the value read
//   T raise L          the card raises its interrupt line L (decimal)
//   T ack L            the card's acknowledge lowers line L
//   T eoi master       an end of interrupt that the program sends reaches a controller
//   T eoi slave
//   T tc C             DMA channel C reaches terminal count
//
// Fields are separated by one blank and lines end with a line feed. The program's
// accesses are those made through Machine::In and Machine::Out, its handlers' among
// them; the platform's own handlers (the BIOS's end of interrupt after each timer tick)
// are not the program's and are not listed. What an access itself causes (the
// acknowledge of a read, the end of interrupt of a write) follows the access's line.
// A run's trace is the same on every run.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Clock;

class BusTrace {
 public:
  using Sink = std::function<void(std::string_view text)>;

  explicit BusTrace(Clock& clock);
  // Hands what is held to the sink.
  ~BusTrace();
  BusTrace(const BusTrace&) = delete;
  BusTrace& operator=(const BusTrace&) = delete;

  // Where the lines go (in pieces of whole lines); without a sink nothing is traced.
  void SetSink(Sink sink);
  // True while lines are taken.
  bool on() const { return static_cast<bool>(sink_); }
  // Hands the lines held so far to the sink.
  void Flush();

  // Marks the ports whose accesses are listed (a device does when it claims them).
  void Watch(uint16_t first, uint32_t count);
  bool watched(uint16_t port) const { return watched_[port]; }

  // --- The program's accesses (Machine::In and Out) ---
  // Starts an access: the effects noted until its end follow its line.
  void BeginAccess() { ++open_accesses_; }
  // Ends the access: its line when the port is watched, then the effects it caused.
  void EndAccess(bool write, uint16_t port, uint8_t value);

  // --- The devices' events ---
  // An event at `at_us` ("raise 5", "tc 1"); one caused by an access follows its line.
  void Event(uint64_t at_us, std::string_view what);
  // An effect of the program's access (the end of interrupt of a write to 20h): listed
  // only when the program made the access, not when the platform's own handler did.
  void AccessEffect(std::string_view what);

 private:
  void Line(uint64_t at_us, std::string_view what);

  Clock& clock_;
  Sink sink_;
  std::vector<bool> watched_;
  int open_accesses_ = 0;
  // The effects of the access that is open, in order.
  std::string held_;
  // Whole lines not yet handed to the sink.
  std::string buffer_;
};

}  // namespace platform
