// The maze-chase game.
#include "moxu2/moxu2.h"
#include "platform/host/run.h"

int main(int argc, char** argv) {
  // The game needs a machine, so it is built inside the callback.
  return platform::host::RunProgram(argc, argv, {"moxu2", "MOXU2"}, [](platform::Machine& machine) {
    moxu2::Moxu2 game(machine);
    game.RunGame();
  });
}
