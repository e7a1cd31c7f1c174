// The BMP viewer and clip saver: shows a 16-colour BMP picture of the current directory
// and saves clips of its top-left corner.

#include "platform/host/run.h"
#include "telbrix/telbrix.h"

int main(int argc, char** argv) {
  return platform::host::RunProgram(argc, argv, {"telbrix", "TELBRIX"}, [](platform::Machine& machine) {
    telbrix::Telbrix program(machine);
    program.ConverterMain();
  });
}
