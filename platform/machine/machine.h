#pragma once
// The emulated PC: the one object a program is given. It owns every device and service
// and wires them together: the clock, memory, ports, timer, screen, keyboard, sound,
// console, DOS and the random generator.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/console/console.h"
#include "platform/console/random.h"
#include "platform/dos/dos.h"
#include "platform/input/keyboard.h"
#include "platform/machine/clock.h"
#include "platform/machine/error.h"
#include "platform/machine/memory.h"
#include "platform/machine/ports.h"
#include "platform/machine/timer.h"
#include "platform/sound/mixer.h"
#include "platform/sound/speaker.h"
#include "platform/video/screen.h"
#include "platform/video/vga_ports.h"

namespace platform {

// What the machine asks of the host (the window or the headless backend).
class HostLink {
 public:
  virtual ~HostLink() = default;
  // A vertical retrace has begun: show the frame, take input, pace to the wall clock.
  virtual void OnRetrace() {}
  // The program waits for input and nothing is pending; `deadline_us` is set when the
  // wait ends by itself then. The host may bring input or end the run.
  virtual void OnIdle(std::optional<uint64_t> /*deadline_us*/) {}
};

struct MachineSettings {
  std::string module_name = "PROGRAM";       // for the error report
  double time_of_day_s = 12 * 3600.0;        // where the clock starts
  std::filesystem::path drive = ".";         // the program's current directory
  std::string command_tail;                  // as DOS hands it over
  int start_mode = 0;                        // the screen mode in force at the start
  // The sound card's settings in the form of the BLASTER variable ("A220 I5 D1"), which
  // the DOS environment then holds; none: no BLASTER entry. The host sets it from its
  // own BLASTER variable when that is set (even empty); the sound card's default goes
  // here otherwise.
  std::optional<std::string> blaster;
};

class Machine {
 public:
  explicit Machine(const MachineSettings& settings);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The devices and services the machine owns.
  Clock& clock() { return clock_; }
  Memory& memory() { return memory_; }
  PortBus& ports() { return ports_; }
  Timer& timer() { return *timer_; }
  Screen& screen() { return *screen_; }
  VgaPorts& vga() { return *vga_; }
  Keyboard& keyboard() { return *keyboard_; }
  Mixer& mixer() { return *mixer_; }
  Speaker& speaker() { return *speaker_; }
  Console& console() { return *console_; }
  Dos& dos() { return *dos_; }
  Random& random() { return random_; }
  const MachineSettings& settings() const { return settings_; }

  // Seconds since midnight as a single (TIMER).
  float TimeOfDay() { return timer_->TimeOfDay(); }
  // PEEK and POKE at segment:offset.
  uint8_t Peek(uint16_t segment, uint16_t offset);
  void Poke(uint16_t segment, uint16_t offset, uint8_t value);
  // The current segment of PEEK and POKE without one (DEF SEG); 0 at the start.
  void SetSegment(uint16_t segment) { segment_ = segment; }
  uint16_t segment() const { return segment_; }
  uint8_t Peek(uint16_t offset) { return Peek(segment_, offset); }
  void Poke(uint16_t offset, uint8_t value) { Poke(segment_, offset, value); }
  // IN and OUT.
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  // Charges the program's own computing: `operations` elementary operations on pixels or
  // integers and `real_operations` on real numbers, at the costs of a PC of the period.
  void ChargeWork(uint64_t operations, uint64_t real_operations = 0);

  // Ends the program through the platform's end of program with this exit code.
  [[noreturn]] void End(int exit_code = 0);
  // The run-time error report: the error text, module name and address, "Hit any key to
  // return to system", a key wait; then the end with exit code 0.
  [[noreturn]] void ReportError(const RuntimeError& error);
  // Carries out the end of the program: files closed, the start mode restored (and the
  // screen cleared) if the program changed it. Called by the host once.
  void Shutdown();

  // Connects the backend that shows the frames and brings the input (nullptr: none).
  void SetHost(HostLink* host) { host_ = host; }

 private:
  MachineSettings settings_;
  Clock clock_;
  Memory memory_;
  PortBus ports_;
  std::unique_ptr<Timer> timer_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<VgaPorts> vga_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<Console> console_;
  std::unique_ptr<Dos> dos_;
  Random random_;
  HostLink* host_ = nullptr;
  uint16_t segment_ = 0;
  bool shut_down_ = false;
};

}  // namespace platform
