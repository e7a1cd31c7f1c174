// tunnelvix: the ray-casting walk through the maze.

#include "platform/host/run.h"
#include "tunnelvix/walk_demo.h"

int main(int argc, char** argv) {
  return platform::host::RunProgram(argc, argv, {"tunnelvix", "TUNNELVIX"}, [](platform::Machine& machine) {
    tunnelvix::WalkDemo demo(machine);
    demo.WalkDemoMain();
  });
}
