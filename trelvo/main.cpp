// TRELVO, the icon desktop, from DOS.

#include "platform/host/run.h"
#include "trelvo/trelvo.h"

int main(int argc, char** argv) {
  return platform::host::RunProgram(argc, argv, {"trelvo", "TRELVO"}, [](platform::Machine& machine) {
    trelvo::Trelvo program(machine);
    program.RunModule();
  });
}
