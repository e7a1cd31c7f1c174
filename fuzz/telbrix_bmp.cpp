// telbrix's BMP reader: the input is the picture PIC.BMP that the user names at the
// prompt; the clip of its corner is then saved and shown, and a key ends the program.

#include "fuzz/fuzz_support.h"
#include "telbrix/telbrix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzDrive::Fresh();
  fuzz::FuzzDrive::Write("PIC.BMP", fuzz::AsText(data, size));
  fuzz::Run({"telbrix", "TELBRIX"},
            [](platform::Machine& machine) { telbrix::Telbrix(machine).ConverterMain(); },
            "idle\ntype PIC.BMP\nkey Enter\nidle\ntype CLIP.DAT\nkey Enter\nidle\nkey Space\n");
  return 0;
}
