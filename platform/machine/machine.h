#pragma once
// The emulated PC: the one object a program is given. It owns every device and service
// and wires them together: the core below (clock, memory, ports, the device resets), the
// processor (vector table, interrupt flag, delivery) with its interpreter for machine
// code held as data, the devices (interrupt controllers, timer, DMA controllers, screen,
// keyboard, mouse, sound, the sound card), the BIOS, DOS, the mouse driver and the
// extended-memory driver behind their vectors, the console and the random generator.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/bios/bios.h"
#include "platform/console/console.h"
#include "platform/console/random.h"
#include "platform/cpu/cpu.h"
#include "platform/cpu/interpreter.h"
#include "platform/devices/bus_trace.h"
#include "platform/devices/dma.h"
#include "platform/devices/pic.h"
#include "platform/devices/sound_card.h"
#include "platform/devices/sound_card_settings.h"
#include "platform/devices/timer.h"
#include "platform/devices/xms.h"
#include "platform/dos/arena.h"
#include "platform/dos/dos.h"
#include "platform/dos/int21.h"
#include "platform/input/input_wait.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/machine/clock.h"
#include "platform/machine/error.h"
#include "platform/machine/memory.h"
#include "platform/machine/memory_map.h"
#include "platform/machine/ports.h"
#include "platform/machine/resets.h"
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
  // The program reads the mouse driver: the host may bring what the user did since it
  // last looked (the window looks at most once a millisecond).
  virtual void OnInputPoll() {}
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
  // Where the memory that DOS hands out (function 48h) begins: a test places a
  // program's buffers at chosen physical addresses with it.
  uint16_t arena_start_segment = memory_map::kArenaStartSegment;
  // The test machine's check: an interrupt handler that calls DOS while DOS is busy
  // throws std::logic_error instead of re-entering it (see Dos::AttachCpu).
  bool report_dos_reentry = false;
  // The sound card (none when unset; the host gives the default card). When the DOS
  // environment holds no BLASTER, the card's settings go there; without a card DOS has
  // no BLASTER.
  std::optional<SoundCardSettings> sound_card;
  // The extended memory that the XMS driver hands out, in KB (0: no driver).
  uint32_t xms_kb = 16384;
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
  // Where a device registers its reset for the end of the program.
  DeviceResets& resets() { return resets_; }
  Cpu& cpu() { return *cpu_; }
  InterruptControllers& interrupts() { return *interrupts_; }
  MemoryArena& arena() { return *arena_; }
  Timer& timer() { return *timer_; }
  DmaControllers& dma() { return *dma_; }
  // The sound card; nullptr when the machine has none.
  SoundCard* sound_card() { return sound_card_.get(); }
  // The extended-memory driver; nullptr when there is none.
  Xms* xms() { return xms_.get(); }
  // The trace of the program's accesses to the sound hardware (--trace).
  BusTrace& trace() { return trace_; }
  Screen& screen() { return *screen_; }
  VgaPorts& vga() { return *vga_; }
  Keyboard& keyboard() { return *keyboard_; }
  // The mouse driver behind interrupt 33h, and the mouse the host moves.
  Mouse& mouse() { return *mouse_; }
  // The detector of waits for input that the keyboard and the mouse share.
  InputWait& input_wait() { return *input_wait_; }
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

  // Runs machine code held in the program's data, as a far call: the bytes are copied
  // into the program's data segment, the near address of each argument variable is
  // pushed (the first argument first), then a far return address; SS = DS = ES = the
  // data segment. Each variable's value is there before the call and is read back
  // into the variable afterwards. An opcode the interpreter does not know, an
  // interrupt without a handler or a runaway routine is a run-time error.
  //
  // The bytes are copied afresh at every call, so that what the program stored into its
  // own copy since (a function number, a selector) takes effect at this call. The code
  // lands at 2A2F:0100 (at most 7F00h bytes) and the variables at 2A2F:0000, 0002, ...
  // (at most 128), in the order given; the stack is the program's, from 2A2F:FFFE, and
  // the other registers start at 0 (CS = the data segment, where the code lies). The
  // code's own instructions take no emulated time; a driver it calls charges its own
  // (interpreter.h lists the instructions). Example, a routine that calls the mouse
  // driver with AX, BX, CX and DX taken from and given back to four variables:
  //   int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  //   machine.CallMachineCode(routine, {&ax, &bx, &cx, &dx});
  void CallMachineCode(std::span<const uint8_t> code, std::initializer_list<int16_t*> arguments);

  // Ends the program through the platform's end of program with this exit code.
  [[noreturn]] void End(int exit_code = 0);
  // The run-time error report: the error text, module name and address, "Hit any key to
  // return to system", a key wait; then the end with exit code 0.
  [[noreturn]] void ReportError(const RuntimeError& error);
  // Carries out the end of the program: its hooks taken out (UnhookProgram), files
  // closed, the start mode restored (and the screen cleared) if the program changed it.
  // Called by the host once.
  void Shutdown();
  // The safe end, which comes first however the program ends (the end, the error
  // report, Ctrl-Break, a Thunk that goes away while hooked): interrupts disabled, every
  // vector back as the platform set it, every device that could raise a line reset, the
  // interrupt masks back as the BIOS left them and every request and in-service bit
  // dropped, handlers still open abandoned; then interrupts enabled again, for the
  // platform's own tick during the report's key wait. No program handler can run after
  // it unless the program hooks anew.
  void UnhookProgram();

  // Connects the backend that shows the frames and brings the input (nullptr: none).
  void SetHost(HostLink* host) { host_ = host; }

 private:
  // The sound card of the settings, and DOS's BLASTER for it.
  void SetUpSoundCard();

  MachineSettings settings_;
  Clock clock_;
  Memory memory_;
  PortBus ports_;
  DeviceResets resets_;
  BusTrace trace_{clock_};
  std::unique_ptr<Cpu> cpu_;
  std::unique_ptr<InterruptControllers> interrupts_;
  std::unique_ptr<Timer> timer_;
  std::unique_ptr<DmaControllers> dma_;
  std::unique_ptr<Bios> bios_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<VgaPorts> vga_;
  std::unique_ptr<InputWait> input_wait_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Mouse> mouse_;
  std::unique_ptr<Interpreter> interpreter_;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<Console> console_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<MemoryArena> arena_;
  std::unique_ptr<DosInterrupts> dos_interrupts_;
  std::unique_ptr<Xms> xms_;
  std::unique_ptr<SoundCard> sound_card_;
  Random random_;
  HostLink* host_ = nullptr;
  uint16_t segment_ = 0;
  bool shut_down_ = false;
  bool in_machine_code_ = false;
};

}  // namespace platform
