// The start-up sound player: plays "start.wav" through the sound card for five seconds or
// until a key is pressed.

#include "platform/host/run.h"
#include "start/start.h"

int main(int argc, char** argv) {
  return platform::host::RunProgram(argc, argv, {"start", "START"}, [](platform::Machine& machine) {
    start::Start program(machine);
    program.StartMain();
  });
}
