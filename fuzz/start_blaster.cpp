// start's reading of "BLASTER": the input is the variable's value as DOS's environment
// holds it (up to a NUL byte, which it cannot hold), with a short sound in START.WAV on
// the default card; start plays it for a moment and stops.

#include <string>

#include "fuzz/fuzz_support.h"
#include "start/sound.h"
#include "tests/start/wave_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  const std::string value(input.substr(0, input.find('\0')));
  static const std::string wave = [] {
    start_test::WaveFixture w;
    w.data = start_test::Samples(10000);
    return w.Bytes();
  }();
  fuzz::FuzzDrive::Fresh();
  fuzz::FuzzDrive::Write("START.WAV", wave);
  fuzz::Run({"start", "START"},
            [&](platform::Machine& machine) {
              machine.dos().SetEnvironment({"BLASTER=" + value});
              start::Sound sound(machine);
              std::string name = "start.wav";
              int32_t rate = 8000;
              sound.PlayWav(name, rate);
              machine.console().Sleep(0.3);
              sound.StopSound();
            },
            "");
  return 0;
}
