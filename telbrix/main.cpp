// telbrix: shows a 16-colour BMP picture and saves screen clips of it.
#include "platform/host/run.h"
#include "telbrix/telbrix.h"

int main(int argc, char** argv) {
  return platform::host::RunProgram(argc, argv, {"telbrix", "TELBRIX"}, [](platform::Machine& machine) {
    telbrix::BmpViewer viewer(machine);
    viewer.ConverterMain();
  });
}
