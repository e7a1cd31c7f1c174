// whumpa: the bomb-catching game, steered with the mouse.

#include "platform/host/run.h"
#include "whumpa/whumpa.h"

int main(int argc, char** argv) {
  return platform::host::RunProgram(argc, argv, {"whumpa", "WHUMPA"}, [](platform::Machine& machine) {
    whumpa::Whumpa game(machine);
    game.StartGame();
  });
}
