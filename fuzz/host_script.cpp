// The headless input script: the input is the script that --script names, run against a
// small program that reads keys, lines, numbers and timed waits until the script is used
// up. What the script saves is made but not written.

#include "fuzz/fuzz_support.h"

namespace {

// Reads keys every way a program does, and shows what it read.
void KeyReader(platform::Machine& machine) {
  platform::Console& console = machine.console();
  platform::Keyboard& keyboard = machine.keyboard();
  for (;;) {
    console.PrintLine(console.LineInput("line: "));
    console.PrintLine(keyboard.ReadKey());
    console.Sleep(0.5);
    console.PrintLine(keyboard.Poll());
    keyboard.WaitKey();
    console.Print(std::to_string(console.InputInteger("number")));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzDrive::Fresh();
  fuzz::Run({"keys", "KEYS"}, KeyReader, fuzz::AsText(data, size), {}, 600);
  return 0;
}
