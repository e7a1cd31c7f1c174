// moxu2's high-score file: the input is MOXU2.DAT, read at start-up; then the title, the
// main menu and the table of scores, and Escape at the title.

#include "fuzz/fuzz_support.h"
#include "moxu2/moxu2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzDrive::Fresh();
  fuzz::FuzzDrive::Write("MOXU2.DAT", fuzz::AsText(data, size));
  fuzz::Run({"moxu2", "MOXU2"}, [](platform::Machine& machine) { moxu2::Moxu2(machine).RunGame(); },
            "idle\nkey Space\nidle\nkey 2\nidle\nkey Space\nidle\nkey Esc\n");
  return 0;
}
