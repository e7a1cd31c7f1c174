// start's reading of a wave file: the input is START.WAV. The player finds its header
// and its data and plays it, at the file's own rate and then at 8000 a second as the
// main program does, for a moment each, and stops; then LoadVoice reads the same file
// into extended memory and one block of it is mixed into the transfer.

#include <string>

#include "fuzz/fuzz_support.h"
#include "start/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzDrive::Fresh();
  fuzz::FuzzDrive::Write("START.WAV", fuzz::AsText(data, size));
  fuzz::Run({"start", "START"},
            [](platform::Machine& machine) {
              start::Sound sound(machine);
              std::string name = "start.wav";
              for (const int32_t rate : {-1, 8000}) {
                int32_t given = rate;
                sound.PlayWav(name, given);
                machine.console().Sleep(0.2);
              }
              sound.StopSound();
              int16_t voice = 0;
              int16_t handle = static_cast<int16_t>(sound.XmsAlloc(65536));
              sound.LoadVoice(voice, handle, name);
              sound.MixVoice();
            },
            "");
  return 0;
}
