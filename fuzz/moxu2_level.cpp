// moxu2's level files: the input is LEVEL.LVL, loaded in the editor (title, menu 3, the
// editor's intro, L and the name). A level that passes the play check (P) is played by
// one player for a second and a half; the keys after a failed load or check go where the game
// then takes them, and Escape at the title ends the run.

#include "fuzz/fuzz_support.h"
#include "moxu2/moxu2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzDrive::Fresh();
  fuzz::FuzzDrive::Write("LEVEL.LVL", fuzz::AsText(data, size));
  fuzz::Run({"moxu2", "MOXU2"}, [](platform::Machine& machine) { moxu2::Moxu2(machine).RunGame(); },
            "idle\nkey Space\nidle\nkey 3\nidle\nkey Space\n"   // to the editor
            "idle\nkey L\nidle\ntype LEVEL.LVL\nkey Enter\n"    // the load
            "idle\nkey Space\nidle\nkey P\n"                    // its message, the play check
            "idle\nkey 1\nidle\nkey Space\n"                    // one player, the intro
            "idle\ntype Ann\nkey Enter\n"                       // the name
            "wait 1\nkey Right\nwait 0.3\nkey Down\nwait 0.2\nkey Esc\n"
            "idle\nkey Esc\nidle\nkey Esc\nidle\nkey Esc\n");
  return 0;
}
