// The headless input script: the input is the script that --script names, run against a
// small program that reads keys, lines, numbers, timed waits and the mouse until the
// script is used up. What the script saves is made but not written.

#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/host/script.h"

namespace {

// Calls the mouse driver's function `ax` as a program does through interrupt 33h.
platform::Registers CallMouse(platform::Machine& machine, uint16_t ax) {
  platform::Registers regs;
  regs.ax = ax;
  machine.mouse().Call(regs);
  return regs;
}

// Reads keys and the mouse every way a program does, and shows what it read.
void InputReader(platform::Machine& machine) {
  platform::Console& console = machine.console();
  platform::Keyboard& keyboard = machine.keyboard();
  machine.screen().SetMode(12);
  CallMouse(machine, 0);
  for (;;) {
    console.PrintLine(console.LineInput("line: "));
    console.PrintLine(keyboard.ReadKey());
    console.Sleep(0.5);
    console.PrintLine(keyboard.Poll());
    keyboard.WaitKey();
    console.PrintLine(std::to_string(console.InputInteger("number")));
    // The mouse until a button is down or a key is pressed.
    platform::Registers mouse;
    do {
      mouse = CallMouse(machine, 3);
    } while (mouse.bx == 0 && !keyboard.KeyWaiting());
    console.PrintLine(std::to_string(mouse.cx) + "," + std::to_string(mouse.dx) + " " + std::to_string(mouse.bx));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script = fuzz::AsText(data, size);
  // A script may wait as long as it likes, and the emulated PC then runs that long, clock
  // tick by clock tick: scripts that wait more than a minute in all are passed over.
  std::vector<platform::host::ScriptCommand> commands;
  if (!platform::host::ParseScript(std::string(script), commands)) {
    uint64_t waits_us = 0;
    for (const auto& c : commands) waits_us += c.wait_us;
    if (waits_us > 60'000'000) return 0;
  }
  fuzz::FuzzDrive::Fresh();
  fuzz::Run({"input", "INPUT"}, InputReader, script, {}, 600);
  return 0;
}
